# The link's reading of the serial driver's tunnel reports and command-byte replies.
include(${CMAKE_CURRENT_LIST_DIR}/support/linksources.cmake)
korvex_add_fuzzer(tunnelreports SOURCES ${KORVEX_FUZZ_LINK_SOURCES})
