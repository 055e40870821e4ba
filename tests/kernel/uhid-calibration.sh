#!/usr/bin/env bash
# A command-line calibration (velmora -q 4) of the second of two offscreen displays,
# once over the HID hub and once with the controllers as kernel HID devices: the
# touches reach the kernel as input reports (tip switch, raw X and Y, read back from
# hidraw), and the driver stores exactly the same calibration in both runs.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

screens=$TMPDIR/screens.json
cat >"$screens" <<'JSON'
{"screens": [
  {"name": "DISPLAY1", "x": 0, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96},
  {"name": "DISPLAY2", "x": 1920, "y": 0, "width": 1920, "height": 1080,
   "logicalDpi": 96, "logicalBaseDpi": 96}
]}
JSON
export QT_QPA_PLATFORM=offscreen:configfile=$screens
scenario=$repo/emulator/scenarios/dual-display.json
inset=5

in_calibration_mode() {
  [ "$("$emulator" state | jq '.controllers[1].calibration_mode')" = true ]
}

# How many raw touch reports the program has asked the driver for.
raw_reads() { "$emulator" log | grep -c '"IOCTL_READ_TOUCH_RAW"' || true; }
raw_reads_after() { [ "$(raw_reads)" -gt "$1" ]; }
# The calibration screen polls: it has asked for reports twice since this count.
await_polls_after() { lane_wait_for 30 raw_reads_after $(($1 + 1)); }

# Runs the calibration of DISPLAY2, touching each target where the screen places it.
calibrate_second_display() {
  "$velmora" -q 4 -i "$inset" -d 2 >"$work/velmora.out" 2>&1 &
  local velmora_pid=$! code position
  pids+=("$velmora_pid")
  lane_wait_for 30 in_calibration_mode
  # The screen may come up well after calibration mode in a slow guest: touch it only
  # once it reads touches, and each next target only once it has read the lift-off.
  local reads
  reads=$(raw_reads)
  for code in $(codes_of 4); do
    read -r -a position <<<"$(target_position "$code" 1920 1080 "$inset")"
    await_polls_after "$reads"
    # Held well beyond the 47 ticks of 10 ms a target needs: the guest runs slowly.
    "$emulator" touch --controller 1 --screen $((1920 + position[0])) "${position[1]}" \
      --hold 3000 >/dev/null
    reads=$(raw_reads)
  done
  wait "$velmora_pid" || lane_fail "velmora -q 4 ended with $?: $(tail -5 "$work/velmora.out")"
}

stored_calibration() {
  "$emulator" state | jq -r '.controllers[1].stored.calibration | ascii_downcase'
}

emulated_world hub "$scenario"
calibrate_second_display
over_hub=$(stored_calibration)
[ -n "$over_hub" ] || lane_fail "nothing stored over the hub: $(tail -5 "$work/velmora.out")"
stop_world

uhid_world "$scenario"
lane_wait_for 10 hidraw_of_controller 1
node=$(hidraw_of_controller 1)
cat "$node" >"$work/input-reports" &
reader_pid=$!
pids+=("$reader_pid")
calibrate_second_display
over_kernel=$(stored_calibration)
touch_state=$("$emulator" state | jq -c '.controllers[1].touch')
kill "$reader_pid"

[ "$over_kernel" = "$over_hub" ] ||
  lane_fail "the calibration stored with kernel devices, $over_kernel, differs from the hub's, $over_hub: $(grep -v '^ ' "$work/velmora.out" | tail -20) $("$emulator" log | grep -v READ_TOUCH | tail -25)"

# hidraw hands out each input report as it came: 6 bytes, tip switch, contact, X, Y.
reports=$(od -An -v -tu1 -w6 "$work/input-reports" | awk 'NF == 6 { print $1, $3 + 256 * $4, $5 + 256 * $6 }')
[ "$(grep -c '^1 ' <<<"$reports")" -ge 8 ] || lane_fail "too few touch reports reached the kernel: $(head -3 <<<"$reports")"
[ "$(grep -c '^0 ' <<<"$reports")" -ge 4 ] || lane_fail "no lift-off report for each of the four touches"
last_x=$(jq '.x' <<<"$touch_state")
last_y=$(jq '.y' <<<"$touch_state")
grep -qx "1 $last_x $last_y" <<<"$reports" ||
  lane_fail "the last touch ($last_x, $last_y) did not reach the kernel: $(tail -3 <<<"$reports")"
[ "$(tail -1 <<<"$reports")" = "0 $last_x $last_y" ] ||
  lane_fail "the last report is not the lift-off at ($last_x, $last_y): $(tail -1 <<<"$reports")"
