#include "setup/scenario.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <cstdio>

#include "driver/deviceentries.h"
#include "setup/hex.h"

namespace korvex::emu {

namespace {

// Numbers may be written as JSON numbers or as text ("0x87", "135").
std::optional<long long> readNumber(const QJsonValue &value) {
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Out of range, the conversion below would be undefined.
        if (!(std::fabs(number) < 9.0e18) ||
            number != static_cast<double>(static_cast<long long>(number))) {
            return std::nullopt;
        }
        return static_cast<long long>(number);
    }
    if (value.isString()) {
        bool ok = false;
        const long long number = value.toString().toLongLong(&ok, 0);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}

class EntryReader {
public:
    EntryReader(const QJsonObject &json, std::string context, std::string &error)
        : json_(json), context_(std::move(context)), error_(error) {}

    bool failed() const { return !error_.empty(); }

    template <typename T>
    void number(const char *key, T &target, long long minimum, long long maximum) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        const auto value = readNumber(json_.value(key));
        if (!value || *value < minimum || *value > maximum) {
            fail(std::string(key) + " must be a number from " + std::to_string(minimum) + " to " +
                 std::to_string(maximum));
            return;
        }
        target = static_cast<T>(*value);
    }

    void real(const char *key, double &target, double minimum, double maximum) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        const QJsonValue value = json_.value(key);
        if (!value.isDouble() || !(value.toDouble() >= minimum && value.toDouble() <= maximum)) {
            fail(std::string(key) + " must be a number from " + std::to_string(minimum) + " to " +
                 std::to_string(maximum));
            return;
        }
        target = value.toDouble();
    }

    void text(const char *key, std::string &target) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        if (!json_.value(key).isString()) {
            fail(std::string(key) + " must be a text");
            return;
        }
        target = json_.value(key).toString().toStdString();
    }

    void flag(const char *key, bool &target) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        if (!json_.value(key).isBool()) {
            fail(std::string(key) + " must be true or false");
            return;
        }
        target = json_.value(key).toBool();
    }

    void byteSet(const char *key, std::set<uint8_t> &target) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        for (const QJsonValue &entry : json_.value(key).toArray()) {
            const auto value = readNumber(entry);
            if (!value || *value < 0 || *value > 255) {
                fail(std::string(key) + " must list bytes");
                return;
            }
            target.insert(static_cast<uint8_t>(*value));
        }
    }

    void numberSet(const char *key, std::set<int> &target, long long maximum) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        for (const QJsonValue &entry : json_.value(key).toArray()) {
            const auto value = readNumber(entry);
            if (!value || *value < 0 || *value > maximum) {
                fail(std::string(key) + " must list numbers from 0 to " + std::to_string(maximum));
                return;
            }
            target.insert(static_cast<int>(*value));
        }
    }

    // Memory as a hex text from address 0, or as an object of address: value.
    void memory(const char *key, std::array<uint8_t, 256> &target) {
        if (!json_.contains(key) || failed()) {
            return;
        }
        const QJsonValue value = json_.value(key);
        if (value.isString()) {
            const auto bytes = fromHex(value.toString().toStdString());
            if (!bytes || bytes->size() > target.size()) {
                fail(std::string(key) + " must be hex text of at most 256 bytes");
                return;
            }
            std::copy(bytes->begin(), bytes->end(), target.begin());
            return;
        }
        const QJsonObject cells = value.toObject();
        for (auto cell = cells.begin(); cell != cells.end(); ++cell) {
            bool ok = false;
            const int address = cell.key().toInt(&ok, 0);
            const auto byte = readNumber(cell.value());
            if (!ok || address < 0 || address > 255 || !byte || *byte < 0 || *byte > 255) {
                fail(std::string(key) + " must map addresses 0..255 to bytes");
                return;
            }
            target[static_cast<size_t>(address)] = static_cast<uint8_t>(*byte);
        }
    }

    void fail(const std::string &message) {
        if (error_.empty()) {
            error_ = context_ + ": " + message;
        }
    }

private:
    const QJsonObject &json_;
    std::string context_;
    std::string &error_;
};

