#pragma once

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

#include "calscreen/calibrationwidget.h"
#include "model/calibrationkind.h"

class QPaintEvent;
class QResizeEvent;

namespace Ui {
class Calibration;
}

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

class calibrationOptionWidget;
class calibrationPreviewWidget;

// The Calibration page: the user picks a point set and an inset, sees where the targets will
// sit, and starts the full-screen calibration on the display chosen on the first page.
class CalibrationTab : public QDialog {
    Q_OBJECT

public:
    // Point sets whose inset the page remembers, from the first.
    static constexpr int rememberedInsetCount = 8;

    CalibrationTab(QWidget *parent, model::QWDriverInterface *deviceModel);
    ~CalibrationTab() override;

    int inset() const { return inset_; }
    int pointCount() const { return pointCount_; }
    bool usesLinearization() const { return useLinearization_; }
    // The mode the calibration button runs with the page's present choices.
    model::CalibrationMode calibrationMode() const;
    // The window of the last calibration and its screen while they are open; null after.
    QDialog *calibrationWindow() const { return calibrationWindow_.data(); }
    calscreen::calibrationWidget *calibrationScreen() const { return calibrationScreen_.data(); }
    calibrationPreviewWidget *preview() const { return preview_; }
    calibrationOptionWidget *optionLabels() const { return optionLabels_; }

signals:
    void calibrationAccepted();

public slots:
    void processCalibrationAccepted();
    void gotFocus();
    void on_calibrationButton_clicked();
    void on_insetSlider_valueChanged(int value);
    void on_verticalSlider_valueChanged(int value);
    void setRangeOnInsetSlider(int minimum, int maximum);
    void on_useLinearizationCheckBox_stateChanged(int state);
    void on_insetSlider_sliderMoved(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool advancedView() const;
    // The remembered inset of the set at this slider position; null when it has none.
    int *rememberedInset(int sliderPosition);
    void applyInset(int value);
    void refreshLinearizationChoice();
    void updateTexts();
    void placePreview();

    std::unique_ptr<Ui::Calibration> ui_;
    model::QWDriverInterface *deviceModel_;
    QPointer<QDialog> calibrationWindow_;
    QPointer<calscreen::calibrationWidget> calibrationScreen_;
    calibrationPreviewWidget *preview_ = nullptr;
    calibrationOptionWidget *optionLabels_ = nullptr;
    int inset_ = 0;
    int pointCount_ = 4;
    bool useLinearization_ = false;
    std::array<int, rememberedInsetCount> rememberedInsets_{};
    bool insetMovedByUser_ = false;
    bool previewPlaced_ = false;
};

}  // namespace korvex::panel
