# The HID hub client's reply parsing.
add_executable(fuzz_hubframe
  ${CMAKE_CURRENT_LIST_DIR}/hubframe.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/hidhubreply.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/wire.cpp)
target_include_directories(fuzz_hubframe PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_hubframe PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_options(fuzz_hubframe PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_libraries(fuzz_hubframe PRIVATE Qt6::Core korvex_compile_options)
