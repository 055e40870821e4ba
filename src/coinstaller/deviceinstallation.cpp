/*
 * Plays the part of Windows for one device: it calls the co-installer with the install function
 * codes in order and stops at the first failure. The co-installer gets a table of two functions,
 * through which it reads and replaces the parameters held by the same Installation object. A flag
 * left there decides whether a last call follows.
 */
#include "coinstaller/deviceinstallation.h"

struct KorvexDeviceInfoData {
    KorvexDeviceInstallParams installParams{};
};

namespace korvex::coinstaller {

namespace {

int getInstallParams(KorvexDeviceInfoSet *, KorvexDeviceInfoData *device,
                     KorvexDeviceInstallParams *params) {
    *params = device->installParams;
    return 1;
}

int setInstallParams(KorvexDeviceInfoSet *, KorvexDeviceInfoData *device,
                     const KorvexDeviceInstallParams *params) {
    // Replaces both fields, so a caller that wants to add one flag must read the parameters first.
    device->installParams = *params;
    return 1;
}

class Installation {
public:
    Installation(KorvexCoInstallerEntry &coInstaller, std::FILE *output)
        : coInstaller_(coInstaller), output_(output) {}

    uint32_t call(uint32_t installFunction, const char *name, bool postProcessing) {
        KorvexCoInstallerContext context{postProcessing ? 1 : 0, NO_ERROR, nullptr};
        const uint32_t result = coInstaller_(installFunction, &set_, &device_, &context);
        std::fprintf(output_, "%s (0x%02X)%s: 0x%08X\n", name, installFunction,
                     postProcessing ? " post-processing" : "", result);
        // The co-installer's programs write to the same output.
        std::fflush(output_);
        return result;
    }

    bool finishInstallActionRequested() const {
        return (device_.installParams.FlagsEx & DI_FLAGSEX_FINISHINSTALL_ACTION) != 0;
    }

private:
    KorvexCoInstallerEntry &coInstaller_;
    std::FILE *output_;
    KorvexDeviceInfoSet set_{getInstallParams, setInstallParams};
    KorvexDeviceInfoData device_;
};

}  // namespace

bool installDevice(KorvexCoInstallerEntry &coInstaller, std::FILE *output) {
    Installation installation(coInstaller, output);
    uint32_t result = installation.call(DIF_INSTALLDEVICE, "DIF_INSTALLDEVICE", false);
    // This result only asks for a second call, whose result replaces it; asking again there counts
    // as failure.
    if (result == ERROR_DI_POSTPROCESSING_REQUIRED) {
        result = installation.call(DIF_INSTALLDEVICE, "DIF_INSTALLDEVICE", true);
    }
    if (result != NO_ERROR) {
        return false;
    }
    if (installation.call(DIF_NEWDEVICEWIZARD_FINISHINSTALL, "DIF_NEWDEVICEWIZARD_FINISHINSTALL",
                          false) != NO_ERROR) {
        return false;
    }
    // Checked after the finish-install call because the co-installer may set the flag during it:
    // FlagsEx 0 becomes 0x8 and the action runs.
    if (installation.finishInstallActionRequested()) {
        return installation.call(DIF_FINISHINSTALL_ACTION, "DIF_FINISHINSTALL_ACTION", false) ==
               NO_ERROR;
    }
    return true;
}

}  // namespace korvex::coinstaller
