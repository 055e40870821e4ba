# The emulator's scenario parser.
korvex_add_fuzzer(emulatorscenario
  SOURCES ${PROJECT_SOURCE_DIR}/emulator/scenario.cpp
          ${PROJECT_SOURCE_DIR}/emulator/hex.cpp
          ${PROJECT_SOURCE_DIR}/emulator/controllersetup.cpp
  LIBRARIES Qt6::Core)
target_include_directories(fuzz_emulatorscenario PRIVATE ${PROJECT_SOURCE_DIR}/emulator)