void readFirmware(const QJsonObject &json, FirmwareImage &firmware, const std::string &context,
                  std::string &error) {
    EntryReader reader(json, context + " firmware", error);
    reader.number("identification", firmware.identification, 0, 255);
    reader.number("version", firmware.version, 0, 255);
    reader.number("custom", firmware.custom, 0, 255);
    if (json.contains("eeprom_fill")) {
        uint8_t fill = 0xFF;
        reader.number("eeprom_fill", fill, 0, 255);
        firmware.eeprom.fill(fill);
    }
    reader.memory("ram", firmware.ram);
    reader.memory("eeprom", firmware.eeprom);
    if (json.contains("user_area")) {
        const QJsonArray bounds = json.value("user_area").toArray();
        // -1 stands for a bound that is missing or not a number.
        const long long first = bounds.size() == 2 ? readNumber(bounds[0]).value_or(-1) : -1;
        const long long last = bounds.size() == 2 ? readNumber(bounds[1]).value_or(-1) : -1;
        if (first < 0 || last < 0 || last > 255 || first > last) {
            reader.fail("user_area must be [first, last] with 0 <= first <= last <= 255");
            return;
        }
        firmware.userAreaFirst = static_cast<uint8_t>(first);
        firmware.userAreaLast = static_cast<uint8_t>(last);
    }
}

void readFaults(const QJsonObject &json, FaultKnobs &faults, const std::string &context,
                std::string &error) {
    EntryReader reader(json, context + " faults", error);
    reader.number("not_ready", faults.notReadyPolls, 0, 1000000);
    reader.byteSet("fail_send_bytes", faults.failSendBytes);
    reader.byteSet("fail_get_bytes", faults.failGetBytes);
    reader.number("fail_after_transfers", faults.failAfterTransfers, -1, 1LL << 30);
    reader.number("delay_ms", faults.delayMs, 0, 60000);
    constexpr long long kMostBlocks = 1 << 20;
    reader.numberSet("refuse_blocks", faults.bootloader.refusedBlocks, kMostBlocks);
    reader.numberSet("silent_blocks", faults.bootloader.silentBlocks, kMostBlocks);
    reader.numberSet("stall_blocks", faults.bootloader.stalledBlocks, kMostBlocks);
    reader.number("stall_ms", faults.bootloader.stallMs, 0, 600000);
    const QJsonObject perByte = json.value("not_ready_bytes").toObject();
    for (auto entry = perByte.begin(); entry != perByte.end(); ++entry) {
        bool ok = false;
        const int byte = entry.key().toInt(&ok, 0);
        const auto polls = readNumber(entry.value());
        if (!ok || byte < 0 || byte > 255 || !polls || *polls < 0) {
            reader.fail("not_ready_bytes must map bytes to poll counts");
            return;
        }
        faults.notReadyPollsByByte[static_cast<uint8_t>(byte)] = static_cast<int>(*polls);
    }
}

void readScreen(const QJsonObject &json, ScreenMount &mount, const std::string &context,
                std::string &error) {
    EntryReader reader(json, context + " screen", error);
    mount.mounted = true;
    reader.number("x", mount.x, -1000000, 1000000);
    reader.number("y", mount.y, -1000000, 1000000);
    reader.number("width", mount.width, 1, 1000000);
    reader.number("height", mount.height, 1, 1000000);
    reader.real("raw_left", mount.rawLeft, -10000, 10000);
    reader.real("raw_right", mount.rawRight, -10000, 10000);
    reader.real("raw_top", mount.rawTop, -10000, 10000);
    reader.real("raw_bottom", mount.rawBottom, -10000, 10000);
    reader.real("rotation", mount.rotationDegrees, -45, 45);
    reader.real("nonlinearity", mount.nonlinearity, -0.5, 0.5);
    reader.real("noise", mount.noise, 0, 100);
    reader.number("noise_seed", mount.noiseSeed, 0, 1LL << 53);
}

bool idTaken(const std::vector<ControllerSetup> &controllers, ControllerKind kind, uint32_t id) {
    for (const ControllerSetup &other : controllers) {
        if (other.kind == kind && other.id == id) {
            return true;
        }
    }
    return false;
}

