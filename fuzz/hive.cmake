# The hive's .reg text parser and writer.
include(${PROJECT_SOURCE_DIR}/src/platform/hive/registry.cmake)
korvex_add_fuzzer(hive SOURCES ${KORVEX_REGTEXT_SOURCES})
