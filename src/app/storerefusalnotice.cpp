/*
 * Hooks the device model's refused-store report for as long as the notice lives, sending the text
 * to the message box once showAsBox() has supplied one and to the error stream until then.
 */
#include "app/storerefusalnotice.h"

#include <QCoreApplication>

namespace korvex::app {

QString storeRefusedText(const std::string &hivePath) {
    return QCoreApplication::translate(
               "main",
               "Settings cannot be stored: this user may not write %1. Members of the group "
               "korvex may (sudo adduser $USER korvex, then log out and in again).")
        .arg(QString::fromStdString(hivePath));
}

StoreRefusalNotice::StoreRefusalNotice(model::QWDriverInterface &model, std::ostream &errors)
    : model_(model), errors_(errors) {
    model_.setStoreRefusedHook([this](const std::string &hivePath) { tell(hivePath); });
}

StoreRefusalNotice::~StoreRefusalNotice() {
    // The hook captures this, so it is cleared before the notice goes; the model must outlive the
    // notice.
    model_.setStoreRefusedHook({});
}

void StoreRefusalNotice::tell(const std::string &hivePath) {
    if (messages_ != nullptr) {
        messages_->information(QString(), storeRefusedText(hivePath));
        return;
    }
    errors_ << "velmora: " << storeRefusedText(hivePath).toStdString() << '\n';
    errors_.flush();
}

}  // namespace korvex::app
