/*
 * Links the picture of the four edge bands to the edge values in the device model. The model holds
 * bytes and the picture works in fractions of the screen, so values are converted on the way in by
 * loadSettings and on the way out by storeEdge. A changed band arrives as a signal, goes through
 * its own slot to storeEdge, and ends in settingsChanged. The test button sends the held values to
 * the driver and opens a full-screen test on the display. Edges run left, top, right, bottom
 * throughout.
 */
#include "panel/edgeaccelerationtab.h"

#include <QVBoxLayout>
#include <array>

#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "panel/edgeaccelerationwidget.h"
#include "panel/edgeaccerationtestdialog.h"
#include "panel/testscreenrectangle.h"
#include "ui_edgeaccelerationtab.h"

namespace korvex::panel {

namespace {

// A band of a quarter of the screen is the driver's 255.
float bandWidth(uint8_t value) {
    // 255 gives 0.25 of the screen, and 51 gives 0.05.
    return static_cast<float>(static_cast<double>(value) / 255.0 * 0.25);
}

// Left, top, right, bottom.
using EdgeBytes = std::array<uint8_t, 4>;

EdgeBytes heldEdges(const model::QWDriverInterface &deviceModel) {
    EdgeBytes edges{};
    deviceModel.getEdgeAcceleration(edges[0], edges[1], edges[2], edges[3]);
    return edges;
}

uint32_t bandValue(float width) {
    // The reverse of bandWidth, cutting off any fraction: 0.25 gives 255, and 0.125 gives 127.5,
    // stored as 127.
    return static_cast<uint32_t>(static_cast<double>(width) * 4.0 * 255.0);
}

}  // namespace

edgeAccelerationTab::edgeAccelerationTab(QWidget *parent, model::QWDriverInterface *deviceModel)
    : QDialog(parent), ui_(std::make_unique<Ui::edgeAccelerationTab>()), deviceModel_(deviceModel) {
    ui_->setupUi(this);
    // A layout keeps the picture filling the bezel's centre cell through every resize.
    auto *monitorLayout = new QVBoxLayout(ui_->widgetMonitor);
    // Without this the layout's default margins would leave a gap between the picture and the
    // bezel.
    monitorLayout->setContentsMargins(0, 0, 0, 0);
    bands_ = new edgeAccelerationWidget(ui_->widgetMonitor);
    monitorLayout->addWidget(bands_);
    setLayout(ui_->edgeAccelerationVerticalLayout);
    connect(bands_, &edgeAccelerationWidget::leftEdgeChanged, this,
            &edgeAccelerationTab::leftEdgeProcessed);
    connect(bands_, &edgeAccelerationWidget::rightEdgeChanged, this,
            &edgeAccelerationTab::rightEdgeProcessed);
    connect(bands_, &edgeAccelerationWidget::topEdgeChanged, this,
            &edgeAccelerationTab::topEdgeProcessed);
    connect(bands_, &edgeAccelerationWidget::bottomEdgeChanged, this,
            &edgeAccelerationTab::bottomEdgeProcessed);
}

// Defined here because deleting the Ui object through unique_ptr needs its complete type, which
// this file includes.
edgeAccelerationTab::~edgeAccelerationTab() = default;

void edgeAccelerationTab::loadSettings() {
    const EdgeBytes edges = heldEdges(*deviceModel_);
    bands_->setLeftEdge(bandWidth(edges[0]));
    bands_->setTopEdge(bandWidth(edges[1]));
    bands_->setRightEdge(bandWidth(edges[2]));
    bands_->setBottomEdge(bandWidth(edges[3]));
}

void edgeAccelerationTab::on_testAccelerationButton_clicked() {
    const EdgeBytes edges = heldEdges(*deviceModel_);
    // The driver gets the edges before the test screen opens, so the test runs with the values the
    // page holds.
    deviceModel_->sendEdgeAcceleration(edges[0], edges[1], edges[2], edges[3],
                                       model::kLeaveUnchanged);
    // Found before the screen is made, because both its constructor and placeFullScreen need the
    // rectangle.
    testedDisplay_ = testScreenRectangle(*deviceModel_, *this);
    auto *screen =
        new EdgeAccerationTestDialog(this, testedDisplay_, bands_->leftEdge(), bands_->topEdge(),
                                     bands_->rightEdge(), bands_->bottomEdge());
    // Every press makes a new screen; each goes when it is closed.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    placeFullScreen(*screen, testedDisplay_);
    screen->show();
    testScreen_ = screen;
}

void edgeAccelerationTab::leftEdgeProcessed(float value) {
    // The index is the edge's place in the left, top, right, bottom order that storeEdge passes to
    // the model.
    storeEdge(0, value);
}

void edgeAccelerationTab::topEdgeProcessed(float value) {
    storeEdge(1, value);
}

void edgeAccelerationTab::rightEdgeProcessed(float value) {
    storeEdge(2, value);
}

void edgeAccelerationTab::bottomEdgeProcessed(float value) {
    storeEdge(3, value);
}

void edgeAccelerationTab::storeEdge(size_t edge, float bandWidth) {
    std::array<uint32_t, 4> values;
    // Every edge starts as unchanged and just one is then replaced: a top band of 0.125 sends 127
    // as the second value and leaves the other three as they are.
    values.fill(model::kLeaveUnchanged);
    // Inside this method bandWidth is the parameter, which hides the function of that name. An
    // index above 3 makes at throw instead of writing past the array.
    values.at(edge) = bandValue(bandWidth);
    deviceModel_->setEdgeAcceleration(values[0], values[1], values[2], values[3],
                                      model::kLeaveUnchanged);
    emit settingsChanged();
}

}  // namespace korvex::panel
