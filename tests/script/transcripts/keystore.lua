-- The key store in a fresh user area: create, rewrite in place, grow (moved to
-- the end of the chain), read back, delete the first of two.
local function show(label, data, count)
    local bytes = {}
    for index = 1, count do
        bytes[index] = string.format("%02X", data[index])
    end
    print(label, count, table.concat(bytes, " "))
end

print("area", LegacyEE.UserEEStart(), LegacyEE.UserEEEnd())
print("create 5", LegacyEE.CreateKey(5, {1, 2, 3}, 3))
print("create 6", LegacyEE.CreateKey(6, {9, 8}, 2))
print("rewrite 5", LegacyEE.CreateKey(5, {7, 7, 7}, 3))
print("find", LegacyEE.FindKey(5), LegacyEE.FindKey(6), LegacyEE.FindKey(255))
print("grow 5", LegacyEE.CreateKey(5, {4, 4, 4, 4}, 4))
print("find", LegacyEE.FindKey(5), LegacyEE.FindKey(6), LegacyEE.FindKey(255))
show("read 5", LegacyEE.ReadKey(5))
print("delete 6", LegacyEE.DeleteKey(6))
print("find", LegacyEE.FindKey(5), LegacyEE.FindKey(6), LegacyEE.FindKey(255))
print("too big", LegacyEE.CreateKey(7, {1}, 255))
print("no key", LegacyEE.CreateKey("x", {1}, 1))
