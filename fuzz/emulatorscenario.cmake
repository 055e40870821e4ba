# The emulator's scenario parser.
include(${PROJECT_SOURCE_DIR}/src/platform/hive/registry.cmake)
file(GLOB fuzz_shipped_scenarios CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/emulator/scenarios/*.json)
korvex_add_fuzzer(emulatorscenario
  SOURCES ${PROJECT_SOURCE_DIR}/emulator/setup/scenario.cpp
          ${PROJECT_SOURCE_DIR}/emulator/setup/hex.cpp
          ${PROJECT_SOURCE_DIR}/emulator/setup/controllersetup.cpp
          ${PROJECT_SOURCE_DIR}/src/driver/deviceentries.cpp ${KORVEX_REGISTRY_SOURCES}
          ${PROJECT_SOURCE_DIR}/src/platform/system/paths.cpp
  LIBRARIES Qt6::Core
  SEEDS ${fuzz_shipped_scenarios})
target_include_directories(fuzz_emulatorscenario PRIVATE ${PROJECT_SOURCE_DIR}/emulator)
