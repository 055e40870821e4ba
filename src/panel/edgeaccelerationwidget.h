#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

namespace korvex::panel {

// A picture of the screen with its four acceleration bands: a dark area around a light inner
// area, with a handle and a percentage on each edge. The edges are held as positions of the
// inner area's sides (left and top 0 to 0.25, right and bottom 0.75 to 1); the signals carry
// band widths. The test screen's copy shows the bands at their real size and takes no input.
class edgeAccelerationWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int sideHandleWidth = 92;
    static constexpr int sideHandleHeight = 112;
    static constexpr int endHandleWidth = 112;
    static constexpr int endHandleHeight = 96;

    explicit edgeAccelerationWidget(QWidget *parent = nullptr);
    // The test screen's copy, sized to the display's rectangle.
    edgeAccelerationWidget(bool testMode, float left, float top, float rightWidth,
                           float bottomWidth, const QRect &display, QWidget *parent = nullptr);

    void setLeftEdge(float position);
    void setTopEdge(float position);
    void setRightEdge(float bandWidth);
    void setBottomEdge(float bandWidth);
    float leftEdge() const { return leftEdge_; }
    float topEdge() const { return topEdge_; }
    float rightEdge() const { return rightEdge_; }
    float bottomEdge() const { return bottomEdge_; }

    bool isTestMode() const { return testMode_; }
    QRect innerArea() const { return {innerLeft_, innerTop_, innerWidth_, innerHeight_}; }
    QRect leftHandle() const;
    QRect topHandle() const;
    QRect rightHandle() const;
    QRect bottomHandle() const;
    // The band widths as the labels show them: "12.5%".
    QString leftLabel() const;
    QString topLabel() const;
    QString rightLabel() const;
    QString bottomLabel() const;
    // Where the labels are drawn, left, top, right and bottom, with their alignment there.
    struct LabelPlacement {
        QRect area;
        int alignment;
    };
    std::array<LabelPlacement, 4> labelPlacements() const;

signals:
    void leftEdgeChanged(float bandWidth);
    void topEdgeChanged(float bandWidth);
    void rightEdgeChanged(float bandWidth);
    void bottomEdgeChanged(float bandWidth);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Drag { None, Left, Top, Right, Bottom };

    void loadImages();
    void recomputeGeometry();
    void paintShadows(QPainter &painter) const;
    void paintLabels(QPainter &painter) const;

    bool testMode_ = false;
    float leftEdge_ = 0.0f;
    float topEdge_ = 0.0f;
    float rightEdge_ = 1.0f;
    float bottomEdge_ = 1.0f;
    int areaWidth_ = 0;
    int areaHeight_ = 0;
    int innerLeft_ = 0;
    int innerTop_ = 0;
    int innerWidth_ = 0;
    int innerHeight_ = 0;
    Drag drag_ = Drag::None;

    QPixmap darkBlue_;
    QPixmap lightBlue_;
    QPixmap leftShadow_;
    QPixmap topShadow_;
    QPixmap rightShadow_;
    QPixmap bottomShadow_;
    QPixmap topLeftShadow_;
    QPixmap topRightShadow_;
    QPixmap bottomLeftShadow_;
    QPixmap bottomRightShadow_;
    QPixmap leftEdgeButton_;
    QPixmap topEdgeButton_;
    QPixmap rightEdgeButton_;
    QPixmap bottomEdgeButton_;
};

}  // namespace korvex::panel
