# The texts the HID-path lookup cuts apart: HID paths and `Driver` values.
korvex_add_fuzzer(hidpathtext SOURCES ${PROJECT_SOURCE_DIR}/src/link/hidpathtext.cpp)
