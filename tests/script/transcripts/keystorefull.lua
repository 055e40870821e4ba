-- A record fills the user area 0x10 to 0x2F to its last byte, so the chain has no
-- end marker inside the area; just past it lies what looks like a record of key 9.
-- Deleting the record writes nothing outside the area and moves nothing in.
local here = debug.getinfo(1, "S").source:match("^@(.*/)") or "./"
local filled = dofile(here .. "filled.lua")

print("find", LegacyEE.FindKey(1), LegacyEE.FindKey(9), LegacyEE.FindKey(255))
print("no room", LegacyEE.CreateKey(2, {1}, 1))
print("delete 1", LegacyEE.DeleteKey(1))
print("find", LegacyEE.FindKey(1), LegacyEE.FindKey(9), LegacyEE.FindKey(255))
print("past the area", LegacyEE.ReadEEPROM(0x30), LegacyEE.ReadEEPROM(0x31))
-- The end marker takes the area's last byte, so 28 bytes fill it.
print("29 bytes", LegacyEE.CreateKey(3, filled(29, 3), 29))
print("28 bytes", LegacyEE.CreateKey(3, filled(28, 3), 28))
print("end marker", LegacyEE.FindKey(255))
