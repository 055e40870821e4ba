# A reader that falls behind: the kernel's buffer overflows (SYN_DROPPED) while the
# reader is stopped, and it goes on from the screen's state, not from a torn frame.
source tests/kernel/lib.sh
source tests/platform/input/lanehelpers.sh
set -e

touchscreen_with_reader 4095
probe_send screen "down 1 1"
probe_wait reader '^sample 1 1 down$'

kill -STOP "$probe_pid_reader"
moves=()
for step in $(seq 2 600); do moves+=("move $step $((step + 1000))"); done
probe_send screen "${moves[@]}" "move 777 888"
probe_wait_ok screen 601
kill -CONT "$probe_pid_reader"
probe_wait reader '^sample 777 888 down$'
probe_send screen "up"
probe_wait reader '^sample 777 888 up$'
probe_stop screen
probe_wait reader '^closed'
probe_stop reader

samples=$(grep -c '^sample' "$TMPDIR/reader.out")
# Without the overflow every move would be a sample.
[ "$samples" -lt 600 ] || lane_fail "no events were lost ($samples samples); the test proves nothing"
# Every sample is one the screen was at: no position of one frame with another's.
grep '^sample' "$TMPDIR/reader.out" | while read -r _ x y state; do
  [ "$x" = 1 ] && [ "$y" = 1 ] && continue
  [ "$x" = 777 ] && [ "$y" = 888 ] && continue
  [ "$y" = $((x + 1000)) ] || lane_fail "torn sample: $x $y $state"
done
