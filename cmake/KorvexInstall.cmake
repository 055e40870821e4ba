# The installation on Linux and its Debian package.
#
#   cmake --install build/release                          the suite
#   cmake --install build/release --component emulator     korvex-emu and its scenarios
#   (cd build/release && cpack -G DEB)                     packages/korvex_*.deb,
#       packages/korvex-emulator_*.deb and the shipped folder packages/korvex-setup/
#
# Every destination is absolute, so the install prefix plays no part: the programs
# look for the suite folder as "korvex" in Program Files, which is /opt unless
# KORVEX_PROGRAM_FILES says otherwise. DESTDIR works as usual.

set(KORVEX_SUITE_DIR /opt/korvex CACHE PATH "The suite folder")
set(KORVEX_UDEV_RULES_DIR /lib/udev/rules.d CACHE PATH "Where udev reads the suite's rules")
set(KORVEX_SYSTEMD_UNIT_DIR /lib/systemd/system CACHE PATH "Where systemd reads the suite's unit")
set(KORVEX_DESKTOP_DIR /usr/share/applications CACHE PATH "Where desktops find the suite's entry")
set(KORVEX_DATA_DIR /var/lib/korvex)
set(KORVEX_COINSTALLER_UNIT korvex-coinstaller)
set(KORVEX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME suite)

# The suite folder: the programs, the start-up script and the co-installer.
install(TARGETS velmora dunmark-host gandrel korvex-script korvexd
        RUNTIME DESTINATION ${KORVEX_SUITE_DIR} COMPONENT suite)
install(TARGETS dunmark LIBRARY DESTINATION ${KORVEX_SUITE_DIR} COMPONENT suite)
install(FILES ${PROJECT_SOURCE_DIR}/src/script/lua/default.lua DESTINATION ${KORVEX_SUITE_DIR}
        COMPONENT suite)
# The shipped configuration file, built from its text with the project's own tool.
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/default.qwc
  COMMAND korvex-qwc build ${KORVEX_PACKAGING_DIR}/default.qwc.txt
          ${CMAKE_CURRENT_BINARY_DIR}/default.qwc
  DEPENDS korvex-qwc ${KORVEX_PACKAGING_DIR}/default.qwc.txt
  COMMENT "Building the shipped default.qwc")
add_custom_target(korvex_shipped_configuration ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/default.qwc)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/default.qwc DESTINATION ${KORVEX_SUITE_DIR}
        COMPONENT suite)

# The data folder that holds the hive (the package's postinst gives it to the
# group korvex).
install(DIRECTORY DESTINATION ${KORVEX_DATA_DIR} COMPONENT suite)

# What Debian wants of every package: the copyright, the changelog (compressed, the
# same bytes every build) and the reasons for the checks the suite overrides.
set(KORVEX_PACKAGE_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${KORVEX_PACKAGE_CHANGELOG}
  COMMAND gzip -9n -c ${KORVEX_PACKAGING_DIR}/changelog > ${KORVEX_PACKAGE_CHANGELOG}
  DEPENDS ${KORVEX_PACKAGING_DIR}/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(korvex_package_changelog ALL DEPENDS ${KORVEX_PACKAGE_CHANGELOG})
foreach(pair IN ITEMS "suite:korvex" "emulator:korvex-emulator")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  if(component STREQUAL "emulator")
    set(optional EXCLUDE_FROM_ALL)
  else()
    set(optional "")
  endif()
  install(FILES ${KORVEX_PACKAGING_DIR}/copyright ${KORVEX_PACKAGE_CHANGELOG}
          DESTINATION /usr/share/doc/${package} COMPONENT ${component} ${optional})
  install(FILES ${KORVEX_PACKAGING_DIR}/lintian-overrides DESTINATION /usr/share/lintian/overrides
          RENAME ${package} COMPONENT ${component} ${optional})
endforeach()

# udev: controllers' HID interfaces for the logged-in user, and the co-installer
# when a controller is added, through a systemd unit.
configure_file(${KORVEX_PACKAGING_DIR}/90-korvex-coinstaller.rules.in
               ${CMAKE_BINARY_DIR}/packaging/90-korvex-coinstaller.rules @ONLY)
configure_file(${KORVEX_PACKAGING_DIR}/korvex-coinstaller@.service.in
               ${CMAKE_BINARY_DIR}/packaging/${KORVEX_COINSTALLER_UNIT}@.service @ONLY)
configure_file(${KORVEX_PACKAGING_DIR}/korvexd.service.in
               ${CMAKE_BINARY_DIR}/packaging/korvexd.service @ONLY)
configure_file(${KORVEX_PACKAGING_DIR}/korvex-velmora.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/korvex-velmora.desktop @ONLY)
install(FILES ${KORVEX_PACKAGING_DIR}/70-korvex-hidraw.rules
              ${KORVEX_PACKAGING_DIR}/71-korvex-driver.rules
              ${CMAKE_BINARY_DIR}/packaging/90-korvex-coinstaller.rules
        DESTINATION ${KORVEX_UDEV_RULES_DIR} COMPONENT suite)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${KORVEX_COINSTALLER_UNIT}@.service
              ${CMAKE_BINARY_DIR}/packaging/korvexd.service
        DESTINATION ${KORVEX_SYSTEMD_UNIT_DIR} COMPONENT suite)
