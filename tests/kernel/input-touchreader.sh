# The touch reader over a uinput touch screen: the raw range from the device, samples of
# the finger, the device grabbed so that no one else reads its touches, and a screen
# that vanishes mid-touch lifts the finger and closes the reader.
source tests/kernel/lib.sh
source tests/platform/input/lanehelpers.sh
set -e

touchscreen_with_reader 3000
# Another reader that does not grab still opens the node, but sees nothing of the touches.
evtest_start bystander "$node" --wait 2
if "$EVTEST" read "$node" --grab --wait 1 2>"$TMPDIR/grab.err"; then
  lane_fail "the node could be grabbed while the reader holds it"
fi

probe_send screen "down 100 200" "move 150 250" "move 150 250" "up" "down 10 20"
probe_wait_ok screen 5
probe_wait reader '^sample 10 20 down$'
probe_stop screen
probe_wait reader '^closed'
probe_stop reader
evtest_wait bystander || true
! grep -q '^EV_' "$TMPDIR/bystander.events" ||
  lane_fail "the bystander saw events: $(cat "$TMPDIR/bystander.events")"

expect_file "$TMPDIR/reader.out" <<'LINES'
range 0 3000 0 3000
sample 100 200 down
sample 150 250 down
sample 150 250 up
sample 10 20 down
sample 10 20 up
closed: KORVEX test touchscreen: the device is gone
LINES

# A node that is no touch screen is refused.
probe_start pointer pointer "KORVEX test pointer"
pointer=$(probe_node pointer)
if "$PROBE" read "$pointer" 2>"$TMPDIR/refused.err"; then
  lane_fail "the pointer device was read as a touch screen"
fi
grep -q "not a touch screen" "$TMPDIR/refused.err" || lane_fail "$(cat "$TMPDIR/refused.err")"
probe_stop pointer
