#!/usr/bin/env bash
# gandrel from the shell: listing, removing and rescanning the emulator's device
# nodes, the answers of commands without a meaning here, and a removal on a sysfs
# tree refused to a user who is not root.
#
#   gandrel.sh GANDREL KORVEX_EMU
set -euo pipefail

gandrel=$1 emulator=$2

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-gandrel.XXXXXX")
emulator_pid=""
cleanup() {
  if [ -n "$emulator_pid" ]; then
    kill "$emulator_pid" 2>/dev/null || true
    wait "$emulator_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

export KORVEX_RUNTIME_DIR=$work/run KORVEX_REGISTRY=$work/registry.reg
export KORVEX_SYSFS_ROOT=$work/sys
mkdir -p "$KORVEX_RUNTIME_DIR" "$KORVEX_SYSFS_ROOT/bus/usb/devices"
cat >"$work/scenario.json" <<'JSON'
{"controllers": [{"kind": "usb", "id": 1}, {"kind": "usb", "id": 2},
                 {"kind": "usb", "id": 3, "plugged": false}]}
JSON
"$emulator" run --scenario "$work/scenario.json" &
emulator_pid=$!
for _ in $(seq 100); do
  [ -S "$KORVEX_RUNTIME_DIR/emu" ] && break
  sleep 0.05
done
[ -S "$KORVEX_RUNTIME_DIR/emu" ] || fail "the emulator did not start"

# run EXPECTED_CODE ARGS...: runs gandrel, keeps its output in $out and $err.
run() {
  local expected=$1 code=0
  shift
  "$gandrel" "$@" >"$work/out" 2>"$work/err" || code=$?
  out=$(cat "$work/out") err=$(cat "$work/err")
  [ "$code" -eq "$expected" ] || fail "gandrel $* exited with $code, not $expected: $out $err"
}

run 0 findall
[ "$(grep -c '^USB\\VID_2B6F&PID_0001\\' <<<"$out")" -eq 3 ] || fail "findall: $out"
[ "$(grep -c '^HID\\VID_2B6F&PID_0001\\' <<<"$out")" -eq 3 ] || fail "findall: $out"
grep -qx '6 matching device(s) found.' <<<"$out" || fail "findall count: $out"
run 0 find
grep -qx '4 matching device(s) found.' <<<"$out" || fail "find: $out"

run 0 remove 'HID\VID_2B6F&PID_0001'
[ "$(head -n 1 <<<"$out")" = "cmdRemove: searching for KORVEX devices" ] || fail "remove: $out"
[ "$(grep -c '^HID\\VID_2B6F&PID_0001\\.* : removed$' <<<"$out")" -eq 3 ] || fail "remove: $out"
run 0 -remove 'USB\VID_2B6F&PID_0001'
[ "$(grep -c ': removed$' <<<"$out")" -eq 3 ] || fail "remove USB: $out"
run 0 findall
[ "$out" = "No matching devices found." ] || fail "nodes left after removal: $out"
"$emulator" state | grep -q '"driver_index": 1' && fail "the driver still serves a controller"
run 0 rescan
run 0 find 'USB\VID_2B6F*'
grep -qx '2 matching device(s) found.' <<<"$out" || fail "rescan: $out"
run 0 status '=HIDClass'
grep -q 'Driver is running (HidClass).' <<<"$out" || fail "status: $out"

run 2 disable '*'
[ "$err" = "gandrel: not supported on this system" ] || fail "disable: $err"
run 3 '-m:\\box' find
run 3 bogus
run 3 remove
run 0 help
grep -q '^rescan' <<<"$out" || fail "help: $out"

# The kernel lets only root change `authorized`; another user is told so.
device=$KORVEX_SYSFS_ROOT/devices/usb1/1-1
mkdir -p "$device"
printf '2b6f\n' >"$device/idVendor"
printf '0001\n' >"$device/idProduct"
printf '0100\n' >"$device/bcdDevice"
printf '1\n' >"$device/authorized"
ln -s ../../../devices/usb1/1-1 "$KORVEX_SYSFS_ROOT/bus/usb/devices/1-1"
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "the refusal to users without root is not checked: no setpriv or no user nobody"
    exit 0
  fi
  chmod 755 "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
  chmod 444 "$device/authorized"
  as_user=()
fi
code=0
"${as_user[@]}" "$gandrel" remove '@USB\VID_2B6F&PID_0001\1-1' >"$work/out" 2>"$work/err" || code=$?
[ "$code" -eq 2 ] || fail "a refused removal exited with $code"
grep -q ': removal failed$' "$work/out" || fail "refused removal: $(cat "$work/out")"
grep -q 'needs root' "$work/err" || fail "refused removal: $(cat "$work/err")"
[ "$(cat "$device/authorized")" = "1" ] || fail "the device was deauthorised"
echo "gandrel end to end: all checks passed"
