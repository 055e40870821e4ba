/*
 * Turns a one-shot action into a single device model call; value matters only to the advanced view
 * and EEPROM actions.
 */
#include "app/oneshotactions.h"

#include "model/qwdriverinterface.h"

namespace korvex::app {

void runOneShotAction(model::QWDriverInterface &model, OneShotAction action, int value) {
    switch (action) {
        case OneShotAction::AdvancedView:
            model.setAdvancedView(value == 1);
            return;
        case OneShotAction::CapacitiveCommand:
            model.sendCapacitiveCommand();
            return;
        case OneShotAction::EepromUse:
            // The cast cannot wrap a negative number, because switchAction passes on only 0 or 1.
            model.setEEPROMEnableAll(static_cast<uint32_t>(value));
            return;
        case OneShotAction::ReloadSettings:
            model.revertSettings();
            return;
        case OneShotAction::DoubleClickSettings:
            model.applyStoredDoubleClick();
            return;
    }
}

}  // namespace korvex::app
