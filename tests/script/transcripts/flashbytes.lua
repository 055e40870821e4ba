-- A firmware update byte by byte: a file whose first pair the boot loader refuses
-- stops there, without leaving the boot loader; sent again without that pair the
-- firmware is taken and the boot loader left. Then a file for another version is
-- turned away.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"

print("refused", Legacy.FlashFile(here .. "flashbytes-refused.txt"))
print("version in the boot loader", Legacy.SendCharUSB(0x76))
print("flash", Legacy.FlashFile(here .. "flashbytes.txt"))
print("version after", Legacy.SendCharUSB(0x76))
print("mismatch", Legacy.FlashFile(here .. "flashbytes-mismatch.txt"))
print("missing file", Legacy.FlashFile(here .. "no-such-file.txt"))
