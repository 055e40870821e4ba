# gandrel on a real USB bus: a KORVEX controller made as a USB gadget on dummy_hcd is
# listed with its IDs, removed (the kernel deauthorises it and its hidraw node goes)
# and found again by a rescan; a user who is not root cannot remove it.
source tests/kernel/lib.sh
set -euo pipefail
gandrel=$KORVEX_BUILD_DIR/src/devmgmt/gandrel
export KORVEX_RUNTIME_DIR=$TMPDIR/run KORVEX_REGISTRY=$TMPDIR/registry.reg
mkdir -p "$KORVEX_RUNTIME_DIR"

device=$(lane_usb_gadget korvex 0x2B6F 0x0001 "KORVEX USB Touch Controller")
port=$(basename "$device")
hidraw_of() { ls "$device"/*/*/hidraw 2>/dev/null; }

listing=$("$gandrel" hwids '*VID_2B6F*')
echo "$listing"
for id in "USB\\VID_2B6F&PID_0001\\$port" 'USB\VID_2B6F&PID_0001&REV_0100' \
  'USB\Class_03&SubClass_00&Prot_00' 'HID\VID_2B6F&PID_0001&REV_0100' HID_DEVICE; do
  grep -qF "$id" <<<"$listing" || lane_fail "hwids does not show $id"
done
"$gandrel" find '=USB' '*PID_0001*' | grep -qF "USB\\VID_2B6F&PID_0001\\$port" ||
  lane_fail "find =USB does not list the controller"
"$gandrel" status "@USB\\VID_2B6F&PID_0001\\$port" | grep -qi "running" ||
  lane_fail "status does not say the driver is running"

code=0
setpriv --reuid=65534 --regid=65534 --clear-groups "$gandrel" remove 'USB\VID_2B6F&PID_0001' \
  >"$TMPDIR/out" 2>&1 || code=$?
[ $code -eq 2 ] || lane_fail "a user's removal exited with $code, not 2: $(cat "$TMPDIR/out")"
grep -q "needs root" "$TMPDIR/out" || lane_fail "a user's removal did not say it needs root"
[ "$(cat "$device/authorized")" = 1 ] || lane_fail "a user's removal deauthorised the device"

"$gandrel" remove 'USB\VID_2B6F&PID_0001' || lane_fail "remove failed"
[ "$(cat "$device/authorized")" = 0 ] || lane_fail "remove left the device authorised"
lane_wait_for 10 bash -c "! ls $device/*/*/hidraw >/dev/null 2>&1"

"$gandrel" rescan || lane_fail "rescan failed"
[ "$(cat "$device/authorized")" = 1 ] || lane_fail "rescan did not authorise the device again"
lane_wait_for 10 hidraw_of
node=/dev/$(basename "$(hidraw_of)")
lane_wait_for 5 test -c "$node"
