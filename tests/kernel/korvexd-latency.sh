# A benchmark in the lane, no test of speed: a finger moving with a report every 10 ms
# on a touch screen made through /dev/uhid, the time from each report written to the
# pointer event korvexd made of it (median, 99th percentile), and korvexd's CPU
# meanwhile. Prints its figures; fails only when no pointer event came out.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
record_pointer
ticks() { awk '{ print $14 + $15 }' "/proc/$korvexd_pid/stat"; }

reports=${KORVEX_LATENCY_REPORTS:-500}
coproc paced { python3 tests/kernel/uhid-touchscreen.py paced "$reports"; }
: >"$work/sent"
before=$(ticks)
start=$(date +%s.%N)
while read -r -t 30 line <&"${paced[0]}"; do
  [ "$line" = ready ] && break
  echo "$line" >>"$work/sent"
done
seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
used=$(($(ticks) - before))
sleep 0.2
echo go >&"${paced[1]}"
wait "$paced_PID" || true
python3 bench/korvexd/latency.py "$work/sent" "$work/pointer.events" "$used" "$seconds" ||
  lane_fail "no figures"
