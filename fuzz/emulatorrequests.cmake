# The emulator's own parsers of what arrives on its sockets: the USB driver device's
# requests and the HID hub's messages (which carry the serial tunnel and the boot loader).
include(${PROJECT_SOURCE_DIR}/src/platform/hive/registry.cmake)
file(GLOB_RECURSE fuzz_emulator_sources ${PROJECT_SOURCE_DIR}/emulator/*.cpp)
list(FILTER fuzz_emulator_sources EXCLUDE REGEX "/main\\.cpp$")
# The requests need no X server: the emulator without its X pointer, as a build without
# the X libraries has it.
list(FILTER fuzz_emulator_sources EXCLUDE REGEX "/xpointer\\.cpp$")
# The driver half the emulator plays its two drivers with.
file(GLOB fuzz_driver_sources ${PROJECT_SOURCE_DIR}/src/driver/*.cpp)
korvex_add_fuzzer(emulatorrequests
  SOURCES ${fuzz_emulator_sources} ${fuzz_driver_sources} ${KORVEX_REGISTRY_SOURCES}
          ${PROJECT_SOURCE_DIR}/src/platform/system/wire.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/system/paths.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/system/emulatorcontrol.cpp
  LIBRARIES Qt6::Core Threads::Threads)
target_include_directories(fuzz_emulatorrequests PRIVATE ${PROJECT_SOURCE_DIR}/emulator)
