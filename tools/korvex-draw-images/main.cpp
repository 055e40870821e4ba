// Draws every picture the program carries as a resource into the folder given on the command
// line (normally src/panel/images). The output is kept in the source tree; run this again
// after changing a drawing.
#include <QGuiApplication>
#include <cstdio>

#include "palette.h"
#include "pictures.h"
#include "picturewriter.h"

using namespace korvex::panel;

namespace {

struct EdgeName {
    Edge edge;
    const char *name;
};
// The corner table below picks entries by index, so this order must stay: 0 left, 1 top, 2 right,
// 3 bottom.
constexpr EdgeName edgeNames[] = {
    {Edge::Left, "left"}, {Edge::Top, "top"}, {Edge::Right, "right"}, {Edge::Bottom, "bottom"}};

// The two parts are joined without a separator: "left" and "Shadow.bmp" give
// edgeAccelerationWidget/leftShadow.bmp.
QString edgePicture(const char *prefix, const char *suffix) {
    return QStringLiteral("edgeAccelerationWidget/%1%2")
        .arg(QLatin1String(prefix), QLatin1String(suffix));
}

void writeEdgeAccelerationPictures(PictureWriter &writer) {
    writer.write(QStringLiteral("edgeAccelerationWidget/darkblue.png"), drawSolidColour(brandBlue));
    writer.write(QStringLiteral("edgeAccelerationWidget/lightblue.png"),
                 drawSolidColour(innerAreaBlue));
    for (const EdgeName &side : edgeNames) {
        writer.write(edgePicture(side.name, "Shadow.bmp"), drawEdgeShadow(side.edge));
        writer.write(edgePicture(side.name, "EdgeButton.png"), drawEdgeHandle(side.edge));
        writer.write(edgePicture(side.name, "Monitor.png"), drawBezelSide(side.edge));
    }
    // Top or bottom comes first in each pair. That order forms the file name and also matches the
    // parameters of the corner drawing functions.
    const EdgeName corners[][2] = {{edgeNames[1], edgeNames[0]},
                                   {edgeNames[1], edgeNames[2]},
                                   {edgeNames[3], edgeNames[0]},
                                   {edgeNames[3], edgeNames[2]}};
    for (const auto &corner : corners) {
        // Joins the names in camel case: "top" and "left" give "top" + "L" + "eft", so "topLeft".
        const QString name = QLatin1String(corner[0].name) + QChar(corner[1].name[0]).toUpper() +
                             QLatin1String(corner[1].name + 1);
        // The text behind qPrintable lives only until the end of the full expression, which is
        // long enough here because edgePicture copies it into its result. Do not keep the pointer
        // in a variable.
        writer.write(edgePicture(qPrintable(name), "Shadow.bmp"),
                     drawShadowCorner(corner[0].edge, corner[1].edge));
        writer.write(edgePicture(qPrintable(name), "Monitor.png"),
                     drawBezelCorner(corner[0].edge, corner[1].edge));
    }
}

}  // namespace

int main(int argc, char **argv) {
    // Text is drawn with the font engine, which needs a GUI application but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must happen before the application object is constructed, since that is when Qt loads
        // the platform plugin. A platform already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    // Counted after the application object has removed the options Qt itself understands, so those
    // do not upset the check.
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvex-draw-images OUTPUT_FOLDER\n");
        return 2;
    }
    PictureWriter writer(QString::fromLocal8Bit(argv[1]));

    for (int frame = 0; frame < 3; ++frame) {
        // Frames count from 0 but the file names from 1: TouchImage1 to TouchImage3.
        writer.write(QStringLiteral("calibrationWidget/TouchImage%1.png").arg(frame + 1),
                     drawTouchTarget(frame));
    }
    writer.write(QStringLiteral("calPreviewTarget.png"), drawPreviewTarget());
    writer.write(QStringLiteral("calibrationBackgroundPattern.png"),
                 drawCalibrationBackgroundPattern());
    writer.write(QStringLiteral("clickSettingsImageWidget/normalClick.png"),
                 drawClickPicture(ClickState::Normal));
    writer.write(QStringLiteral("clickSettingsImageWidget/leftClick.png"),
                 drawClickPicture(ClickState::Left));
    writer.write(QStringLiteral("clickSettingsImageWidget/rightClick.png"),
                 drawClickPicture(ClickState::Right));
    writeEdgeAccelerationPictures(writer);
    writer.write(QStringLiteral("orventLogo.png"), drawLogo());
    // A failed picture does not stop the run; the writer remembers it, and the exit code becomes 1
    // at the end. Wrong usage gives 2.
    return writer.failed() ? 1 : 0;
}
