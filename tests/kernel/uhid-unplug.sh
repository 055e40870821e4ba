#!/usr/bin/env bash
# A controller whose kernel device goes away while a script has it open: the next
# byte fails at once with the no-reply byte instead of hanging or answering for the
# device that is gone, and once the controller is back and chosen again the script
# talks to it through its new device.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

cat >"$TMPDIR/scenario.json" <<'JSON'
{"drivers": {"usb": false, "serial": false},
 "controllers": [{"kind": "usb", "id": 1, "firmware": {"identification": "0x87"}}]}
JSON
uhid_world "$TMPDIR/scenario.json"
lane_wait_for 10 hidraw_count_is 0001 1
rm "$KORVEX_PROGRAM_FILES/korvex/default.qwc"  # no drivers: devices by position

# The kernel takes a device away, and makes one, a little after the emulator asks.
cat >"$work/unplug.lua" <<LUA
local function emu(verb, count)
  os.execute("$emulator " .. verb .. " --controller 0")
  os.execute("for i in \$(seq 100); do [ \$(ls /sys/class/hidraw | wc -l) -eq " .. count .. " ] && break; sleep 0.1; done")
end
Legacy.OpenUSB()
config.SetUSBDeviceIndex(0)
print(string.format("before 0x%02X", Legacy.SendCharUSB(0x56)))
emu("unplug", 0)
print(string.format("gone 0x%02X", Legacy.SendCharUSB(0x56)))
emu("plug", 1)
Legacy.OpenUSB()
config.SetUSBDeviceIndex(0)
print(string.format("back 0x%02X", Legacy.SendCharUSB(0x56)))
LUA
timeout 60 "$KORVEX_BUILD_DIR/tools/korvex-script/korvex-script" "$work/unplug.lua" >"$work/unplug.out" 2>&1 ||
  lane_fail "the script ended with $?: $(tail -5 "$work/unplug.out")"
out=$(grep -E '^(before|gone|back) ' "$work/unplug.out" | tr '\n' ' ')
[ "$out" = "before 0x87 gone 0xCC back 0x87 " ] || lane_fail "unexpected answers: $out $(tail -3 "$work/unplug.out")"
