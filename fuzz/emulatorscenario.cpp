// Feeds arbitrary text to the emulator's scenario parser, as a whole scenario and as
// one controller entry added at run time.
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>
#include <string>

#include "setup/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::string error;
    const auto scenario = korvex::emu::parseScenarioText(text, error);
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (document.isObject()) {
        std::string entryError;
        korvex::emu::parseControllerEntry(
            document.object(),
            scenario ? scenario->controllers : std::vector<korvex::emu::ControllerSetup>{},
            entryError);
    }
    return 0;
}
