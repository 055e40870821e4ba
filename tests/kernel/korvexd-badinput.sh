# korvexd against bad input: a client that sends nothing and one that sends garbage, a
# touch screen that reports outside its range and one that storms, and a hive it
# cannot write. Each gets a clear line in its log, and the driver goes on serving.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
logged() { grep -q "$1" "$work/korvexd.log"; }

# A client that connects and says nothing, and one whose request is garbage.
python3 - "$KORVEX_RUNTIME_DIR/USBQmr" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
time.sleep(15)
PY
pids+=($!)
python3 - "$KORVEX_RUNTIME_DIR/USBQmr" <<'PY'
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(sys.argv[1])
s.sendall(b"\xc8\x20\x22\x00\xff\xff\xff\xff" + os.urandom(64))
s.settimeout(5)
try:
    assert s.recv(1) == b"", "the garbage connection was not closed"
except ConnectionResetError:
    pass  # closed with the garbage unread

PY
[ "$(driver_request 0x2220C8 00000000)" = "0 01000000" ] || lane_fail "not served beside a silent client"
lane_wait_for 5 logged "a client sent a request of 4294967295 bytes"
lane_wait_for 15 logged "a client connected and sent no request within 10000 ms"
echo "ok: silent and garbage clients are let go, others are served"

# A touch screen that reports outside its own range.
coproc outside { python3 tests/kernel/uhid-touchscreen.py outside; }
read -r -t 20 line <&"${outside[0]}" && [ "$line" = ready ] || lane_fail "no test touch screen"
lane_wait_for 5 logged "reported [0-9]* position(s) outside its axis ranges; they were clamped"
[ "$(driver_request 0x2220C8 00000000)" = "0 02000000" ] || lane_fail "the test touch screen is not served"
echo go >&"${outside[1]}"
wait "$outside_PID" || true
echo "ok: a report outside the range is clamped and logged"

# A storm of reports.
coproc storm { python3 tests/kernel/uhid-touchscreen.py storm 10000; }
read -r -t 60 line <&"${storm[0]}" && [ "$line" = ready ] || lane_fail "the storm did not end"
lane_wait_for 5 logged "sends a storm of reports"
[ "$(driver_request 0x2220C8 00000000)" = "0 02000000" ] || lane_fail "not served after the storm"
echo go >&"${storm[1]}"
wait "$storm_PID" || true
echo "ok: a storm is logged and the driver goes on"

# A hive it cannot write: the driver serves, and says why a save fails.
stop_korvexd
echo "not a folder" >"$work/plain"
KORVEX_REGISTRY=$work/plain/registry.reg start_korvexd
logged "cannot write the driver's list" || lane_fail "no word on the unwritable hive"
[ "$(driver_request 0x2221B0 03080881)" = "0 " ] || lane_fail "IOCTL_SET_TOUCH_SETTINGS refused"
[ "$(driver_request 0x2221B8 '')" = "31 " ] || lane_fail "a save into an unwritable hive did not fail"
logged "IOCTL_SAVE_TOUCH_SETTINGS failed with status 31" || lane_fail "no word on the failed save"
[ "$(driver_request 0x2221C0 00000000)" = "0 03080881" ] || lane_fail "the setting in effect was lost"
echo "ok: an unwritable hive fails the saves with a reason, the driver serves on"
