# The branding library reader.
korvex_add_fuzzer(branding
  SOURCES ${PROJECT_SOURCE_DIR}/src/panel/brandingresources.cpp
          ${PROJECT_SOURCE_DIR}/src/peresources/peresourcereader.cpp
          ${PROJECT_SOURCE_DIR}/src/peresources/dibdecoder.cpp
          ${PROJECT_SOURCE_DIR}/src/platform/system/regularfile.cpp
  LIBRARIES Qt6::Gui)
