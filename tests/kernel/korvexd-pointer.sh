# korvexd's pointer from a controller the kernel made: after a calibration through
# korvexd, touches at known screen points come out of its uinput device within 2 px of
# where the emulator's own driver puts them with the same settings; a hold within the
# right-click area is a right click; a controller unplugged mid-touch lifts the button.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
record_pointer

# Calibrated and tied to DISPLAY1 through korvexd.
"$VELMORA" -q 4 -i 5 -d 1 >"$work/velmora.log" 2>&1 &
run=$!
await_calibration_screen 0
touch_targets 4 5
wait "$run" || lane_fail "velmora -q 4 failed: $(cat "$work/velmora.log")"

# Tied to the right half of a desktop of two such displays side by side (3840 x 1080).
[ "$(driver_request 0x222240 000800000080000000f80000001000000000000080430000)" = "0 " ] ||
  lane_fail "IOCTL_SET_DISPLAY_AREA refused"
[ "$(driver_request 0x222250 '')" = "0 " ] || lane_fail "IOCTL_SAVE_DISPLAY refused"

# The emulator's own driver with the same stored settings: a second world, with its
# driver, over a copy of the hive.
reference=$work/reference
mkdir -p "$reference"
cp "$KORVEX_REGISTRY" "$reference/registry.reg"
KORVEX_RUNTIME_DIR=$reference/run KORVEX_REGISTRY=$reference/registry.reg \
  "$EMU" run --scenario "$work/scenario.json" >"$reference/emulator.log" 2>&1 &
pids+=($!)
lane_wait_for 10 test -S "$reference/run/emu"
reference_pixel() { # X Y: where the emulator's driver puts the pointer, in pixels
  KORVEX_RUNTIME_DIR=$reference/run "$EMU" touch --controller 0 --screen "$1" "$2" --hold 50 >/dev/null
  KORVEX_RUNTIME_DIR=$reference/run "$EMU" state | python3 -c '
import json, sys
c = json.load(sys.stdin)["controllers"][0]
a, p = c["sent"]["display_area"], c["touch"]["pointer"]
assert a[0] and a[3], "no display area"
print(round((a[1] / 65536 + a[0] / 4096 * p["x"] / 4095) * 3840, 2),
      round((a[4] / 65536 + a[3] / 4096 * p["y"] / 4095) * 1080, 2))'
}

releases() { grep -c "BTN_LEFT 0" "$work/pointer.events" || true; }
released_after() { [ "$(releases)" -gt "$1" ]; }
last_axis() { grep " $1 " "$work/pointer.events" | tail -1 | awk '{print $4}'; }

for point in "960 540" "100 80" "1800 1000" "30 1050" "1500 200"; do
  read -r x y <<<"$point"
  before=$(releases)
  "$EMU" touch --controller 0 --screen "$x" "$y" --hold 100 >/dev/null
  lane_wait_for 5 released_after "$before"
  read -r want_x want_y <<<"$(reference_pixel "$x" "$y")"
  got_x=$(awk -v v="$(last_axis ABS_X)" 'BEGIN { printf "%.2f", v * 3840 / 65536 }')
  got_y=$(awk -v v="$(last_axis ABS_Y)" 'BEGIN { printf "%.2f", v * 1080 / 65536 }')
  awk -v a="$got_x" -v b="$want_x" -v c="$got_y" -v d="$want_y" \
    'BEGIN { exit !((a - b) ^ 2 <= 4 && (c - d) ^ 2 <= 4) }' ||
    lane_fail "touch at $x,$y: korvexd's pointer at $got_x,$got_y, the emulator's at $want_x,$want_y"
  echo "ok: touch at $x,$y lands at $got_x,$got_y (emulator's driver: $want_x,$want_y)"
done

# Right click by hold: 40 steps of 10 ms within a square of 667 / 2000 of 60 px (20 px).
[ "$(driver_request 0x222218 280000009b020000)" = "0 " ] || lane_fail "IOCTL_SET_RIGHT_CLICK refused"
lefts=$(grep -c "BTN_LEFT 1" "$work/pointer.events")
"$EMU" touch --controller 0 --screen 700 400 --hold 1200 >/dev/null
lane_wait_for 5 grep -q "BTN_RIGHT 0" "$work/pointer.events"
grep -q "BTN_RIGHT 1" "$work/pointer.events" || lane_fail "no right press"
[ "$(grep -c "BTN_LEFT 1" "$work/pointer.events")" = "$lefts" ] || lane_fail "the hold pressed the left button"
echo "ok: a hold is a right click"
[ "$(driver_request 0x222218 0000000000000000)" = "0 " ] || lane_fail "IOCTL_SET_RIGHT_CLICK refused"

# Unplugged mid-touch: the button goes up, the controller leaves the list.
presses() { grep -c "BTN_LEFT 1" "$work/pointer.events" || true; }
pressed_after() { [ "$(presses)" -gt "$1" ]; }
before=$(releases)
pressed=$(presses)
"$EMU" press --controller 0 --screen 800 600 >/dev/null
lane_wait_for 5 pressed_after "$pressed"
"$EMU" unplug --controller 0 >/dev/null
lane_wait_for 5 released_after "$before"
lane_wait_for 5 grep -q " is gone" "$work/korvexd.log"
[ "$(driver_request 0x2220C8 00000000)" = "0 00000000" ] || lane_fail "the unplugged controller is still listed"
"$EMU" plug --controller 0 >/dev/null
reading_again() { [ "$(grep -c "^reading /dev/input/event" "$work/korvexd.log")" -ge 2 ]; }
lane_wait_for 10 reading_again
[ "$(driver_request 0x2220C8 00000000)" = "0 01000000" ] || lane_fail "the plugged controller is not listed"
[ "$(hive_text 'SYSTEM\CurrentControlSet\Services\korvexu\Enum' Count)" = dword:00000001 ] ||
  lane_fail "the driver's list in the hive did not outlive the emulator's plug: $(cat "$KORVEX_REGISTRY")"
echo "ok: unplugged mid-touch lifts the button; plugged again it is served"
