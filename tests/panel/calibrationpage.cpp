/*
 * Builds, entry by entry, the bytes of an option file with one calibration profile for each
 * requested count, keyed by the count itself.
 */
#include "calibrationpage.h"

#include <string>

#include "config/optiondatastructure.h"
#include "optionfilefixture.h"

namespace korvex::test {

namespace {
const std::string kProfiles = "control panel\\config\\base\\calibrations\\";
}

std::vector<uint8_t> pointSetConfiguration(const std::vector<uint32_t> &counts, uint32_t inset) {
    OptionFileBuilder builder;
    for (const uint32_t count : counts) {
        const std::string profile = kProfiles + std::to_string(count) + " Point";
        builder.entry(profile, config::ODS_Bool(1));
        builder.entry(profile + "\\LocCount", config::ODS_DWord(count));
        std::vector<uint8_t> codes;
        for (uint32_t index = 0; index < count; ++index) {
            // The high four bits run from 1 to 15 and the low four go up by one after every 15
            // targets: index 0 gives 0x11, 14 gives 0xF1 and 15 gives 0x12.
            codes.push_back(static_cast<uint8_t>(0x11 + 0x10 * (index % 15) + index / 15));
        }
        builder.entry(profile + "\\Locations", config::ODS_Unknown(codes));
        builder.entry(profile + "\\Inset", config::ODS_DWord(inset));
        builder.entry(profile + "\\MinInset", config::ODS_DWord(1));
        builder.entry(profile + "\\MaxInset", config::ODS_DWord(15));
    }
    return builder.bytes();
}

}  // namespace korvex::test
