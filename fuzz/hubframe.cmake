# The HID hub client's reply parsing.
korvex_add_fuzzer(hubframe
  SOURCES ${PROJECT_SOURCE_DIR}/src/platform/hidhubreply.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/wire.cpp
  LIBRARIES Qt6::Core)
