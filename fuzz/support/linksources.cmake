# The controller link and the platform pieces it needs, for targets that drive it over
# fuzzed answers (support/fuzzdevices.h).
include(${PROJECT_SOURCE_DIR}/src/platform/hive/registry.cmake)
file(GLOB fuzz_link_sources ${PROJECT_SOURCE_DIR}/src/link/*.cpp)
list(FILTER fuzz_link_sources EXCLUDE REGEX "scriptlink\\.cpp$")
set(KORVEX_FUZZ_LINK_SOURCES ${fuzz_link_sources} ${KORVEX_REGISTRY_SOURCES}
    ${PROJECT_SOURCE_DIR}/src/platform/system/paths.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/system/safefile.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/system/currentfolder.cpp)
