# Headers that most files parse, compiled once: the Qt and standard headers the
# libraries and programs share, and GoogleTest besides for the GoogleTest programs.
# Parsing them was close to half of each file's compile time. A target that reuses
# one of these hosts must be compiled with the host's flags; -Winvalid-pch, which
# CMake adds, and -Werror turn any mismatch into an error rather than a slow build.
set(korvex_shared_headers
  <QByteArray> <QJsonArray> <QJsonDocument> <QJsonObject> <QString> <algorithm> <array>
  <chrono> <cstdint> <functional> <map> <memory> <optional> <string> <vector>)

add_library(korvex_precompiled OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
target_link_libraries(korvex_precompiled PRIVATE Qt6::Core korvex_compile_options)
target_precompile_headers(korvex_precompiled PRIVATE ${korvex_shared_headers})

add_library(korvex_test_precompiled OBJECT ${CMAKE_CURRENT_LIST_DIR}/precompiled.cpp)
target_link_libraries(korvex_test_precompiled PRIVATE Qt6::Core GTest::gtest
                      korvex_compile_options)
target_precompile_headers(korvex_test_precompiled PRIVATE
  <gtest/gtest.h> ${korvex_shared_headers} <filesystem> <fstream> <sstream> <thread>)

# Every library and program of the given folders reuses korvex_precompiled; they must
# all see Qt Core.
function(korvex_reuse_precompiled_headers)
  foreach(directory ${ARGN})
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
        target_precompile_headers(${target} REUSE_FROM korvex_precompiled)
      endif()
    endforeach()
  endforeach()
endfunction()
