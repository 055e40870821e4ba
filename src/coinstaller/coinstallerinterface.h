#pragma once

#include <cstdint>

// What device installation and the co-installer library hand each other. The codes
// and results keep the values Windows device installation gives them, so the
// co-installer's logic reads as it would there; dunmark-host plays Windows' part.

namespace korvex::coinstaller {

// Install function codes.
inline constexpr uint32_t DIF_INSTALLDEVICE = 0x02;
inline constexpr uint32_t DIF_NEWDEVICEWIZARD_FINISHINSTALL = 0x1E;
inline constexpr uint32_t DIF_FINISHINSTALL_ACTION = 0x2A;

// Results and flags.
inline constexpr uint32_t NO_ERROR = 0;
inline constexpr uint32_t ERROR_DI_POSTPROCESSING_REQUIRED = 0xE0000226;
inline constexpr uint32_t DI_FLAGSEX_FINISHINSTALL_ACTION = 0x8;

inline constexpr const char *kEntryName = "KORVEXCoInstaller";

}  // namespace korvex::coinstaller

extern "C" {

struct KorvexDeviceInstallParams {
    uint32_t Flags;
    uint32_t FlagsEx;
};

// The device being installed; only device installation knows what is inside.
struct KorvexDeviceInfoData;

// The device information set: device installation's services for one installation.
// Both functions return nonzero on success.
struct KorvexDeviceInfoSet {
    int (*getDeviceInstallParams)(KorvexDeviceInfoSet *set, KorvexDeviceInfoData *device,
                                  KorvexDeviceInstallParams *params);
    int (*setDeviceInstallParams)(KorvexDeviceInfoSet *set, KorvexDeviceInfoData *device,
                                  const KorvexDeviceInstallParams *params);
};

struct KorvexCoInstallerContext {
    int PostProcessing;  // nonzero on the call after the device was installed
    uint32_t InstallResult;
    void *PrivateData;
};

using KorvexCoInstallerEntry = uint32_t(uint32_t installFunction,
                                        KorvexDeviceInfoSet *deviceInfoSet,
                                        KorvexDeviceInfoData *deviceInfoData,
                                        KorvexCoInstallerContext *context);

// The library's one export.
KorvexCoInstallerEntry KORVEXCoInstaller;

}  // extern "C"
