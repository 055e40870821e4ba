# The settings pages of the control panel: touch settings, click settings, edge acceleration
# and tools, with their forms and companion widgets.
target_sources(korvex_panel PRIVATE
  touchsettings.cpp touchsettings.ui
  clicksettingstab.cpp clicksettingstab.ui
  clicksettingsimagewidget.cpp
  clickareaboxwidget.cpp
  edgeaccelerationtab.cpp edgeaccelerationtab.ui
  edgeaccelerationwidget.cpp
  edgeaccerationtestdialog.cpp
  testscreenrectangle.cpp
)
# Until the panel library itself is a Qt Widgets library with its forms compiled.
set_target_properties(korvex_panel PROPERTIES AUTOUIC ON AUTOMOC ON)
target_link_libraries(korvex_panel PUBLIC Qt6::Widgets korvex_model)
