# The registry hive: the .reg text format (also built into the hive fuzzer) and
# the hive file with its keys.
set(KORVEX_REGTEXT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/regtextdocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regtextparser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regtextwriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registryvalue.cpp)
set(KORVEX_REGISTRY_SOURCES ${KORVEX_REGTEXT_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/regtextfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../system/regularfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/staletemporaries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registryhive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registryoperation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registrykey.cpp)
# Every process parses the whole hive again after any other one wrote it, and
# programs store thousands of values in it: unoptimized sanitizer builds would
# spend seconds per test on that alone. Headers precompiled without optimization
# do not fit them.
set_source_files_properties(${KORVEX_REGISTRY_SOURCES} PROPERTIES
  COMPILE_OPTIONS "$<$<CONFIG:Debug>:-O1>" SKIP_PRECOMPILE_HEADERS ON)
