# The branding library reader.
add_executable(fuzz_branding
  ${CMAKE_CURRENT_LIST_DIR}/branding.cpp
  ${PROJECT_SOURCE_DIR}/src/panel/brandingresources.cpp
  ${PROJECT_SOURCE_DIR}/src/panel/peresourcereader.cpp
  ${PROJECT_SOURCE_DIR}/src/panel/dibdecoder.cpp)
target_include_directories(fuzz_branding PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(fuzz_branding PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_options(fuzz_branding PRIVATE ${KORVEX_FUZZ_FLAGS})
target_link_libraries(fuzz_branding PRIVATE Qt6::Gui korvex_compile_options)
