// How accurately touches land after the suite's command-line calibrations, next to the
// methods other calibration tools use, on modelled sensors with seeded touch noise.
// Prints one tab-separated line per sensor and method (RMS and maximum error in pixels
// over a 15 x 10 grid of test touches) and whether the aims hold; with --pictures DIR
// also draws the error map of the worst sensor and a bar chart of RMS error by method.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aims.h"
#include "benchsupport.h"
#include "charts.h"
#include "platform/system/displays.h"
#include "sanitycheck.h"
#include "sensorrun.h"
#include "suitecalibration.h"
#include "testgrid.h"

using namespace korvex::bench;

namespace {

constexpr int kDefaultTrials = 8;

bool displayNumbered(const korvex::platform::DisplayInfo &display, int number) {
    return !display.deviceName.empty() && display.deviceName.back() == '0' + number;
}

void printSetup(const std::vector<Sensor> &sensors, int trials) {
    std::printf("# figures in pixels; seeds fixed, so every run prints the same lines\n");
    std::printf(
        "# %zu sensors; %d x %d test touches; %d trials, each touching the grid once "
        "and every calibration's targets once\n",
        sensors.size(), kGridColumns, kGridRows, trials);
    for (const Sensor &sensor : sensors) {
        std::printf(
            "# sensor %s: display %d, raw %.0f..%.0f x %.0f..%.0f, rotation %.1f, "
            "non-linearity %.2f, noise %.1f raw units, seed %llu\n",
            sensor.name.c_str(), sensor.displayNumber, sensor.rawLeft, sensor.rawRight,
            sensor.rawTop, sensor.rawBottom, sensor.rotationDegrees, sensor.nonlinearity,
            sensor.noise, static_cast<unsigned long long>(sensor.noiseSeed));
    }
}

void printFigures(const SensorResult &result) {
    std::printf("# sensor %s: the test touches' own noise alone gives about %.2f px RMS\n",
                result.sensor.name.c_str(), noiseFloor(result));
    for (const MethodErrors &errors : result.methods) {
        const ErrorFigures figures = figuresOf(errors.errors);
        std::printf("accuracy\t%s\t%s\t%.2f\t%.2f\n", result.sensor.name.c_str(),
                    errors.method.c_str(), figures.rms, figures.maximum);
    }
}

// One line per aim: the RMS ratio, what it should be, whether it holds, and the ratio
// of the same methods' maximum errors. Returns whether every aim held.
bool printAims(const std::vector<SensorResult> &results) {
    bool all = true;
    for (const Aim &aim : aimsOf(results)) {
        std::printf("aim\t%s\t%s\t%.3f\t%s %.2f\t%s\tmaximum %.3f\n", aim.sensor.c_str(),
                    aim.comparison.c_str(), aim.rmsRatio, aim.atLeast ? ">=" : "<=", aim.bound,
                    aim.held ? "held" : "missed", aim.maximumRatio);
        all = all && aim.held;
    }
    return all;
}

// False, saying why, when a baseline on a straight linear sensor lies far above the noise
// floor: then the figures measure a fault of the program, not the calibrations.
bool checkOwnFigures(const std::vector<SensorResult> &results) {
    const std::vector<ImplausibleFigure> implausible = implausibleBaselines(results);
    for (const ImplausibleFigure &figure : implausible) {
        std::fprintf(stderr,
                     "bench-accuracy: %s on sensor %s: %.2f px RMS, above the %.2f px that its "
                     "noise floor allows; the figures are not to be trusted\n",
                     figure.method.c_str(), figure.sensor.c_str(), figure.rms, figure.limit);
    }
    std::printf(
        "# own figures %s: baselines on straight linear sensors within %.0f x the "
        "noise floor + %.0f px\n",
        implausible.empty() ? "plausible" : "IMPLAUSIBLE", kFloorFactor, kFloorMarginPx);
    return implausible.empty();
}

// The sensor on which even the most accurate method is least accurate.
const SensorResult &worstSensor(const std::vector<SensorResult> &results) {
    const SensorResult *worst = &results.front();
    double worstBest = 0.0;
    for (const SensorResult &result : results) {
        double best = -1.0;
        for (const MethodErrors &errors : result.methods) {
            const double rms = figuresOf(errors.errors).rms;
            best = best < 0.0 ? rms : std::min(best, rms);
        }
        if (best > worstBest) {
            worstBest = best;
            worst = &result;
        }
    }
    return *worst;
}

bool drawPictures(const std::string &folder, const std::vector<SensorResult> &results) {
    const SensorResult &worst = worstSensor(results);
    const QString base = QString::fromStdString(folder) + "/";
    const bool drawn = drawErrorMap(base + "accuracy-error-map.png", worst,
                                    {"minmax4", "affine5", "suite-cal4", "suite-lin25"}) &&
                       drawRmsBars(base + "accuracy-rms-by-method.png", results);
    std::printf(
        "# pictures: %s/accuracy-error-map.png (sensor %s), %s/accuracy-rms-by-method.png%s\n",
        folder.c_str(), worst.sensor.name.c_str(), folder.c_str(), drawn ? "" : " NOT WRITTEN");
    return drawn;
}

}  // namespace

