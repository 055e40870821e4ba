-- A user area that ends at the last address, 0xF0 to 0xFF: an end marker behind a
-- record that filled it would wrap to address 0, so the record is refused; 255 (and
-- -1, 255 as a byte) is the end marker and no key.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local filled = dofile(here .. "filled.lua")

print("area", LegacyEE.UserEEStart(), LegacyEE.UserEEEnd())
print("13 bytes", LegacyEE.CreateKey(1, filled(13, 1), 13))
print("12 bytes", LegacyEE.CreateKey(1, filled(12, 1), 12))
print("no room", LegacyEE.CreateKey(2, {2}, 1))
print("key 255", LegacyEE.CreateKey(255, {2}, 1))
print("key -1", LegacyEE.CreateKey(-1, {2}, 1))
print("delete 255", LegacyEE.DeleteKey(255))
print("find", LegacyEE.FindKey(1), LegacyEE.FindKey(255))
print("delete 1", LegacyEE.DeleteKey(1))
print("find", LegacyEE.FindKey(1), LegacyEE.FindKey(255))
print("address 0", LegacyEE.ReadEEPROM(0))
