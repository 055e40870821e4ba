#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "driver/calibrationpacket.h"

namespace korvex::platform {
class RegistryHive;
}

namespace korvex::driver {

// What a touch driver holds per controller. The driver keeps two copies: the one in
// effect (sent in this run) and the stored one that survives a restart.
struct DriverSettings {
    uint32_t touchSettings = 0x81080802;  // normal mode, sound off
    uint32_t rightClickDelay = 0;
    uint32_t rightClickArea = 0;
    std::vector<uint8_t> calibration;  // empty: never calibrated, touches pass unchanged
    std::vector<uint8_t> linearization = defaultLinearizationTable();
    std::vector<uint8_t> edgeAcceleration;  // bottom, right, top, left, fifth
    std::array<uint32_t, 6> displayArea{};
    std::string displayName;
    // The program's EEPROM switch, which the driver only reads.
    std::optional<uint32_t> eeEnable;
};

// The stored copy lives under the controller's parameters key, beside the values
// the program writes there itself; only our own value names are touched.
class ParameterStore {
public:
    enum Group : unsigned {
        kTouch = 1,
        kRightClick = 2,
        kCalibration = 4,
        kLinearization = 8,
        kDisplay = 16,
        kEdgeAcceleration = 32,
    };

    ParameterStore(const platform::RegistryHive &hive, std::string parametersKey)
        : hive_(hive), key_(std::move(parametersKey)) {}

    // Overwrites the fields that the key holds; the rest keep their values. A stored
    // packet that fails its check is ignored, as the driver would not apply it.
    void load(DriverSettings &settings) const;
    // Creates the key when it is missing.
    bool save(const DriverSettings &settings, unsigned groups) const;
    bool ensureKey() const;

private:
    const platform::RegistryHive &hive_;
    std::string key_;
};

// Copies the values of the ParameterStore groups named in `groups`.
void copySettingGroups(const DriverSettings &from, DriverSettings &to, unsigned groups);

}  // namespace korvex::driver
