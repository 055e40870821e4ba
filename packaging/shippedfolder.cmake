# Run by cpack after the packages are built: the folder the suite ships as, with
# the launcher `setup` beside the cabinet korvex.cab, whose setup-amd64.exe installs
# the suite's package.
include(${CPACK_KORVEX_LOCATIONS})

set(suite_package "")
foreach(package ${CPACK_PACKAGE_FILES})
  get_filename_component(package_name ${package} NAME)
  if(package_name MATCHES "^${CPACK_DEBIAN_SUITE_PACKAGE_NAME}_.*\\.deb$")
    set(suite_package ${package})
  endif()
endforeach()
if(NOT suite_package)
  message(STATUS "No package of the suite was built; no shipped folder")
  return()
endif()
get_filename_component(KORVEX_PACKAGE_FILE ${suite_package} NAME)

set(shipped ${CPACK_PACKAGE_DIRECTORY}/korvex-setup)
set(staging ${CPACK_PACKAGE_DIRECTORY}/korvex-setup-staging)
file(REMOVE_RECURSE ${shipped} ${staging})
file(MAKE_DIRECTORY ${shipped} ${staging})

configure_file(${CPACK_KORVEX_PACKAGING_DIR}/setup-amd64.exe.in ${staging}/header @ONLY)
execute_process(COMMAND cat ${staging}/header ${suite_package}
                OUTPUT_FILE ${staging}/setup-amd64.exe COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gcab --create --zip ${shipped}/korvex.cab setup-amd64.exe
                WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${KORVEX_SETUP_PROGRAM} DESTINATION ${shipped})
file(REMOVE_RECURSE ${staging})
message(STATUS "Shipped folder: ${shipped} (setup, korvex.cab)")
