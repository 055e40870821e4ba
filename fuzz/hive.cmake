# The hive's .reg text parser and writer.
include(${PROJECT_SOURCE_DIR}/src/platform/registry.cmake)
add_executable(fuzz_hive ${CMAKE_CURRENT_LIST_DIR}/hive.cpp ${KORVEX_REGTEXT_SOURCES})
target_include_directories(fuzz_hive PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_hive PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_options(fuzz_hive PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_libraries(fuzz_hive PRIVATE korvex_compile_options)
