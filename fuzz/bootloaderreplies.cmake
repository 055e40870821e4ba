# The link's reading of the boot loader's input reports.
include(${CMAKE_CURRENT_LIST_DIR}/support/linksources.cmake)
korvex_add_fuzzer(bootloaderreplies SOURCES ${KORVEX_FUZZ_LINK_SOURCES})
