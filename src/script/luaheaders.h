#pragma once

// Lua 5.2 with its 5.1 module compatibility, which provides luaL_openlib.
#ifndef LUA_COMPAT_MODULE
#define LUA_COMPAT_MODULE
#endif
extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}
