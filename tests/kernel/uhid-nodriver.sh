#!/usr/bin/env bash
# Kernel HID devices without any driver (--uhid --no-driver, the serial driver absent
# too, no installed configuration): the emulator serves no USBQmr, and a script reaches
# the controllers as plain HID devices. hidapi lists each hidraw device once per top-level collection; the
# suite counts and picks devices, so it sees two controllers, not one entry per
# collection, and each position names one controller.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

cat >"$TMPDIR/scenario.json" <<'JSON'
{"drivers": {"serial": false},
 "controllers": [
   {"kind": "usb", "id": 1, "firmware": {"identification": "0x01"}},
   {"kind": "usb", "id": 2, "firmware": {"identification": "0x87"}}]}
JSON
uhid_world "$TMPDIR/scenario.json" --no-driver
lane_wait_for 10 hidraw_count_is 0001 2
[ ! -e "$KORVEX_RUNTIME_DIR/USBQmr" ] || lane_fail "--no-driver left USBQmr"
# Without the installed configuration the suite takes the drivers as absent.
rm "$KORVEX_PROGRAM_FILES/korvex/default.qwc"

cat >"$work/identify.lua" <<'LUA'
print("devices", Legacy.OpenUSB(), config.GetNumUSBDevices())
for index = 0, config.GetNumUSBDevices() - 1 do
  config.SetUSBDeviceIndex(index)
  print(string.format("device %d identification 0x%02X", index, Legacy.SendCharUSB(0x56)))
end
LUA
"$KORVEX_BUILD_DIR/tools/korvex-script/korvex-script" "$work/identify.lua" >"$work/identify.out" 2>&1 ||
  lane_fail "the script ended with $?: $(tail -5 "$work/identify.out")"
out=$(cat "$work/identify.out")
grep -Pq '^devices\t2\t2$' <<<"$out" || lane_fail "not two devices: $out"
[ "$(grep -o 'identification 0x..' <<<"$out" | sort | tr '\n' ' ')" = "identification 0x01 identification 0x87 " ] ||
  lane_fail "each position did not name one controller: $out"
requests_with '.channel == "usb"' | grep -q . && lane_fail "a USB driver answered"
requests_with '.channel == "uhid" and .request == "byte" and .code == 86' | grep -q . ||
  lane_fail "the bytes did not come through the kernel"
