#pragma once

#include <QString>
#include <ostream>
#include <string>

#include "app/usermessages.h"
#include "model/qwdriverinterface.h"

namespace korvex::app {

// The text that tells a user that velmora could not store settings in the hive.
QString storeRefusedText(const std::string &hivePath);

// Tells the user once per run that the settings are not being stored because the
// hive may not be written: a line on the error stream for one-shot actions and the
// command-line calibration, a box once the control panel runs.
class StoreRefusalNotice {
public:
    StoreRefusalNotice(model::QWDriverInterface &model, std::ostream &errors);
    ~StoreRefusalNotice();
    StoreRefusalNotice(const StoreRefusalNotice &) = delete;
    StoreRefusalNotice &operator=(const StoreRefusalNotice &) = delete;

    void showAsBox(UserMessages &messages) { messages_ = &messages; }

private:
    void tell(const std::string &hivePath);

    model::QWDriverInterface &model_;
    std::ostream &errors_;
    UserMessages *messages_ = nullptr;
};

}  // namespace korvex::app
