-- The Driver table over the device model, on the first controller and then on
-- one tied to no display.
print("ready", Driver.IsDriverReady())
print("displays", Driver.GetNumberOfDisplays())
print("names", Driver.GetDisplayStringAtIndex(0), Driver.GetDisplayStringAtIndex(2),
      Driver.GetDisplayStringAtIndex("x"))
print("path", Driver.GetControllerRegistryPath())
print("display of 0", Driver.GetDisplayIndex())
print("mode 3", Driver.SetTouchMode(3), Driver.GetTouchMode())
print("mode 2", Driver.SetTouchMode(2), Driver.GetTouchMode())
print("mode text", Driver.SetTouchMode("x"))
print("beep 2", Driver.EnableBeep(2), Driver.GetBeepState())
print("beep 5", Driver.EnableBeep(5), Driver.GetBeepState())
print("no beep", Driver.DisableBeep(), Driver.GetBeepState())
config.SetUSBDeviceIndex(1)
print("display of 1", Driver.GetDisplayIndex())
print("tie to -1", Driver.SetControllerToDisplayIndex(-1))
print("tie to 1", Driver.SetControllerToDisplayIndex(1), Driver.GetDisplayIndex())
print("tie text", Driver.SetControllerToDisplayIndex("x"))
