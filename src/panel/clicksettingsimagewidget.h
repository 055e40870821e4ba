#pragma once

#include <QPixmap>
#include <QWidget>

namespace korvex::panel {

// The test picture of the click settings: a held left click shows the left-click picture until
// it is released, a right click (also one the driver makes from a held touch) shows the
// right-click picture for half a second after its release.
class ClickSettingsImageWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int rightClickShownMs = 500;

    explicit ClickSettingsImageWidget(QWidget *parent = nullptr);

    QSize sizeHint() const override { return {118, 183}; }
    bool isLeftDown() const { return leftDown_; }
    bool isRightShown() const { return rightShown_; }

public slots:
    void timerTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap normalClick_;
    QPixmap leftClick_;
    QPixmap rightClick_;
    bool leftDown_ = false;
    bool rightShown_ = false;
};

}  // namespace korvex::panel
