/*
 * Reads two controller settings in raw form, for loading them and for the senders that change only
 * part of them. The edge bytes come from the registry and fall back on defaults, while a touch
 * word that the driver fails to give is reported to the caller.
 */
#include "model/driversettingsvalues.h"

#include <algorithm>

#include "link/driverbuffers.h"
#include "link/ioctlcodes.h"
#include "link/linkresult.h"
#include "model/controllerrecord.h"
#include "model/qwdriverinterface.h"
#include "model/qwregistry.h"
#include "platform/hive/registry.h"

namespace korvex::model {

namespace {
constexpr EdgeAccelerationBytes kDefaultEdgeAcceleration = {0, 0, 0, 0, 0x55};
}  // namespace

EdgeAccelerationBytes readEdgeAccelerationValue(QWRegistry &registry,
                                                const ControllerRecord *controller) {
    EdgeAccelerationBytes bytes = kDefaultEdgeAcceleration;
    if (controller == nullptr) {
        return bytes;
    }
    EdgeAccelerationBytes stored{};
    uint32_t size = static_cast<uint32_t>(stored.size());
    if (registry.ReadDataValue(platform::registry_type::kBinary, controller->parametersKey,
                               "EdgeAccel", stored.data(), size) == 0) {
        // A short value replaces only the leading bytes: a stored 1, 2, 3 gives 1, 2, 3, 0, 0x55.
        // The limit keeps the copy inside the array should the reported size be larger.
        std::copy_n(stored.begin(), std::min<size_t>(size, stored.size()), bytes.begin());
    }
    return bytes;
}

int32_t readTouchSettingsWord(QWDriverInterface &model, uint32_t &word) {
    link::WordBuffer buffer;
    uint32_t size = buffer.kSize;
    const int32_t result = model.driverRequest(link::IOCTL_GET_TOUCH_SETTINGS, buffer.data(), size);
    if (result != link::kLinkDone) {
        return result;
    }
    // An answer shorter than the whole word counts as a failure, and the caller's word stays
    // unchanged.
    if (size < buffer.kSize) {
        return link::kLinkRequestFailed;
    }
    word = buffer.value();
    return link::kLinkDone;
}

}  // namespace korvex::model
