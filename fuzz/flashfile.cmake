# The flash-file reader, in both layouts.
korvex_add_fuzzer(flashfile
  SOURCES ${PROJECT_SOURCE_DIR}/src/script/flashfile.cpp)
