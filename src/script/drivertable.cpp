#include <cstdio>
#include <optional>

#include "model/controllerrecord.h"
#include "model/displayrecord.h"
#include "model/qwdriverinterface.h"
#include "model/touchsettingsword.h"
#include "script/jxtinterfacelua.h"
#include "script/publishedfunctions.h"
#include "script/scriptarguments.h"

namespace korvex::script {

namespace {

constexpr int kDriverMissing = -3;
constexpr int kFailure = -1;
using model::kLeaveUnchanged;

// Script values 0, 1 and 2 and the driver values they stand for.
constexpr uint32_t kTouchModes[] = {model::kTouchModeNormal, model::kTouchModeDown,
                                    model::kTouchModeUp};
constexpr uint32_t kTouchSounds[] = {model::kTouchSoundOff, model::kTouchSoundLegacyBeep,
                                     model::kTouchSoundSystemEvent};

// Returns the number of results, as Lua expects from a C function, so callers can push and return
// in one statement.
int pushNumber(lua_State *state, lua_Integer number) {
    lua_pushinteger(state, number);
    return 1;
}

// Lua makes its own copy of the text, so a pointer into a model record need not outlive the call.
int pushText(lua_State *state, const char *text) {
    lua_pushstring(state, text);
    return 1;
}

model::QWDriverInterface &modelOf(lua_State *state) {
    return hostOf(state).deviceModel();
}

bool hasCurrentController(const model::QWDriverInterface &deviceModel) {
    return deviceModel.currentControllerRecord() != nullptr;
}

// The position in the table is the script value: 16 looked up in kTouchModes gives 2. A driver
// value that is not in the table gives nullopt, and the caller picks the fallback.
std::optional<int32_t> scriptValueOf(uint32_t driverValue, const uint32_t (&table)[3]) {
    for (int32_t scriptValue = 0; scriptValue < 3; ++scriptValue) {
        if (table[scriptValue] == driverValue) {
            return scriptValue;
        }
    }
    return std::nullopt;
}

// The answers are tried in order: -3 without a driver, -1 without a current controller, and
// otherwise whatever the link reports.
int Lua_IsDriverReady(lua_State *state) {
    model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    if (!hasCurrentController(deviceModel)) {
        return pushNumber(state, kFailure);
    }
    return pushNumber(state, hostOf(state).link().driverReady());
}

int Lua_GetNumberOfDisplays(lua_State *state) {
    const model::QWDriverInterface &deviceModel = modelOf(state);
    return pushNumber(state,
                      deviceModel.isDriverPresent() ? deviceModel.displayCount() : kDriverMissing);
}

int Lua_GetDisplayStringAtIndex(lua_State *state) {
    const model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushText(state, "error: driver not installed");
    }
    ScriptArguments arguments(state);
    const auto index = arguments.number();
    if (!index) {
        // With no displays any index would be out of range, so that error takes precedence over
        // the missing parameter.
        return pushText(state, deviceModel.displayCount() == 0 ? "error: out of range"
                                                               : "error: parameter mismatch");
    }
    // The range is checked before the record is fetched; a null record ends in the same error text
    // as a bad index.
    const model::DisplayRecord *display = *index >= 0 && *index < deviceModel.displayCount()
                                              ? deviceModel.displayRecord(*index)
                                              : nullptr;
    return pushText(state,
                    display != nullptr ? display->deviceName.c_str() : "error: out of range");
}

int Lua_GetControllerRegistryPath(lua_State *state) {
    const model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushText(state, "error: driver not installed");
    }
    const model::ControllerRecord *controller = deviceModel.currentControllerRecord();
    return pushText(state, controller != nullptr ? controller->parametersKey.c_str()
                                                 : "error: active controller not set");
}

// Reads the one number argument; a mismatch is reported with the function's name.
std::optional<int32_t> numberOrMismatch(lua_State *state, const char *functionName) {
    ScriptArguments arguments(state);
    const auto value = arguments.number();
    if (!value) {
        std::fprintf(hostOf(state).output(), "%s: parameter mismatch\n", functionName);
    }
    return value;
}

int Lua_SetControllerToDisplayIndex(lua_State *state) {
    model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    const auto display = numberOrMismatch(state, "Lua_SetControllerToDisplayIndex");
    // A missing parameter and an explicit -1 both fail here, before the model is touched.
    if (!display || *display == -1) {
        return pushNumber(state, kFailure);
    }
    deviceModel.assignControllerToDisplay(deviceModel.currentController(), *display);
    deviceModel.applySettings();
    return pushNumber(state, 0);
}

