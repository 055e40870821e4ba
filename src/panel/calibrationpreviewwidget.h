#pragma once

#include <QPixmap>
#include <QWidget>

class QPaintEvent;

namespace korvex::model {
class QWDriverInterface;
}

namespace korvex::panel {

// A miniature of the calibration screen: where the targets of the chosen point set and inset
// will sit.
class calibrationPreviewWidget : public QWidget {
    Q_OBJECT

public:
    calibrationPreviewWidget(QWidget *parent, model::QWDriverInterface *deviceModel);

    void setPointCount(int count);
    void setInset(int percent);
    int pointCount() const { return pointCount_; }
    int inset() const { return inset_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    model::QWDriverInterface *deviceModel_;
    int inset_ = 20;
    int pointCount_ = 4;
    QPixmap background_;
    QPixmap target_;
};

}  // namespace korvex::panel
