# korvex-qwc's text format, built into a configuration file in memory and read back.
file(GLOB fuzz_qwctext_config_sources ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
list(FILTER fuzz_qwctext_config_sources EXCLUDE REGEX "programfilespath\\.cpp$")
korvex_add_fuzzer(qwctext
  SOURCES ${PROJECT_SOURCE_DIR}/tools/korvex-qwc/qwctext.cpp
          ${PROJECT_SOURCE_DIR}/tools/korvex-qwc/textbuild.cpp
          ${PROJECT_SOURCE_DIR}/tools/korvex-qwc/treedump.cpp
          ${fuzz_qwctext_config_sources}
          ${PROJECT_SOURCE_DIR}/src/platform/system/regularfile.cpp)
target_include_directories(fuzz_qwctext PRIVATE ${PROJECT_SOURCE_DIR}/tools/korvex-qwc)
