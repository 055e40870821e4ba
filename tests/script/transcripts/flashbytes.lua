-- A firmware update byte by byte: a pair the boot loader refuses, one it takes,
-- the exit; then a file for another version is turned away.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"

print("flash", Legacy.FlashFile(here .. "flashbytes.txt"))
print("version after", Legacy.SendCharUSB(0x76))
print("mismatch", Legacy.FlashFile(here .. "flashbytes-mismatch.txt"))
print("missing file", Legacy.FlashFile(here .. "no-such-file.txt"))
