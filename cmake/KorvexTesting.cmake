# The tests compare the suite's English texts, so they run in the C locale whatever the
# language of the shell that starts ctest: LANG is set first in each test's environment (a test
# that wants another language sets it again in its ENVIRONMENT), and the variables that would
# win over LANG are removed.
set(KORVEX_TEST_LOCALE_OVERRIDES "LC_ALL=unset:" "LC_MESSAGES=unset:" "LANGUAGE=unset:")

# korvex_add_test(NAME name SOURCES ... LIBRARIES ... LABELS ... [QT] [ENVIRONMENT ...])
# Builds one test program and registers it with ctest. GoogleTest programs use
# gtest_main unless QT is given (Qt Test programs bring their own main).
function(korvex_add_test)
  cmake_parse_arguments(TEST "QT" "NAME;TIMEOUT" "SOURCES;LIBRARIES;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${TEST_NAME} ${TEST_SOURCES})
  target_link_libraries(${TEST_NAME} PRIVATE ${TEST_LIBRARIES} korvex_compile_options)
  if(TEST_QT)
    target_link_libraries(${TEST_NAME} PRIVATE Qt6::Test)
  else()
    target_link_libraries(${TEST_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
    if(KORVEX_PRECOMPILE_HEADERS)
      # The shared headers include Qt Core's, and a program must be compiled with the
      # flags they were built with, also when what it tests links no Qt.
      target_precompile_headers(${TEST_NAME} REUSE_FROM korvex_test_precompiled)
      target_link_libraries(${TEST_NAME} PRIVATE Qt6::Core)
    endif()
  endif()
  add_test(NAME ${TEST_NAME} COMMAND ${TEST_NAME})
  # Each test program has its own single-instance lock, so test programs that run at the
  # same time (and a velmora of the user's) do not take each other for another instance.
  set(environment "LANG=C.UTF-8" "QT_QPA_PLATFORM=offscreen" "KORVEX_EMU=$<TARGET_FILE:korvex-emu>"
                  "KORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                  "KORVEX_INSTANCE_LOCK=${CMAKE_CURRENT_BINARY_DIR}/${TEST_NAME}.instance.lock"
                  ${TEST_ENVIRONMENT})
  if(NOT TEST_TIMEOUT)
    set(TEST_TIMEOUT 120)
  endif()
  set_tests_properties(${TEST_NAME} PROPERTIES LABELS "${TEST_LABELS}"
                       ENVIRONMENT_MODIFICATION "${KORVEX_TEST_LOCALE_OVERRIDES}"
                       ENVIRONMENT "${environment}" TIMEOUT ${TEST_TIMEOUT})
endfunction()
