/*
 * Asks the current controller for its model, firmware version and custom number, one byte each,
 * and builds a readable description from the answers. Each query depends on the one before: an
 * unknown model or an unanswered version query ends the sequence with the fallback text. The
 * answered bytes are kept in identification_, where identificationBytes reads them without new
 * traffic.
 */
#include <cstdio>
#include <iterator>

#include "link/controllerlink.h"
#include "link/linkresult.h"
#include "model/commandbytes.h"
#include "model/qwdriverinterface.h"

namespace korvex::model {

namespace {

constexpr uint8_t kCustomConfigurationCommand = 0x99;
constexpr int kQueryTries = 3;
constexpr uint8_t kErrorStateVersion = 254;
constexpr uint8_t kNoCustomNumber = 0xFF;
const char *const kUnavailableText = "Controller information unavailable";
constexpr uint32_t kUnavailableLength = 35;
constexpr size_t kVantroTextSize = 35;
constexpr size_t kNameSize = 100;

const char *const kModelNames[] = {
    "No Controller Identified", "KORVEX 12",        "KORVEX 12s", "KORVEX 10", "KORVEX 10s",
    "KORVEX 10 Vantro",         "KORVEX 12 Vantro",
};
const char *const kClassPrefixes[] = {"KORVEX 8 ", "KORVEX 10 ", "KORVEX 12 ", ""};

// The family name of a model code; empty for a code the table does not know.
std::string modelName(uint8_t identification) {
    // The low six bits are the model code and the top two select the class prefix. For example,
    // 0x88 gives code 8 and class 2, so the name is "KORVEX 12 Murkel". Codes 0 to 6 come straight
    // from the table and ignore the class bits.
    const uint8_t code = identification & 0x3F;
    if (code < std::size(kModelNames)) {
        return kModelNames[code];
    }
    // Shifting a byte by six leaves 0 to 3, so the index always fits the four prefixes. Class 3
    // has an empty prefix: 0xC7 is plain "Capacitive".
    const std::string prefix = kClassPrefixes[identification >> 6];
    switch (code) {
        case 7:
            return prefix + "Capacitive";
        case 8:
            return prefix + "Murkel";
        case 22:
            return prefix + "Vantro";
        default:
            return std::string();
    }
}

}  // namespace

void QWDriverInterface::identificationBytes(uint8_t &firmwareVersion, uint8_t &identification,
                                            uint8_t &customConfiguration) const {
    firmwareVersion = identification_.firmwareVersion;
    identification = identification_.identification;
    customConfiguration = identification_.customConfiguration;
}

void QWDriverInterface::identifyController(std::string &text, uint32_t &length) {
    // The fallback is set first because the early returns below rely on it.
    text = kUnavailableText;
    length = kUnavailableLength;
    uint8_t identification = 0;
    if (!queryByte(kIdentifyCommand, identification, kQueryTries, false)) {
        // This error code means a controller that the link itself recognised, so the version comes
        // from the link and not from a query. The error is cleared because the controller has been
        // named after all.
        if (selection_.lastError == link::kLinkVantroController) {
            char vantro[kVantroTextSize];
            std::snprintf(vantro, sizeof vantro, "Vantro 10, Version %.1f",
                          static_cast<double>(link_->vantroFirmwareVersion()));
            text = vantro;
            selection_.lastError = 0;
        }
        return;
    }
    // Stored before the name check, so identificationBytes also reports a code that has no name.
    identification_.identification = identification;
    std::string name = modelName(identification);
    if (name.empty()) {
        return;
    }
    uint8_t version = 0;
    if (!queryByte(kFirmwareVersionCommand, version, kQueryTries, false)) {
        return;
    }
    identification_.firmwareVersion = version;
    // The version byte counts tenths: 85 becomes 8.5. That quotient is exact in binary, so the
    // equality test below is reliable.
    const float versionNumber = static_cast<float>(version) / 10.0f;
    // Firmware 8.5 answers the custom query with 0xFF when it has a custom number.
    bool acceptNotReady = false;
    if (version == kErrorStateVersion) {
        name += ", ER";
    } else {
        char withVersion[kNameSize];
        std::snprintf(withVersion, sizeof withVersion, "%s, Version %1.1f", name.c_str(),
                      static_cast<double>(versionNumber));
        name = withVersion;
        acceptNotReady = versionNumber == 8.5f;
    }
    uint8_t custom = 0;
    if (!queryByte(kCustomConfigurationCommand, custom, kQueryTries, acceptNotReady)) {
        // A failed query counts as 0xFF, which is not zero, so the text then ends in "Custom 255".
        // Only an answered 0 leaves the suffix out.
        custom = kNoCustomNumber;
    }
    if (custom != 0) {
        char withCustom[kNameSize];
        std::snprintf(withCustom, sizeof withCustom, "%s, Custom %d", name.c_str(), custom);
        name = withCustom;
    }
    identification_.customConfiguration = custom;
    text = name;
    length = static_cast<uint32_t>(name.size());
}

// Returns the kept text, which the constructor starts as the no-controller message.
// identifyController writes to its arguments, so it changes this text only when given these
// members.
void QWDriverInterface::controllerDescription(std::string &text, uint32_t &length) const {
    text = identification_.text;
    length = identification_.length;
}

}  // namespace korvex::model
