/*
 * Writes messages to a C stream in the local 8-bit encoding.
 */
#include "app/standarderrormessages.h"

namespace korvex::app {

void StandardErrorMessages::information(const QString &title, const QString &text) {
    QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    // Option error texts already end in a newline and must not get a second.
    if (!line.endsWith(QLatin1Char('\n'))) {
        line += QLatin1Char('\n');
    }
    std::fputs(line.toLocal8Bit().constData(), stream_);
    std::fflush(stream_);
}

}  // namespace korvex::app
