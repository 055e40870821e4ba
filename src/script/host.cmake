# The scripting host: the Lua state, the published tables and the controller
# configurations that the start-up script describes.
add_library(korvex_script_host STATIC
  jxtinterfacelua.cpp
  dumpstack.cpp
  scriptarguments.cpp
  scripttables.cpp
  console.cpp
  versionbanner.cpp
  globalfunctions.cpp
  flashtable.cpp
  legacytable.cpp
  configtable.cpp
  uitable.cpp
  legacyeetable.cpp
  drivertable.cpp
  controllereeprom.cpp
  eepromkeystore.cpp
  scriptconfigurations.cpp
  flashcalls.cpp
)
target_include_directories(korvex_script_host PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(korvex_script_host
  PUBLIC korvex_script korvex_flash PkgConfig::LUA
  PRIVATE korvex_compile_options)
