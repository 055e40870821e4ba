# The HID hub client's reply parsing.
korvex_add_fuzzer(hubframe
  SOURCES ${PROJECT_SOURCE_DIR}/src/platform/hid/hidhubreply.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/system/wire.cpp
  LIBRARIES Qt6::Core)
