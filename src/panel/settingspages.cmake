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
  toolstab.cpp toolstab.ui
  drawingtestwidget.cpp
  testscreenrectangle.cpp
)
