#include "calscreen/imageshrinker.h"

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <array>

namespace korvex::calscreen {

namespace {

constexpr int flipInterval = 350;
// Below this vertical extent a shrink step marks the target as fully shrunk instead of shrinking.
constexpr int smallestExtent = 68;
constexpr int releaseExtent = smallestExtent - 1;

QString touchImagePath(int number) {
    return QStringLiteral(":/images/calibrationWidget/TouchImage%1.png").arg(number);
}

// A shrinking target repaints every 10 ms; decoding its PNG each time cost more than
// drawing it. The three pictures never change, so every target shares one decoding, kept in
// the format the painter blends from without converting it first.
QImage decodedTouchImage(int number) {
    return QImage(touchImagePath(number)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

const QImage &touchImage(int number) {
    static const std::array<QImage, 3> pictures = {decodedTouchImage(1), decodedTouchImage(2),
                                                   decodedTouchImage(3)};
    return pictures.at(static_cast<size_t>(number - 1));
}

}  // namespace

imageShrinker::imageShrinker(QWidget *parent) : QWidget(parent), imagePath_(touchImagePath(1)) {
    // A hold is accepted after 47 shrink periods; coarse timers would stretch that noticeably.
    shrinkTimer_.setTimerType(Qt::PreciseTimer);
    growTimer_.setTimerType(Qt::PreciseTimer);
    connect(&shrinkTimer_, &QTimer::timeout, this, &imageShrinker::shrinkTimeout);
    connect(&growTimer_, &QTimer::timeout, this, &imageShrinker::growTimeout);
    connect(&flipTimer_, &QTimer::timeout, this, &imageShrinker::flipImageTimeout);
    flipTimer_.start(flipInterval);
}

void imageShrinker::mousePressEvent(QMouseEvent *) {
    growTimer_.stop();
    growing_ = false;
    if (!shrinking_) {
        shrinkTimer_.start(shrinkInterval_);
        shrinking_ = true;
    }
}

void imageShrinker::mouseReleaseEvent(QMouseEvent *) {
    if (fullyShrunk_) {
        fullyShrunk_ = false;
        emit targetAccepted();
        return;
    }
    shrinkTimer_.stop();
    shrinking_ = false;
    if (!growing_) {
        growTimer_.start(growInterval_);
        growing_ = true;
    }
}

void imageShrinker::resetTarget() {
    extent_ = QSize(fullExtent, fullExtent);
    offset_ = 0;
    growTimer_.stop();
    growing_ = false;
    update();
}

void imageShrinker::setLabelAlignment(Qt::Alignment alignment) {
    labelAlignment_ = alignment;
}

QString imageShrinker::labelText() const {
    // Translated under the class's own name, not its namespaced meta-object name.
    if (extent_.width() == fullExtent) {
        return QCoreApplication::translate("imageShrinker", "PRESS");
    }
    if (extent_.width() == releaseExtent) {
        return QCoreApplication::translate("imageShrinker", "RELEASE");
    }
    return QCoreApplication::translate("imageShrinker", "HOLD");
}

void imageShrinker::growTimeout() {
    if (extent_.height() >= fullExtent) {
        growTimer_.stop();
        growing_ = false;
        return;
    }
    step(-1);
}

void imageShrinker::shrinkTimeout() {
    if (extent_.height() < smallestExtent) {
        shrinkTimer_.stop();
        shrinking_ = false;
        fullyShrunk_ = true;
        return;
    }
    step(1);
}

void imageShrinker::flipImageTimeout() {
    imageNumber_ = imageNumber_ % 3 + 1;
    imagePath_ = touchImagePath(imageNumber_);
    update();
}

void imageShrinker::step(int pixels) {
    offset_ += pixels;
    extent_ -= QSize(pixels, pixels);
    update();
}

void imageShrinker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int side = extent_.width() - offset_;
    painter.drawImage(QRect(offset_, offset_, side, extent_.height() - offset_),
                      touchImage(imageNumber_));

    painter.setFont(QFont(QStringLiteral("Arial"), 9));
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, fullExtent, fullExtent), static_cast<int>(labelAlignment_),
                     labelText());
}

}  // namespace korvex::calscreen
