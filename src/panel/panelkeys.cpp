#include "panel/panelkeys.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>

namespace korvex::panel {

PanelKeyForwarding::PanelKeyForwarding(QDialog *panel, QObject *parent)
    : QObject(parent), panel_(panel) {}

bool PanelKeyForwarding::isDialogKey(const QKeyEvent &event) {
    if (event.matches(QKeySequence::Cancel)) {
        return true;
    }
    const bool enter = event.key() == Qt::Key_Enter || event.key() == Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return enter && (modifiers == Qt::NoModifier ||
                     (modifiers == Qt::KeypadModifier && event.key() == Qt::Key_Enter));
}

bool PanelKeyForwarding::eventFilter(QObject *watched, QEvent *event) {
    // Reached only by keys that no control inside the page took: a focused push button still
    // presses itself with Enter, as buttons do in every dialog.
    if (event->type() != QEvent::KeyPress || !isDialogKey(*static_cast<QKeyEvent *>(event))) {
        return QObject::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
    QCoreApplication::sendEvent(panel_, &forwarded);
    return true;
}

}  // namespace korvex::panel
