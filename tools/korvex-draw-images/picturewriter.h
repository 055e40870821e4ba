#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace korvex::panel {

// Writes pictures below one output folder and reports each file on standard output.
class PictureWriter {
public:
    explicit PictureWriter(const QString &outputFolder);

    // The format follows the name: ".bmp" is written as a 24-bit BMP, anything else as PNG.
    void write(const QString &relativePath, const QImage &picture);
    bool failed() const { return failed_; }

private:
    QDir output_;
    bool failed_ = false;
};

}  // namespace korvex::panel
