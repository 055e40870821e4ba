# Every GoogleTest program reuses one precompiled header of the test frameworks, Qt and
# the standard library, which most of their compile time went to. GCC takes a
# precompiled header only where the compile flags and macros match, so each of them links
# the same Qt modules and test frameworks as the program that builds it. Qt Test defines
# each program's folders as macros, so its few programs compile without it.
set(korvex_test_precompiled_headers
  <gtest/gtest.h> <gmock/gmock.h>
  <QApplication> <QDir> <QFile> <QImage> <QJsonArray> <QJsonDocument> <QJsonObject>
  <QProcess> <QString> <QTemporaryDir> <QWidget>
  <algorithm> <chrono> <cstdint> <cstdlib> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <sstream> <string> <thread> <vector>)
set(korvex_test_common_libraries Qt6::Widgets GTest::gtest GTest::gmock GTest::gtest_main)

add_executable(korvex_test_precompiled ${PROJECT_SOURCE_DIR}/tests/support/precompiled.cpp)
target_link_libraries(korvex_test_precompiled
  PRIVATE ${korvex_test_common_libraries} korvex_compile_options)
target_precompile_headers(korvex_test_precompiled PRIVATE ${korvex_test_precompiled_headers})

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
    target_link_libraries(${TEST_NAME} PRIVATE ${korvex_test_common_libraries})
    target_precompile_headers(${TEST_NAME} REUSE_FROM korvex_test_precompiled)
  endif()
  add_test(NAME ${TEST_NAME} COMMAND ${TEST_NAME})
  set(environment "QT_QPA_PLATFORM=offscreen" "KORVEX_EMU=$<TARGET_FILE:korvex-emu>"
                  "KORVEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${TEST_ENVIRONMENT})
  if(NOT TEST_TIMEOUT)
    set(TEST_TIMEOUT 120)
  endif()
  set_tests_properties(${TEST_NAME} PROPERTIES LABELS "${TEST_LABELS}"
                       ENVIRONMENT "${environment}" TIMEOUT ${TEST_TIMEOUT})
endfunction()
