# The link's reading of the USB driver's answers (controller count, list, selection).
include(${CMAKE_CURRENT_LIST_DIR}/support/linksources.cmake)
korvex_add_fuzzer(usbanswers SOURCES ${KORVEX_FUZZ_LINK_SOURCES})
