// The command-line calibration window with its verification stage switched on, as the
// control panel's calibration runs it: lets the end-to-end harness reach the stage and
// press "Accept". Arguments: point count, display number (as velmora's -q and -d).
#include <QApplication>
#include <cstdlib>
#include <memory>

#include "app/calibrationrun.h"
#include "calscreen/calibrationwindow.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "platform/hid/hid.h"
#include "platform/hive/registry.h"
#include "platform/system/displays.h"
#include "platform/system/driverdevice.h"
#include "platform/system/sleeper.h"

int main(int argc, char **argv) {
    QApplication application(argc, argv);
    if (argc != 3) {
        return 2;
    }
    korvex::platform::RegistryHive registry;
    korvex::platform::SocketDriverDevice driverDevice;
    const std::unique_ptr<korvex::platform::Hid> hid = korvex::platform::createSystemHid();
    korvex::platform::QtDisplaySource displays;
    korvex::platform::SystemSleeper sleeper;
    korvex::model::QWDriverInterface model(
        korvex::model::PlatformServices{registry, driverDevice, *hid, displays, sleeper});

    korvex::app::CommandLineState state;
    state.calibrationRequested = true;
    state.pointCount = std::atoi(argv[1]);
    const int number = std::atoi(argv[2]);
    for (int index = 0; index < model.displayCount(); ++index) {
        if (!state.displayFound && model.displayRecord(index)->number == number) {
            state.displayFound = true;
            state.displayIndex = index;
        }
    }
    korvex::calscreen::CalibrationWindowSettings settings =
        korvex::app::commandLineCalibrationSettings(model, state);
    settings.verificationEnabled = true;
    korvex::calscreen::CalibrationWindow window(model, settings);
    window.show();
    return QApplication::exec();
}
