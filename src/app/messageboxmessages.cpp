/*
 * Shows each message in a modal Qt box and waits for it.
 */
#include "app/messageboxmessages.h"

#include <QMessageBox>

namespace korvex::app {

void MessageBoxMessages::information(const QString &title, const QString &text) {
    QMessageBox::information(nullptr, title, text);
}

}  // namespace korvex::app