int Lua_GetDisplayIndex(lua_State *state) {
    const model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    const int32_t controller = deviceModel.currentController();
    // The first display that lists the controller wins, so a controller tied to displays 1 and 2
    // gives 1.
    for (int32_t index = 0; index < deviceModel.displayCount(); ++index) {
        for (const int32_t tied : deviceModel.displayRecord(index)->controllers) {
            if (tied == controller) {
                return pushNumber(state, index);
            }
        }
    }
    // -2 means that the controller exists but is tied to no display; -1 means that there is no
    // current controller.
    return pushNumber(state, hasCurrentController(deviceModel) ? -2 : kFailure);
}

// Stores the touch mode and sound (kLeaveUnchanged leaves one as it is) and applies them.
int applyTouchSettings(lua_State *state, uint32_t mode, uint32_t sound) {
    model::QWDriverInterface &deviceModel = modelOf(state);
    deviceModel.setTouchSettings(mode, sound);
    deviceModel.applySettings();
    return pushNumber(state, 0);
}

enum class TouchSetting { Mode, Sound };

// The current controller's touch mode or sound as the script value that stands for it.
int pushTouchSetting(lua_State *state, TouchSetting setting) {
    // Works as the reverse of the setters: a stored sound of 0x400000 comes back as 1.
    const model::QWDriverInterface &deviceModel = modelOf(state);
    if (!deviceModel.isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    if (!hasCurrentController(deviceModel)) {
        return pushNumber(state, kFailure);
    }
    uint32_t mode = 0;
    uint32_t sound = 0;
    deviceModel.getTouchSettings(mode, sound);
    // An unknown mode reads as normal; an unknown sound is an error.
    return pushNumber(state, setting == TouchSetting::Mode
                                 ? scriptValueOf(mode, kTouchModes).value_or(0)
                                 : scriptValueOf(sound, kTouchSounds).value_or(kFailure));
}

int Lua_SetTouchMode(lua_State *state) {
    if (!modelOf(state).isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    const auto mode = numberOrMismatch(state, "Lua_SetTouchMode");
    // The limits keep the table index below within its three entries. Mode 1 then stores
    // 0x10000000, and the sound stays as it was.
    if (!mode || *mode < 0 || *mode > 2) {
        return pushNumber(state, kFailure);
    }
    return applyTouchSettings(state, kTouchModes[*mode], kLeaveUnchanged);
}

int Lua_GetTouchMode(lua_State *state) {
    return pushTouchSetting(state, TouchSetting::Mode);
}

int Lua_DisableBeep(lua_State *state) {
    if (!modelOf(state).isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    return applyTouchSettings(state, kLeaveUnchanged, model::kTouchSoundOff);
}

int Lua_EnableBeep(lua_State *state) {
    if (!modelOf(state).isDriverPresent()) {
        return pushNumber(state, kDriverMissing);
    }
    ScriptArguments arguments(state);
    const auto sound = arguments.number();
    // A missing number fails without a printed message here. 0 is accepted and stores the same
    // value as Lua_DisableBeep, while 2 stores 0x40000000.
    if (!sound || *sound < 0 || *sound > 2) {
        return pushNumber(state, kFailure);
    }
    return applyTouchSettings(state, kLeaveUnchanged, kTouchSounds[*sound]);
}

int Lua_GetBeepState(lua_State *state) {
    return pushTouchSetting(state, TouchSetting::Sound);
}

}  // namespace

// Scripts see the names on the left; the null pair ends the list.
const luaL_Reg kDriverFunctions[] = {
    {"IsDriverReady", Lua_IsDriverReady},
    {"GetNumberOfDisplays", Lua_GetNumberOfDisplays},
    {"GetDisplayStringAtIndex", Lua_GetDisplayStringAtIndex},
    {"GetControllerRegistryPath", Lua_GetControllerRegistryPath},
    {"SetControllerToDisplayIndex", Lua_SetControllerToDisplayIndex},
    {"GetDisplayIndex", Lua_GetDisplayIndex},
    {"SetTouchMode", Lua_SetTouchMode},
    {"GetTouchMode", Lua_GetTouchMode},
    {"DisableBeep", Lua_DisableBeep},
    {"EnableBeep", Lua_EnableBeep},
    {"GetBeepState", Lua_GetBeepState},
    {nullptr, nullptr},
};

}  // namespace korvex::script
