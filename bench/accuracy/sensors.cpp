/*
 * Defines the modelled sensors of the benchmark and writes a sensor with its display as a JSON
 * scenario. Small builders start from a default sensor with a name and a seed and change just what
 * sets the case apart. The resulting list is fixed, while the scenario is made afresh from
 * whatever sensor and rectangle are passed in.
 */
#include "sensors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace korvex::bench {

namespace {

Sensor linearSensor(const char *name, uint64_t seed) {
    Sensor sensor;
    sensor.name = name;
    sensor.noiseSeed = seed;
    return sensor;
}

Sensor turned(const char *name, double degrees, uint64_t seed) {
    Sensor sensor = linearSensor(name, seed);
    sensor.rotationDegrees = degrees;
    return sensor;
}

// The sign picks the shape: the list below uses positive strengths for pin-cushion and negative
// ones for barrel.
Sensor distorted(const char *name, double strength, uint64_t seed) {
    Sensor sensor = linearSensor(name, seed);
    sensor.nonlinearity = strength;
    return sensor;
}

Sensor upsideDown(uint64_t seed) {
    Sensor sensor = linearSensor("upside-down", seed);
    // Swapping the ends of both axes reverses each of them, which amounts to half a turn while
    // rotationDegrees keeps its default.
    std::swap(sensor.rawLeft, sensor.rawRight);
    std::swap(sensor.rawTop, sensor.rawBottom);
    return sensor;
}

// The second display sits right of the first and lower; its sensor is a typical one,
// turned a little and slightly pin-cushioned.
Sensor offOrigin(uint64_t seed) {
    Sensor sensor = linearSensor("second-display", seed);
    sensor.displayNumber = 2;
    sensor.rotationDegrees = 0.4;
    sensor.nonlinearity = 0.03;
    return sensor;
}

}  // namespace

// Built on the first call and shared afterwards; a caller that wants to change a sensor, such as
// its noise, has to work on a copy.
const std::vector<Sensor> &benchmarkSensors() {
    static const std::vector<Sensor> sensors = {
        linearSensor("linear", 1001),
        turned("rotated-0.5", 0.5, 1002),
        turned("rotated-2", 2.0, 1003),
        distorted("pincushion-0.02", 0.02, 1004),
        distorted("pincushion-0.05", 0.05, 1005),
        distorted("pincushion-0.10", 0.10, 1006),
        distorted("barrel-0.02", -0.02, 1007),
        distorted("barrel-0.05", -0.05, 1008),
        distorted("barrel-0.10", -0.10, 1009),
        upsideDown(1010),
        offOrigin(1011),
    };
    return sensors;
}

std::string scenarioOf(const Sensor &sensor, const platform::DisplayRect &display) {
    // The rectangle's edges become an origin and a size: left 1920 and right 3840 give x 1920 and
    // width 1920. The seed is cast because JSON values in Qt take signed 64-bit integers.
    const QJsonObject screen{{"x", display.left},
                             {"y", display.top},
                             {"width", display.right - display.left},
                             {"height", display.bottom - display.top},
                             {"raw_left", sensor.rawLeft},
                             {"raw_right", sensor.rawRight},
                             {"raw_top", sensor.rawTop},
                             {"raw_bottom", sensor.rawBottom},
                             {"rotation", sensor.rotationDegrees},
                             {"nonlinearity", sensor.nonlinearity},
                             {"noise", sensor.noise},
                             {"noise_seed", static_cast<qint64>(sensor.noiseSeed)}};
    // The display number goes into the device name, so display 2 yields a text ending in DISPLAY2.
    const QJsonObject controller{
        {"kind", "usb"},
        {"display_text", QString("\\\\.\\DISPLAY%1").arg(sensor.displayNumber)},
        {"screen", screen}};
    const QJsonObject scenario{{"controllers", QJsonArray{controller}}};
    return QJsonDocument(scenario).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace korvex::bench
