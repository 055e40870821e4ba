#include <utility>

#include "model/qwdriverinterface.h"
#include "platform/sleeper.h"

namespace korvex::model {

void QWDriverInterface::setBeginCommunicationHook(CommunicationHook hook) {
    if (communicationBoxOn()) {
        beginHook_ = std::move(hook);
    }
}

void QWDriverInterface::setEndCommunicationHook(CommunicationHook hook) {
    if (communicationBoxOn()) {
        endHook_ = std::move(hook);
    }
}

void QWDriverInterface::beginCommunication() {
    if (beginHook_) {
        beginHook_();
        // Give the wait box time to appear before the traffic starts.
        services_.sleeper.sleepMs(communicationDelayMs_);
    }
}

void QWDriverInterface::endCommunication() {
    if (endHook_) {
        endHook_();
    }
}

}  // namespace korvex::model
