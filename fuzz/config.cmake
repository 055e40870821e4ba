# The configuration loader.
file(GLOB fuzz_config_sources ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
list(FILTER fuzz_config_sources EXCLUDE REGEX "programfilespath\\.cpp$")
korvex_add_fuzzer(config SOURCES ${fuzz_config_sources}
  ${PROJECT_SOURCE_DIR}/src/platform/system/regularfile.cpp)
