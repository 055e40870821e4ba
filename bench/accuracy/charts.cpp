/*
 * Paints measured touch errors into two kinds of picture and saves them as image files. The error
 * map first finds one colour scale over the requested methods, then draws a panel per method and a
 * legend with that same scale. The bar chart pools the errors of all sensors of a kind, sizes its
 * axis to the largest RMS and then draws grid lines, bars and names. Both work on an image in
 * memory and report whether saving it succeeded.
 */
#include "charts.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "testgrid.h"

namespace korvex::bench {

namespace {

constexpr int kPanelWidth = 480;
constexpr int kMargin = 24;
constexpr int kTitleHeight = 28;
constexpr int kLegendHeight = 48;

// Hue runs from 1/3 (green) at no error down to 0 (red) at the full scale, so half the scale is
// 1/6, yellow. A scale of zero gives green instead of a division by zero, and errors above the
// scale stay red.
QColor errorColour(double error, double scale) {
    const double share = scale > 0.0 ? std::clamp(error / scale, 0.0, 1.0) : 0.0;
    return QColor::fromHsvF(static_cast<float>((1.0 - share) / 3.0), 0.75f, 0.95f);
}

// One decimal below 10 and none from there on, so labels fit the small cells: 3.14 becomes 3.1 and
// 12.7 becomes 13.
QString pixels(double value) {
    return QString::number(value, 'f', value < 10.0 ? 1 : 0);
}

void drawPanel(QPainter &painter, const QRect &area, const MethodErrors &errors, double scale) {
    const ErrorFigures figures = figuresOf(errors.errors);
    painter.setPen(Qt::black);
    painter.setFont(QFont("DejaVu Sans", 10, QFont::Bold));
    painter.drawText(QRect(area.left(), area.top(), area.width(), kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString("%1: RMS %2 px, max %3 px")
                         .arg(QString::fromStdString(errors.method), pixels(figures.rms),
                              pixels(figures.maximum)));
    const QRect display(area.left(), area.top() + kTitleHeight, area.width(),
                        area.height() - kTitleHeight);
    // One mean per grid cell. With fewer errors than one full grid these are all zero, while the
    // title still shows the figures of what there is.
    const std::vector<double> means =
        meanErrorPerPoint(errors.errors, static_cast<size_t>(kGridColumns * kGridRows));
    painter.setFont(QFont("DejaVu Sans", 7));
    for (int row = 0; row < kGridRows; ++row) {
        for (int column = 0; column < kGridColumns; ++column) {
            // Multiplying before dividing spreads the integer remainder over the cells. With ten
            // rows in 384 pixels, rows 2 and 3 start at 76 and 115, 39 apart although 384 / 10 is
            // 38; the extra pixel closes that gap.
            const QRect cell(display.left() + column * display.width() / kGridColumns,
                             display.top() + row * display.height() / kGridRows,
                             display.width() / kGridColumns + 1, display.height() / kGridRows + 1);
            // Row by row, which has to match the order in which the test grid was touched.
            const double error = means[static_cast<size_t>(row * kGridColumns + column)];
            painter.fillRect(cell, errorColour(error, scale));
            painter.setPen(Qt::black);
            painter.drawText(cell, Qt::AlignCenter, pixels(error));
        }
    }
    // The outline comes after the cells, whose fills would otherwise paint over it.
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(display);
}

void drawLegend(QPainter &painter, const QRect &area, double scale) {
    painter.setFont(QFont("DejaVu Sans", 9));
    painter.setPen(Qt::black);
    const QRect bar(area.left(), area.top() + 8, area.width(), 14);
    // Stripes one pixel wide go through the same colour function as the cells, so a cell's colour
    // can be looked up here: with a scale of 20 px the middle of the bar stands for 10 px.
    for (int x = 0; x < bar.width(); ++x) {
        painter.fillRect(QRect(bar.left() + x, bar.top(), 1, bar.height()),
                         errorColour(scale * x / bar.width(), scale));
    }
    painter.drawRect(bar);
    painter.drawText(QRect(bar.left(), bar.bottom() + 4, bar.width(), 18),
                     Qt::AlignLeft | Qt::AlignTop, "0 px");
    painter.drawText(QRect(bar.left(), bar.bottom() + 4, bar.width(), 18),
                     Qt::AlignHCenter | Qt::AlignTop,
                     "mean error over the trials at each test touch");
    painter.drawText(QRect(bar.left(), bar.bottom() + 4, bar.width(), 18),
                     Qt::AlignRight | Qt::AlignTop, pixels(scale) + " px");
}

// Joins the single errors before taking the RMS, so that every touch weighs the same. Two sensors
// with equally many touches and RMS 3 and 4 pool to the root of 12.5, about 3.54, not 3.5. Without
// a matching sensor the figures are zero.
ErrorFigures pooled(const std::vector<SensorResult> &results, const std::string &method,
                    bool linear) {
    std::vector<double> errors;
    for (const SensorResult &result : results) {
        const MethodErrors *found = result.method(method);
        if (found != nullptr && result.sensor.linear() == linear) {
            errors.insert(errors.end(), found->errors.begin(), found->errors.end());
        }
    }
    return figuresOf(errors);
}

}  // namespace

bool drawErrorMap(const QString &path, const SensorResult &sensor,
                  const std::vector<std::string> &methods) {
    const int width = sensor.display.right - sensor.display.left;
    const int height = sensor.display.bottom - sensor.display.top;
    // Keeps the display's proportions: 1920 x 1080 gives 480 * 1080 / 1920 = 270 pixels below the
    // title. Dividing first would truncate to zero in integers.
    const int panelHeight = kTitleHeight + kPanelWidth * height / width;
    const int columns = 2;
    // Rounded up, so three methods get two rows. Names without a result count here too and leave
    // blank space at the end.
    const int rows = static_cast<int>((methods.size() + 1) / 2);
    QImage image(kMargin + columns * (kPanelWidth + kMargin),
                 2 * kMargin + kTitleHeight + rows * (panelHeight + kMargin) + kLegendHeight,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // The largest mean of all panels has to be known before the first is drawn, or equal colours
    // would mean different errors from panel to panel.
    double scale = 0.0;
    for (const std::string &name : methods) {
        if (const MethodErrors *errors = sensor.method(name)) {
            const auto means = meanErrorPerPoint(errors->errors, kGridColumns * kGridRows);
            scale = std::max(scale, *std::max_element(means.begin(), means.end()));
        }
    }
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(QFont("DejaVu Sans", 12, QFont::Bold));
    painter.drawText(QRect(kMargin, kMargin / 2, image.width() - 2 * kMargin, kTitleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString("Touch error over the display, sensor %1 (%2 x %3 px)")
                         .arg(QString::fromStdString(sensor.sensor.name))
                         .arg(width)
                         .arg(height));
    // Counts the panels drawn, not the names, so a method without a result leaves no hole in
    // between. Slot 3 lands in the second column of the second row.
    int slot = 0;
    for (const std::string &name : methods) {
        const MethodErrors *errors = sensor.method(name);
        if (errors == nullptr) {
            continue;
        }
        const QRect area(kMargin + (slot % columns) * (kPanelWidth + kMargin),
                         kMargin + kTitleHeight + (slot / columns) * (panelHeight + kMargin),
                         kPanelWidth, panelHeight);
        drawPanel(painter, area, *errors, scale);
        ++slot;
    }
    drawLegend(painter,
               QRect(kMargin, image.height() - kLegendHeight - kMargin / 2,
                     image.width() - 2 * kMargin, kLegendHeight),
               scale);
    // Painting has to be finished before the image is written out.
    painter.end();
    return image.save(path);
}

bool drawRmsBars(const QString &path, const std::vector<SensorResult> &results) {
    if (results.empty()) {
        return false;
    }
    std::vector<std::string> methods;
    for (const MethodErrors &errors : results.front().methods) {
        // Left out here, `none` does not take part in the axis maximum below either, so its errors
        // cannot squash the other bars.
        if (errors.method != "none") {
            methods.push_back(errors.method);
        }
    }
    const int plotLeft = 64;
    const int plotTop = 56;
    const int plotHeight = 300;
    const int groupWidth = 72;
    const int barWidth = 26;
    QImage image(plotLeft + static_cast<int>(methods.size()) * groupWidth + kMargin,
                 plotTop + plotHeight + 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    double top = 0.0;
    for (const std::string &method : methods) {
        top =
            std::max({top, pooled(results, method, true).rms, pooled(results, method, false).rms});
    }
    // Rounded up to a multiple of 5, which makes the five tick steps whole numbers: 12.3 becomes
    // 15, with ticks at 0, 3, 6, 9, 12 and 15.
    top = std::ceil(top / 5.0) * 5.0;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setFont(QFont("DejaVu Sans", 12, QFont::Bold));
    painter.drawText(QRect(kMargin, 8, image.width() - 2 * kMargin, 24), Qt::AlignLeft,
                     "RMS touch error by calibration method (pixels)");
    painter.setFont(QFont("DejaVu Sans", 9));
    const QColor linearColour(70, 130, 180);
    const QColor curvedColour(230, 140, 40);
    painter.fillRect(QRect(kMargin, 34, 12, 12), linearColour);
    painter.drawText(QPoint(kMargin + 16, 45), "linear sensors");
    painter.fillRect(QRect(kMargin + 130, 34, 12, 12), curvedColour);
    painter.drawText(QPoint(kMargin + 146, 45), "non-linear sensors (pin-cushion, barrel)");
    // With a top of 15, a value of 7.5 is 150 of the 300 pixels. Image y grows downwards, so
    // callers subtract the result from the bottom of the plot.
    const auto heightOf = [&](double value) { return static_cast<int>(value / top * plotHeight); };
    painter.setPen(QColor(200, 200, 200));
    for (double tick = 0.0; tick <= top; tick += top / 5.0) {
        const int y = plotTop + plotHeight - heightOf(tick);
        painter.drawLine(plotLeft, y, image.width() - kMargin, y);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, y - 8, plotLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(tick, 'f', 0));
        // Back to grey for the next grid line, after the black label.
        painter.setPen(QColor(200, 200, 200));
    }
    painter.setPen(Qt::black);
    for (size_t index = 0; index < methods.size(); ++index) {
        const int left = plotLeft + static_cast<int>(index) * groupWidth + 8;
        const double values[] = {pooled(results, methods[index], true).rms,
                                 pooled(results, methods[index], false).rms};
        // Same order as the values above: linear sensors first, then non-linear ones.
        const QColor colours[] = {linearColour, curvedColour};
        for (int bar = 0; bar < 2; ++bar) {
            const QRect rectangle(left + bar * barWidth,
                                  plotTop + plotHeight - heightOf(values[bar]), barWidth - 2,
                                  heightOf(values[bar]));
            painter.fillRect(rectangle, colours[bar]);
            painter.drawText(QRect(rectangle.left() - 6, rectangle.top() - 16, barWidth + 10, 14),
                             Qt::AlignHCenter | Qt::AlignBottom, pixels(values[bar]));
        }
        // Moves the origin below the middle of the two bars and slants the name; restoring undoes
        // both, or the next group would be drawn shifted and turned.
        painter.save();
        painter.translate(left + barWidth, plotTop + plotHeight + 8);
        painter.rotate(35);
        painter.drawText(QPoint(0, 8), QString::fromStdString(methods[index]));
        painter.restore();
    }
    // Drawn last, to cover the grey grid line of the zero tick.
    painter.drawLine(plotLeft, plotTop + plotHeight, image.width() - kMargin, plotTop + plotHeight);
    painter.end();
    return image.save(path);
}

}  // namespace korvex::bench
