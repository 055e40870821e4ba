#include "app/oneshotactions.h"

#include "app/driversettingsactions.h"
#include "model/qwdriverinterface.h"

namespace korvex::app {

void runOneShotAction(model::QWDriverInterface &model, OneShotAction action, int value,
                      std::ostream &errors) {
    switch (action) {
        case OneShotAction::AdvancedView:
            model.setAdvancedView(value == 1);
            return;
        case OneShotAction::CapacitiveCommand:
            model.sendCapacitiveCommand();
            return;
        case OneShotAction::EepromUse:
            applyEepromUse(model, value, errors);
            return;
        case OneShotAction::ReloadSettings:
            reloadStoredSettings(model, errors);
            return;
        case OneShotAction::DoubleClickSettings:
            applyStoredDoubleClick(model, errors);
            return;
    }
}

}  // namespace korvex::app
