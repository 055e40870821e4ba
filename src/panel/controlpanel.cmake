# The control panel's shell, first two pages, prompts and wait box. The settings pages have
# their own list in settingspages.cmake.
target_sources(korvex_panel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calibration.ui
  ${CMAKE_CURRENT_LIST_DIR}/calibrationoptionwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calibrationpreviewwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calibrationtab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/communicationdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modifiedfrequency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modifiedfrequency.ui
  ${CMAKE_CURRENT_LIST_DIR}/multiplecontrollerdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panelkeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenselection.ui
  ${CMAKE_CURRENT_LIST_DIR}/screenselectiontab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenselectionwidget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selectcontroller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/selectcontroller.ui
  ${CMAKE_CURRENT_LIST_DIR}/tabdialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tabdialogpages.cpp
)
