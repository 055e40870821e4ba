// Feeds arbitrary driver answers to the device model's touch-report reads (raw and
// linearized) and to its check of the driver's linearization table, for a serial and a USB
// controller as the fuzzed controller lists give them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/qwdriverinterface.h"
#include "platform/system/displays.h"
#include "support/fuzzdevices.h"

namespace {

class OneDisplay : public korvex::platform::DisplaySource {
public:
    std::vector<korvex::platform::DisplayInfo> displays() override {
        return {korvex::platform::DisplayInfo{"DISPLAY1", {0, 0, 1920, 1080}, true, 0}};
    }
    korvex::platform::DisplayRect virtualDesktop() override { return {0, 0, 1920, 1080}; }
    int doubleClickDistance() override { return 4; }
    int doubleClickTimeMs() override { return 400; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace korvex;
    fuzz::FuzzedPlatform fuzzed(data, size);
    fuzz::FuzzBytes &input = fuzzed.input;
    OneDisplay displays;
    model::QWDriverInterface deviceModel(
        model::PlatformServices{fuzzed.hive, fuzzed.driver, fuzzed.hid, displays, fuzzed.sleeper});
    deviceModel.setReplyTimeout(0);

    while (!input.empty()) {
        const uint8_t step = input.byte();
        switch (step % 4) {
            case 0:
                deviceModel.selectController(step / 4 % 4, false, false);
                break;
            case 1:
                deviceModel.readTouchReport(model::kRawReport);
                break;
            case 2:
                deviceModel.readTouchReport(model::kLinearizedReport);
                break;
            default:
                deviceModel.hasLinearization();
                break;
        }
    }
    return 0;
}
