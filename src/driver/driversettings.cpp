#include "driver/driversettings.h"

#include "platform/hive/registry.h"

namespace korvex::driver {

using platform::RegistryKey;
using platform::RegistryValue;

namespace {

constexpr const char *kTouchSettingsValue = "TouchSettings";
constexpr const char *kRightClickDelayValue = "RightClickDelay";
constexpr const char *kRightClickAreaValue = "RightClickArea";
constexpr const char *kCalibrationValue = "CalibrationData";
constexpr const char *kLinearizationValue = "LinearizationData";
constexpr const char *kDisplayAreaValue = "DisplayArea";
constexpr const char *kDisplayNameValue = "DisplayName";
constexpr const char *kEdgeAccelerationValue = "EdgeAccel";
constexpr const char *kEEPROMEnableValue = "EEEnable";

std::optional<uint32_t> dwordOf(const RegistryKey &key, const char *name) {
    const auto value = key.value(name);
    if (!value || value->type != platform::registry_type::kDWord || value->data.size() != 4) {
        return std::nullopt;
    }
    return uint32_t{value->data[0]} | uint32_t{value->data[1]} << 8 |
           uint32_t{value->data[2]} << 16 | uint32_t{value->data[3]} << 24;
}

std::optional<std::vector<uint8_t>> binaryOf(const RegistryKey &key, const char *name) {
    const auto value = key.value(name);
    if (!value || value->type != platform::registry_type::kBinary) {
        return std::nullopt;
    }
    return value->data;
}

std::optional<std::vector<uint8_t>> packetOf(const RegistryKey &key, const char *name) {
    const auto bytes = binaryOf(key, name);
    return bytes ? validPacket(*bytes) : std::nullopt;
}

std::optional<std::string> textOf(const RegistryKey &key, const char *name) {
    const auto value = key.value(name);
    if (!value || value->type != platform::registry_type::kString) {
        return std::nullopt;
    }
    std::string text(value->data.begin(), value->data.end());
    const size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

std::vector<uint8_t> packArea(const std::array<uint32_t, 6> &area) {
    std::vector<uint8_t> bytes;
    for (const uint32_t entry : area) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<uint8_t>(entry >> shift));
        }
    }
    return bytes;
}

}  // namespace

void copySettingGroups(const DriverSettings &from, DriverSettings &to, unsigned groups) {
    if (groups & ParameterStore::kTouch) {
        to.touchSettings = from.touchSettings;
    }
    if (groups & ParameterStore::kRightClick) {
        to.rightClickDelay = from.rightClickDelay;
        to.rightClickArea = from.rightClickArea;
    }
    if (groups & ParameterStore::kCalibration) {
        to.calibration = from.calibration;
    }
    if (groups & ParameterStore::kLinearization) {
        to.linearization = from.linearization;
    }
    if (groups & ParameterStore::kDisplay) {
        to.displayArea = from.displayArea;
        to.displayName = from.displayName;
    }
    if (groups & ParameterStore::kEdgeAcceleration) {
        to.edgeAcceleration = from.edgeAcceleration;
    }
}

bool ParameterStore::ensureKey() const {
    RegistryKey key;
    return hive_.createKey(key_, key) == platform::registry_error::kSuccess;
}

void ParameterStore::load(DriverSettings &settings) const {
    RegistryKey key;
    if (hive_.openKey(key_, platform::RegistryAccess::Read, key) !=
        platform::registry_error::kSuccess) {
        return;
    }
    if (const auto word = dwordOf(key, kTouchSettingsValue)) {
        settings.touchSettings = *word;
    }
    if (const auto delay = dwordOf(key, kRightClickDelayValue)) {
        settings.rightClickDelay = *delay;
    }
    if (const auto area = dwordOf(key, kRightClickAreaValue)) {
        settings.rightClickArea = *area;
    }
    if (auto packet = packetOf(key, kCalibrationValue)) {
        settings.calibration = std::move(*packet);
    }
    if (auto table = packetOf(key, kLinearizationValue)) {
        settings.linearization = std::move(*table);
    }
    if (auto bytes = binaryOf(key, kEdgeAccelerationValue); bytes && bytes->size() == 5) {
        settings.edgeAcceleration = std::move(*bytes);
    }
    settings.eeEnable = dwordOf(key, kEEPROMEnableValue);
    if (const auto area = binaryOf(key, kDisplayAreaValue); area && area->size() == 24) {
        for (size_t i = 0; i < 6; ++i) {
            const uint8_t *entry = area->data() + 4 * i;
            settings.displayArea[i] = uint32_t{entry[0]} | uint32_t{entry[1]} << 8 |
                                      uint32_t{entry[2]} << 16 | uint32_t{entry[3]} << 24;
        }
    }
    if (auto name = textOf(key, kDisplayNameValue)) {
        settings.displayName = std::move(*name);
    }
}

bool ParameterStore::save(const DriverSettings &settings, unsigned groups) const {
    RegistryKey key;
    if (hive_.createKey(key_, key) != platform::registry_error::kSuccess) {
        return false;
    }
    bool saved = true;
    auto set = [&](const char *name, const RegistryValue &value) {
        saved = key.setValue(name, value) == platform::registry_error::kSuccess && saved;
    };
    if (groups & kTouch) {
        set(kTouchSettingsValue, RegistryValue::dword(settings.touchSettings));
    }
    if (groups & kRightClick) {
        set(kRightClickDelayValue, RegistryValue::dword(settings.rightClickDelay));
        set(kRightClickAreaValue, RegistryValue::dword(settings.rightClickArea));
    }
    if (groups & kCalibration) {
        set(kCalibrationValue, RegistryValue::binary(settings.calibration));
    }
    if (groups & kLinearization) {
        set(kLinearizationValue, RegistryValue::binary(settings.linearization));
    }
    if (groups & kDisplay) {
        set(kDisplayAreaValue, RegistryValue::binary(packArea(settings.displayArea)));
        set(kDisplayNameValue, RegistryValue::string(settings.displayName));
    }
    if (groups & kEdgeAcceleration) {
        set(kEdgeAccelerationValue, RegistryValue::binary(settings.edgeAcceleration));
    }
    return saved;
}

}  // namespace korvex::driver
