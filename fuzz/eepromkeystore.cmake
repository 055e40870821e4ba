korvex_add_fuzzer(eepromkeystore
  SOURCES ${PROJECT_SOURCE_DIR}/src/script/eepromkeystore.cpp)
