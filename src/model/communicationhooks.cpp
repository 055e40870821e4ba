#include "model/qwdriverinterface.h"
#include "platform/sleeper.h"

namespace korvex::model {

void QWDriverInterface::setBeginCommunicationHook(CommunicationHook hook, void *context) {
    if (communicationBoxOn()) {
        beginHook_ = hook;
        beginContext_ = context;
    }
}

void QWDriverInterface::setEndCommunicationHook(CommunicationHook hook, void *context) {
    if (communicationBoxOn()) {
        endHook_ = hook;
        endContext_ = context;
    }
}

void QWDriverInterface::beginCommunication() {
    if (beginHook_ != nullptr) {
        beginHook_(beginContext_);
        // Give the wait box time to appear before the traffic starts.
        services_.sleeper.sleepMs(communicationDelayMs_);
    }
}

void QWDriverInterface::endCommunication() {
    if (endHook_ != nullptr) {
        endHook_(endContext_);
    }
}

}  // namespace korvex::model
