# The firmware flash procedures and the flash-file reader. They talk to the
# controller through FlashTransport only, so they need nothing of the link.
add_library(korvex_flash STATIC
  ${CMAKE_CURRENT_LIST_DIR}/flashfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flashfileload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flashoutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flashreportprocedure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flashbyteprocedure.cpp
)
target_include_directories(korvex_flash PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(korvex_flash PUBLIC Qt6::Core korvex_platform_base PRIVATE korvex_compile_options)
