# The driver's pointer device as the kernel and its readers see it: an absolute pointer
# over 0..65535 with the left, right and touch buttons, each call one frame, coordinates
# clamped, a held button released when the device goes.
source tests/kernel/lib.sh
source tests/platform/input/lanehelpers.sh
set -e

probe_start pointer pointer "KORVEX test pointer"
node=$(probe_node pointer)
[ "$("$EVTEST" find "KORVEX test pointer" --wait 5)" = "$node" ] || lane_fail "find names another node"

"$EVTEST" info "$node" >"$TMPDIR/info"
grep -qx 'abs ABS_X 0 65535' "$TMPDIR/info" || lane_fail "no ABS_X 0..65535: $(cat "$TMPDIR/info")"
grep -qx 'abs ABS_Y 0 65535' "$TMPDIR/info" || lane_fail "no ABS_Y 0..65535"
for key in BTN_LEFT BTN_RIGHT BTN_TOUCH; do
  grep -qx "key $key" "$TMPDIR/info" || lane_fail "no $key"
done
# An absolute pointer, not a touch screen: desktops spread it over the whole desktop.
! grep -q '^property' "$TMPDIR/info" || lane_fail "unexpected properties: $(grep property "$TMPDIR/info")"
[ "$(grep -c '^abs' "$TMPDIR/info")" = 2 ] || lane_fail "more axes than X and Y"

evtest_start pointer "$node"
probe_send pointer "move 100 200" "press left 300 400" "move 310 400" "release left 310 400" \
  "press right 70000 -5" "release right 65535 0" "press left 20 30"
probe_wait_ok pointer 7
probe_stop pointer
status=0
evtest_wait pointer || status=$?
[ $status = 3 ] || lane_fail "the reader did not see the device go (status $status)"
expect_file "$TMPDIR/pointer.events" <<'LINES'
EV_ABS ABS_X 100
EV_ABS ABS_Y 200
EV_SYN SYN_REPORT 0
EV_ABS ABS_X 300
EV_ABS ABS_Y 400
EV_KEY BTN_LEFT 1
EV_KEY BTN_TOUCH 1
EV_SYN SYN_REPORT 0
EV_ABS ABS_X 310
EV_SYN SYN_REPORT 0
EV_KEY BTN_LEFT 0
EV_KEY BTN_TOUCH 0
EV_SYN SYN_REPORT 0
EV_ABS ABS_X 65535
EV_ABS ABS_Y 0
EV_KEY BTN_RIGHT 1
EV_SYN SYN_REPORT 0
EV_KEY BTN_RIGHT 0
EV_SYN SYN_REPORT 0
EV_ABS ABS_X 20
EV_ABS ABS_Y 30
EV_KEY BTN_LEFT 1
EV_KEY BTN_TOUCH 1
EV_SYN SYN_REPORT 0
EV_KEY BTN_LEFT 0
EV_KEY BTN_TOUCH 0
EV_SYN SYN_REPORT 0
gone
LINES
