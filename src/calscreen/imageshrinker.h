#pragma once

#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

namespace korvex::calscreen {

// The press-and-hold target of the calibration screen. Holding shrinks the picture towards its
// centre; letting go early grows it back; letting go once it is fully shrunk accepts the target.
// The calibration screen reads touches from the driver, not as pointer events, so it calls the
// press and release handlers directly with no event.
class imageShrinker : public QWidget {
    Q_OBJECT

public:
    static constexpr int fullExtent = 113;

    explicit imageShrinker(QWidget *parent = nullptr);

    void mousePressEvent(QMouseEvent *event = nullptr) override;
    void mouseReleaseEvent(QMouseEvent *event = nullptr) override;

    void resetTarget();
    void setLabelAlignment(Qt::Alignment alignment);

    int offset() const { return offset_; }
    QSize extent() const { return extent_; }
    bool isShrinking() const { return shrinking_; }
    bool isGrowing() const { return growing_; }
    bool isFullyShrunk() const { return fullyShrunk_; }
    int imageNumber() const { return imageNumber_; }
    QString imagePath() const { return imagePath_; }
    Qt::Alignment labelAlignment() const { return labelAlignment_; }
    QString labelText() const;

signals:
    void targetAccepted();

public slots:
    void growTimeout();
    void shrinkTimeout();
    void flipImageTimeout();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void step(int pixels);

    bool shrinking_ = false;
    bool growing_ = false;
    int offset_ = 0;
    QSize extent_{fullExtent, fullExtent};
    int shrinkInterval_ = 10;
    int growInterval_ = 5;
    int imageNumber_ = 1;
    QString imagePath_;
    bool fullyShrunk_ = false;
    Qt::Alignment labelAlignment_ = Qt::AlignRight | Qt::AlignBottom;
    QTimer shrinkTimer_;
    QTimer growTimer_;
    QTimer flipTimer_;
};

}  // namespace korvex::calscreen
