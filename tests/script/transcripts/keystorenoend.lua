-- A user area without an end marker: the walk stops at the area's end.
print("find 9", LegacyEE.FindKey(9))
print("end marker", LegacyEE.FindKey(255))
print("create", LegacyEE.CreateKey(9, {1}, 1))
print("read", LegacyEE.ReadKey(9))
