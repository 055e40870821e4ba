/*
 * Runs optional callbacks around controller traffic, so that a wait box can be up while it lasts;
 * callers pair beginCommunication with endCommunication.
 */
#include <utility>

#include "model/qwdriverinterface.h"
#include "platform/system/sleeper.h"

namespace korvex::model {

void QWDriverInterface::setBeginCommunicationHook(CommunicationHook hook) {
    // While the box is off a new hook is ignored, and one stored earlier stays in place.
    if (communicationBoxOn()) {
        communication_.beginHook = std::move(hook);
    }
}

void QWDriverInterface::setEndCommunicationHook(CommunicationHook hook) {
    if (communicationBoxOn()) {
        communication_.endHook = std::move(hook);
    }
}

void QWDriverInterface::beginCommunication() {
    if (communication_.beginHook) {
        communication_.beginHook();
        // Give the wait box time to appear before the traffic starts.
        services_.sleeper.sleepMs(communication_.delayMs);
    }
}

void QWDriverInterface::endCommunication() {
    if (communication_.endHook) {
        communication_.endHook();
    }
}

}  // namespace korvex::model
