# The configuration loader, built with the fuzzer's instrumentation.
file(GLOB fuzz_config_sources ${PROJECT_SOURCE_DIR}/src/config/*.cpp)
list(FILTER fuzz_config_sources EXCLUDE REGEX "programfilespath\\.cpp$")
add_executable(fuzz_config ${CMAKE_CURRENT_LIST_DIR}/config.cpp ${fuzz_config_sources})
target_include_directories(fuzz_config PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_config PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_options(fuzz_config PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_libraries(fuzz_config PRIVATE korvex_compile_options)
