#!/usr/bin/env bash
# gandrel on the real sysfs lists the controllers the kernel made through /dev/uhid,
# each a HID device with no USB device above it, with the IDs Windows would give
# them, and says why it cannot remove them.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail
gandrel=$KORVEX_BUILD_DIR/src/devmgmt/gandrel

uhid_world "$repo/emulator/scenarios/demo.json"
lane_wait_for 10 hidraw_count_is 0001 2
# Only the kernel's devices: the emulator's own device nodes stay out of the listing.
export KORVEX_RUNTIME_DIR=$TMPDIR/no-emulator
mkdir -p "$KORVEX_RUNTIME_DIR"

listing=$("$gandrel" hwids '*VID_2B6F*')
echo "$listing"
for folder in /sys/bus/hid/devices/0003:2B6F:0001.*; do
  name=$(basename "$folder")
  grep -qF "HID\\VID_2B6F&PID_0001\\$name" <<<"$listing" || lane_fail "hwids does not list $name"
done
[ "$(grep -c '^        HID\\VID_2B6F&PID_0001&REV_0100$' <<<"$listing")" -eq 2 ] ||
  lane_fail "the two controllers do not both show their version as a hardware ID"
grep -q "2 matching device(s) found." <<<"$listing" || lane_fail "not two devices"
"$gandrel" status '=HIDClass' '*PID_0001*' | grep -q "Driver is running (hid-multitouch)." ||
  lane_fail "status does not show the multitouch driver"

code=0
"$gandrel" remove 'HID\VID_2B6F&PID_0001' >"$TMPDIR/out" 2>"$TMPDIR/err" || code=$?
[ $code -eq 2 ] || lane_fail "a removal that cannot be done exited with $code"
grep -q "has no USB device above it" "$TMPDIR/err" || lane_fail "the removal did not say why: $(cat "$TMPDIR/err")"
hidraw_count_is 0001 2 || lane_fail "a controller went away"
