# The command line: configured-line splitting, option scanning and handling.
korvex_add_fuzzer(commandline
  SOURCES ${PROJECT_SOURCE_DIR}/src/app/configuredcommandline.cpp
          ${PROJECT_SOURCE_DIR}/src/app/optionparser.cpp
          ${PROJECT_SOURCE_DIR}/src/app/optionhandling.cpp
          ${PROJECT_SOURCE_DIR}/src/app/decimalvalue.cpp
  LIBRARIES Qt6::Core)
