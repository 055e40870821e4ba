/*
 * Reads pictures from the Qt resource system and checks that they decode to the expected size and
 * are stored in the format their file extension promises. One parameterised test takes a path and
 * a size from the table below, decodes the picture, then reads the same resource again as plain
 * bytes. Two further tests look at single pixels, because a picture of the right size could still
 * have the wrong colours.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

struct Picture {
    const char *path;
    int width;
    int height;
};

class CarriedPicture : public testing::TestWithParam<Picture> {};

TEST_P(CarriedPicture, HasItsSizeAndFormat) {
    const Picture picture = GetParam();
    const QString path = QString::fromLatin1(picture.path);
    QImageReader reader(path);
    const QImage image = reader.read();
    // googletest has no printer for Picture and would show it as raw bytes, so the path is added
    // to the message to tell which picture failed.
    ASSERT_FALSE(image.isNull()) << picture.path;
    EXPECT_EQ(image.size(), QSize(picture.width, picture.height));
    // Decoding alone does not prove the format: QImageReader also looks at the content, so a PNG
    // stored under a .bmp name would still load. The stored bytes are therefore checked
    // separately.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QLatin1String(".bmp"))) {
        // The bit depth of a BMP is a 16-bit little-endian field in bytes 28 and 29, so 30 bytes
        // must be there before it is indexed. For 24 the low byte at 28 holds the whole value.
        ASSERT_GE(bytes.size(), 30);
        EXPECT_TRUE(bytes.startsWith("BM"));
        EXPECT_EQ(static_cast<uchar>(bytes[28]), 24) << "bits per pixel";
    } else {
        // The hex escape ends after 89 because P is not a hexadecimal digit.
        EXPECT_TRUE(bytes.startsWith("\x89PNG"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Resources, CarriedPicture,
    testing::Values(Picture{":/images/orventLogo.png", 175, 123},
                    Picture{":/images/calibrationWidget/TouchImage1.png", 113, 113},
                    Picture{":/images/calibrationWidget/TouchImage2.png", 113, 113},
                    Picture{":/images/calibrationWidget/TouchImage3.png", 113, 113},
                    Picture{":/images/calibrationBackgroundPattern.png", 7, 6},
                    Picture{":/images/calPreviewTarget.png", 32, 32},
                    Picture{":/images/clickSettingsImageWidget/normalClick.png", 528, 494},
                    Picture{":/images/clickSettingsImageWidget/leftClick.png", 528, 494},
                    Picture{":/images/clickSettingsImageWidget/rightClick.png", 528, 494},
                    Picture{":/images/edgeAccelerationWidget/darkblue.png", 1, 1},
                    Picture{":/images/edgeAccelerationWidget/lightblue.png", 1, 1},
                    Picture{":/images/edgeAccelerationWidget/leftShadow.bmp", 8, 1},
                    Picture{":/images/edgeAccelerationWidget/rightShadow.bmp", 8, 1},
                    Picture{":/images/edgeAccelerationWidget/topShadow.bmp", 1, 8},
                    Picture{":/images/edgeAccelerationWidget/bottomShadow.bmp", 1, 8},
                    Picture{":/images/edgeAccelerationWidget/topLeftShadow.bmp", 8, 8},
                    Picture{":/images/edgeAccelerationWidget/topRightShadow.bmp", 8, 8},
                    Picture{":/images/edgeAccelerationWidget/bottomLeftShadow.bmp", 8, 8},
                    Picture{":/images/edgeAccelerationWidget/bottomRightShadow.bmp", 8, 8},
                    Picture{":/images/edgeAccelerationWidget/leftEdgeButton.png", 92, 112},
                    Picture{":/images/edgeAccelerationWidget/rightEdgeButton.png", 92, 112},
                    Picture{":/images/edgeAccelerationWidget/topEdgeButton.png", 112, 92},
                    Picture{":/images/edgeAccelerationWidget/bottomEdgeButton.png", 112, 92},
                    Picture{":/images/edgeAccelerationWidget/leftMonitor.png", 20, 253},
                    Picture{":/images/edgeAccelerationWidget/rightMonitor.png", 20, 253},
                    Picture{":/images/edgeAccelerationWidget/topMonitor.png", 320, 20},
                    Picture{":/images/edgeAccelerationWidget/bottomMonitor.png", 320, 20},
                    Picture{":/images/edgeAccelerationWidget/topLeftMonitor.png", 20, 20},
                    Picture{":/images/edgeAccelerationWidget/topRightMonitor.png", 20, 20},
                    Picture{":/images/edgeAccelerationWidget/bottomLeftMonitor.png", 20, 20},
                    Picture{":/images/edgeAccelerationWidget/bottomRightMonitor.png", 20, 20}));

// qRgb sets alpha to 255, so the comparison also requires the pixels to be opaque. The table gives
// both pictures as 1 by 1, which makes pixel (0, 0) the whole picture.
TEST(CarriedPictures, SolidColoursAreExact) {
    EXPECT_EQ(QImage(":/images/edgeAccelerationWidget/darkblue.png").pixel(0, 0),
              qRgb(47, 129, 255));
    EXPECT_EQ(QImage(":/images/edgeAccelerationWidget/lightblue.png").pixel(0, 0),
              qRgb(128, 182, 233));
}

// The dark end lies on the outer side: x = 0 for the left shadow, y = 7 for the bottom one. The
// light end must match lightblue.png exactly. That colour has a qGray of 171, so the limit of 40
// clearly separates the ends.
TEST(CarriedPictures, ShadowsRunFromNearBlackToTheInnerArea) {
    const QImage left(":/images/edgeAccelerationWidget/leftShadow.bmp");
    EXPECT_LT(qGray(left.pixel(0, 0)), 40);
    EXPECT_EQ(left.pixel(7, 0), qRgb(128, 182, 233));
    const QImage bottom(":/images/edgeAccelerationWidget/bottomShadow.bmp");
    EXPECT_LT(qGray(bottom.pixel(0, 7)), 40);
    EXPECT_EQ(bottom.pixel(0, 0), qRgb(128, 182, 233));
}
