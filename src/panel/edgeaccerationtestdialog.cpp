/*
 * Fills a dialog with a test-mode copy of the bands and closes it from a button in the middle.
 */
#include "panel/edgeaccerationtestdialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>

#include "panel/edgeaccelerationwidget.h"

namespace korvex::panel {

EdgeAccerationTestDialog::EdgeAccerationTestDialog(QWidget *parent, const QRect &display,
                                                   float left, float top, float right, float bottom)
    : QDialog(parent),
      bands_(new edgeAccelerationWidget(true, left, top, 1.0f - right, 1.0f - bottom, display)),
      endButton_(new QPushButton(
          QCoreApplication::translate("EdgeAccerationTestDialog", "End Test"), bands_)) {
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bands_);
    setLayout(layout);
    // The button is a child of the bands, outside the layout, so it is placed by hand: on 1920 by
    // 1080 at 910, 503.
    endButton_->setGeometry(display.width() / 2 - endButtonWidth / 2,
                            display.height() / 2 - endButtonHeight / 2, endButtonWidth,
                            endButtonHeight);
    connect(endButton_, &QPushButton::clicked, this,
            &EdgeAccerationTestDialog::closeFullscreenButtonClicked);
}

void EdgeAccerationTestDialog::closeFullscreenButtonClicked() {
    close();
}

}  // namespace korvex::panel