int main(int argc, char **argv) {
    std::string pictures;
    int trials = kDefaultTrials;
    double noise = -1.0;  // the sensors' own
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--pictures") == 0 && index + 1 < argc) {
            pictures = argv[++index];
        } else if (std::strcmp(argv[index], "--trials") == 0 && index + 1 < argc) {
            trials = std::max(1, std::atoi(argv[++index]));
        } else if (std::strcmp(argv[index], "--noise") == 0 && index + 1 < argc) {
            noise = std::max(0.0, std::atof(argv[++index]));
        } else {
            std::fprintf(stderr, "usage: %s [--pictures FOLDER] [--trials N] [--noise SIGMA]\n",
                         argv[0]);
            return 2;
        }
    }
    useThisBuildsEmulator();
    // The sensors' displays: the first at the desktop's origin, the second beside it.
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" KORVEX_ACCURACY_SCREENS, 1);
    QGuiApplication application(argc, argv);
    QElapsedTimer clock;
    clock.start();

    std::vector<Sensor> sensors = benchmarkSensors();
    for (Sensor &sensor : sensors) {
        sensor.noise = noise >= 0.0 ? noise : sensor.noise;
    }
    printSetup(sensors, trials);
    korvex::platform::QtDisplaySource displaySource;
    const std::vector<korvex::platform::DisplayInfo> displays = displaySource.displays();
    std::vector<SensorResult> results;
    for (const Sensor &sensor : sensors) {
        const korvex::platform::DisplayInfo *display = nullptr;
        for (const auto &candidate : displays) {
            if (displayNumbered(candidate, sensor.displayNumber)) {
                display = &candidate;
            }
        }
        if (display == nullptr) {
            std::fprintf(stderr, "no display %d for sensor %s\n", sensor.displayNumber,
                         sensor.name.c_str());
            return 1;
        }
        results.push_back(measureSensor(sensor, display->rectangle, trials));
        if (!results.back().error.empty()) {
            std::fprintf(stderr, "sensor %s: %s\n", sensor.name.c_str(),
                         results.back().error.c_str());
            return 1;
        }
        printFigures(results.back());
        std::fflush(stdout);
    }
    const bool aimsHeld = printAims(results);
    std::printf("# aims %s\n", aimsHeld ? "all held" : "not all held (see the aim lines)");
    const bool plausible = checkOwnFigures(results);
    const bool drawn = pictures.empty() || drawPictures(pictures, results);
    // On standard error, so that the figures of two runs compare equal.
    std::fprintf(stderr, "accuracy benchmark: %.1f s\n",
                 static_cast<double>(clock.elapsed()) / 1000.0);
    if (!plausible) {
        return 3;
    }
    return drawn ? 0 : 1;
}
