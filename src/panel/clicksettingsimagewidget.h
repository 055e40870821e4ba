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
    enum Picture { NormalClick, LeftClick, RightClick, PictureCount };

    // Decoded when first painted: the page may never be shown, and the three pictures
    // cost more to decode than the rest of the page to build.
    const QPixmap &picture(Picture which);

    QPixmap pictures_[PictureCount];
    bool leftDown_ = false;
    bool rightShown_ = false;
};

}  // namespace korvex::panel
