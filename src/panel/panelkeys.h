#pragma once

#include <QObject>

class QDialog;
class QKeyEvent;

namespace korvex::panel {

// The pages of the control panel are dialogs in their own right, and a dialog takes Escape
// and Enter for itself: Escape would hide the page inside its tab for good and Enter would
// vanish. Installed on every page, this hands those keys to the panel instead, wherever the
// focus is inside the page, so Escape closes the panel and Enter presses its default button.
class PanelKeyForwarding : public QObject {
    Q_OBJECT

public:
    PanelKeyForwarding(QDialog *panel, QObject *parent);

    // Escape and the Enter keys as a dialog treats them.
    static bool isDialogKey(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QDialog *panel_;
};

}  // namespace korvex::panel
