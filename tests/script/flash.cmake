# The firmware flash procedures, the flash-file reader and the flash-file tool.
korvex_add_test(NAME script_flash_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flashfile_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/flashprocedures_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/flashfilewriter_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/fakeflashtransport.cpp
  LIBRARIES korvex_flash korvex_flashfile_writer korvex_test_temporary_folder
  LABELS unit)

add_test(NAME script_flashfile_samples_test
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/flashfile-samples.sh $<TARGET_FILE:korvex-flashfile>
          ${PROJECT_SOURCE_DIR}/emulator/firmware)
set_tests_properties(script_flashfile_samples_test PROPERTIES LABELS unit)

korvex_add_test(NAME script_flashfaults_emulated_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/flashfaults_emulated_test.cpp
  LIBRARIES korvex_test_emulator korvex_test_link_flash korvex_flashfile_writer
            korvex_test_temporary_folder korvex_platform
  LABELS emulated)