install(FILES ${CMAKE_BINARY_DIR}/packaging/korvex-velmora.desktop
        DESTINATION ${KORVEX_DESKTOP_DIR} COMPONENT suite)

# The emulator, for machines without controllers; only when asked for.
install(TARGETS korvex-emu RUNTIME DESTINATION ${KORVEX_SUITE_DIR} COMPONENT emulator EXCLUDE_FROM_ALL)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/emulator/scenarios/ DESTINATION ${KORVEX_SUITE_DIR}/scenarios
        COMPONENT emulator EXCLUDE_FROM_ALL FILES_MATCHING PATTERN "*.json")

# Debian packages: korvex (the suite) and korvex-emulator.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(KORVEX_PACKAGE_MAINTAINER "KORVEX suite developers <korvex-suite@example.org>"
    CACHE STRING "The packages' maintainer, name and mail address")
set(CPACK_PACKAGE_CONTACT "${KORVEX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
# Absolute destinations (udev, systemd, desktop, data) land in the package's root.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${KORVEX_SUITE_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL suite emulator)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_SUITE_PACKAGE_NAME korvex)
# Qt's translations give its own texts (the standard buttons) in the user's language; the
# suite's own translations are inside velmora.
set(CPACK_DEBIAN_SUITE_PACKAGE_RECOMMENDS "udev, systemd, qt6-translations-l10n")
set(CPACK_DEBIAN_SUITE_PACKAGE_CONTROL_EXTRA
    ${KORVEX_PACKAGING_DIR}/postinst ${KORVEX_PACKAGING_DIR}/prerm ${KORVEX_PACKAGING_DIR}/postrm)
# Each description's first line is the package's own synopsis.
set(CPACK_DEBIAN_SUITE_DESCRIPTION
    "touch-screen calibration and settings for KORVEX controllers\nCalibrates KORVEX touch screens against their displays, ties controllers to\nmonitors, sets how touches become pointer input and updates controller\nfirmware.")
set(CPACK_DEBIAN_EMULATOR_PACKAGE_NAME korvex-emulator)
# The emulator goes into the suite's folder and is removed with the suite.
set(CPACK_DEBIAN_EMULATOR_PACKAGE_DEPENDS "korvex (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_EMULATOR_DESCRIPTION
    "emulated drivers and controllers for the KORVEX suite\nPlays the KORVEX touch drivers, Plug and Play and the controllers' firmware\nfor machines without the hardware.")
set(CPACK_COMPONENT_SUITE_DESCRIPTION "${CPACK_DEBIAN_SUITE_DESCRIPTION}")
set(CPACK_COMPONENT_EMULATOR_DESCRIPTION "${CPACK_DEBIAN_EMULATOR_DESCRIPTION}")

# After the packages, the shipped folder: setup beside korvex.cab.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/packaging/locations.cmake
     CONTENT "set(KORVEX_SETUP_PROGRAM \"$<TARGET_FILE:setup>\")\n")
set(CPACK_KORVEX_LOCATIONS ${CMAKE_BINARY_DIR}/packaging/locations.cmake)
set(CPACK_KORVEX_PACKAGING_DIR ${KORVEX_PACKAGING_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${KORVEX_PACKAGING_DIR}/prunestaging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${KORVEX_PACKAGING_DIR}/shippedfolder.cmake)

include(CPack)