bool unitTaken(const std::vector<ControllerSetup> &controllers, ControllerKind kind,
               uint32_t unit) {
    for (const ControllerSetup &other : controllers) {
        if (other.kind == kind && other.unit == unit) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<ControllerSetup> parseControllerEntry(const QJsonObject &json,
                                                    const std::vector<ControllerSetup> &existing,
                                                    std::string &error) {
    const std::string context = "controller " + std::to_string(existing.size());
    ControllerSetup setup;
    EntryReader reader(json, context, error);
    std::string kind = "usb";
    reader.text("kind", kind);
    if (kind == "serial") {
        setup.kind = ControllerKind::Serial;
        setup.productString.clear();
        setup.hidVersion = 0;
    } else if (kind != "usb") {
        reader.fail("kind must be \"serial\" or \"usb\"");
    }
    setup.id = 0;
    setup.unit = 0;
    bool idGiven = json.contains("id");
    bool unitGiven = json.contains("unit");
    reader.number("id", setup.id, 0, 255);
    reader.number("unit", setup.unit, 0, 0xFFFF);
    if (!idGiven) {
        setup.id = 1;
        while (idTaken(existing, setup.kind, setup.id)) {
            ++setup.id;
        }
    } else if (idTaken(existing, setup.kind, setup.id)) {
        reader.fail("id " + std::to_string(setup.id) + " is used twice");
    }
    if (!unitGiven) {
        while (unitTaken(existing, setup.kind, setup.unit)) {
            ++setup.unit;
        }
    }
    setup.displayText = "\\\\.\\DISPLAY1";
    reader.text("display_text", setup.displayText);
    const driver::UsbDeviceEntry entry = driver::UsbDeviceEntry::forId(setup.id);
    setup.instanceId = entry.instanceId;
    setup.parentIdPrefix = entry.parentIdPrefix;
    reader.text("instance", setup.instanceId);
    reader.text("parent_id_prefix", setup.parentIdPrefix);
    reader.text("product_string", setup.productString);
    reader.number("hid_version", setup.hidVersion, 0, 0xFFFF);
    reader.flag("bootloader", setup.bootloader);
    reader.flag("plugged", setup.plugged);
    reader.number("activity", setup.activity, 0, 0xFFFFFFFFLL);
    setup.firmware.eeprom.fill(0xFF);
    if (!reader.failed()) {
        readFirmware(json.value("firmware").toObject(), setup.firmware, context, error);
    }
    if (!reader.failed()) {
        readFaults(json.value("faults").toObject(), setup.faults, context, error);
    }
    if (!reader.failed() && json.contains("screen")) {
        if (json.value("screen").isObject()) {
            readScreen(json.value("screen").toObject(), setup.screen, context, error);
        } else {
            reader.fail("screen must be an object");
        }
    }
    if (reader.failed()) {
        return std::nullopt;
    }
    return setup;
}

namespace {

bool readDriver(const QJsonObject &drivers, const char *name, DriverSetup &driver,
                std::string &error) {
    if (!drivers.contains(name)) {
        return true;
    }
    const QJsonValue value = drivers.value(name);
    if (value.isBool()) {
        driver.present = value.toBool();
        return true;
    }
    EntryReader reader(value.toObject(), std::string("driver ") + name, error);
    reader.flag("present", driver.present);
    reader.flag("ready", driver.ready);
    return !reader.failed();
}

}  // namespace

std::optional<Scenario> parseScenario(const QJsonObject &json, std::string &error) {
    Scenario scenario;
    const QJsonObject drivers = json.value("drivers").toObject();
    if (!readDriver(drivers, "usb", scenario.usb, error) ||
        !readDriver(drivers, "serial", scenario.serial, error)) {
        return std::nullopt;
    }
    if (!json.contains("controllers")) {
        scenario.controllers.push_back(*parseControllerEntry(QJsonObject(), {}, error));
        return scenario;
    }
    if (!json.value("controllers").isArray()) {
        error = "controllers must be a list";
        return std::nullopt;
    }
    for (const QJsonValue &entry : json.value("controllers").toArray()) {
        auto setup = parseControllerEntry(entry.toObject(), scenario.controllers, error);
        if (!setup) {
            return std::nullopt;
        }
        scenario.controllers.push_back(std::move(*setup));
    }
    return scenario;
}

std::optional<Scenario> parseScenarioText(const std::string &text, std::string &error) {
    QJsonParseError parseError;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    if (document.isNull() || !document.isObject()) {
        error = "scenario is not a JSON object: " + parseError.errorString().toStdString();
        return std::nullopt;
    }
    return parseScenario(document.object(), error);
}

std::optional<Scenario> loadScenarioFile(const std::string &path, std::string &error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot read scenario " + path;
        return std::nullopt;
    }
    auto scenario = parseScenarioText(file.readAll().toStdString(), error);
    if (!scenario) {
        error = path + ": " + error;
    }
    return scenario;
}

}  // namespace korvex::emu
