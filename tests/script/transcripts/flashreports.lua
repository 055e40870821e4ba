-- A firmware update through boot-loader reports: enter the boot loader, send the
-- file; the boot loader refuses its second block, so the flash stops there and the
-- controller stays in its boot loader. Sent again, every block is taken; then leave,
-- re-enumerate and find the controller running the new version.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"

print("version before", Legacy.SendCharUSB(0x76))
print("enter", Flash.EnterFlash(1))
print("boot loader", Flash.FindDevice())
print("refused", Flash.FlashFile(here .. "flashreports.txt"))
print("boot loader", Flash.FindDevice())
print("flash", Flash.FlashFile(here .. "flashreports.txt"))
print("missing file", Flash.FlashFile(here .. "no-such-file.txt"))
local reply = Flash.SendCommand({0x55, 0x02, 0xEF, 0x00}, 4)
print("leave", reply[1], reply[2], reply[3])
print("boot loader", Flash.FindDevice())
Flash.ReEnumerateKORVEX()
print("controllers", Legacy.OpenUSB())
config.SetUSBDeviceIndex(0)
print("version after", Legacy.SendCharUSB(0x76))
