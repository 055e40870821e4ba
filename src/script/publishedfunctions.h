#pragma once

#include "script/luaheaders.h"

// The function lists of the tables and globals that scripts see, each ended by
// a null entry. One file per table.
namespace korvex::script {

extern const luaL_Reg kFlashFunctions[];
extern const luaL_Reg kGlobalFunctions[];
extern const luaL_Reg kConfigFunctions[];
extern const luaL_Reg kLegacyFunctions[];
extern const luaL_Reg kUiFunctions[];
extern const luaL_Reg kLegacyEEFunctions[];
extern const luaL_Reg kDriverFunctions[];

}  // namespace korvex::script
