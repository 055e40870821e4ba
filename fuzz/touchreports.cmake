# The device model's reading of touch reports and of the driver's linearization table.
include(${CMAKE_CURRENT_LIST_DIR}/support/linksources.cmake)
file(GLOB fuzz_model_sources ${PROJECT_SOURCE_DIR}/src/model/*.cpp
     ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
korvex_add_fuzzer(touchreports SOURCES ${fuzz_model_sources} ${KORVEX_FUZZ_LINK_SOURCES})
