#pragma once

#include "app/optionhandling.h"

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::app {

// Runs the action of a one-shot option on the device model. Its driver and registry
// results are not reported: a one-shot run always ends with exit code 0.
void runOneShotAction(model::QWDriverInterface &model, OneShotAction action, int value);

}  // namespace korvex::app
