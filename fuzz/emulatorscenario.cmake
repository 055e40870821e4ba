# The emulator's scenario parser.
include(${PROJECT_SOURCE_DIR}/src/platform/registry.cmake)
korvex_add_fuzzer(emulatorscenario
  SOURCES ${PROJECT_SOURCE_DIR}/emulator/scenario.cpp
          ${PROJECT_SOURCE_DIR}/emulator/hex.cpp
          ${PROJECT_SOURCE_DIR}/emulator/controllersetup.cpp
          ${PROJECT_SOURCE_DIR}/src/driver/deviceentries.cpp ${KORVEX_REGISTRY_SOURCES}
          ${PROJECT_SOURCE_DIR}/src/platform/paths.cpp
  LIBRARIES Qt6::Core)
target_include_directories(fuzz_emulatorscenario PRIVATE ${PROJECT_SOURCE_DIR}/emulator)
