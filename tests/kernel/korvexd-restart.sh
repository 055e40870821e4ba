# korvexd restarted while velmora runs a command-line calibration: the run ends (the
# driver it calibrated through went away) without hanging or crashing, the new korvexd
# starts from the stored settings, and the next run through it stores its result.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
"$VELMORA" -q 4 -i 5 -d 1 >"$work/velmora.log" 2>&1 &
run=$!
await_calibration_screen 0
codes=($(codes_of 4))
touch_target "${codes[0]}" 5
touch_target "${codes[1]}" 5
stop_korvexd
start_korvexd
ended() { ! kill -0 "$run" 2>/dev/null; }
lane_wait_for 30 ended
status=0
wait "$run" || status=$?
[ $status -lt 128 ] || lane_fail "velmora crashed ($status) when korvexd went: $(cat "$work/velmora.log")"
[ -z "$(hive_text "$PARAMETERS" CalibrationData)" ] || lane_fail "the broken run stored a calibration"
echo "ok: the run through the stopped korvexd ended with $status"

entered=$(grep -c "enters calibration mode" "$work/korvexd.log")
"$VELMORA" -q 4 -i 5 -d 1 >"$work/velmora.log" 2>&1 &
run=$!
await_calibration_screen "$entered"
for code in "${codes[@]}"; do touch_target "$code" 5; done
wait "$run" || lane_fail "the run after the restart failed: $(cat "$work/velmora.log")"
calibration=$(hive_text "$PARAMETERS" CalibrationData)
[ "${#calibration}" -eq $((4 + 22 * 3 - 1)) ] ||
  lane_fail "no calibration stored: $calibration; velmora said: $(cat "$work/velmora.log")"
echo "ok: the next run through the restarted korvexd stored $calibration"
