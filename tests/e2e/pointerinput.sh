#!/usr/bin/env bash
# The emulator's pointer input on a virtual X server with two monitors: holding the
# pointer's button down over a display is a finger on the controller mounted there, at
# the raw values that controller's sensor gives for that point, following the pointer
# until the button comes up.
#
#   pointerinput.sh KORVEX_EMU
#
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

emulator=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/calibration-helpers.sh"
source "$here/../../scripts/controlpanel-helpers.sh"

skip_without_tools Xvfb xrandr xdotool jq

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e.XXXXXX")
pids=()
trap 'stop_processes_and_remove "$work"' EXIT

start_private_x "$work/xvfb.log" || fail "no free X display number"
pids+=("$private_x_pid")
export KORVEX_RUNTIME_DIR=$work/run KORVEX_REGISTRY=$work/registry.reg
mkdir -p "$KORVEX_RUNTIME_DIR"

# The raw values each controller reports for a press at a desktop point, from the
# emulator's own press verb on a world without the pointer.
raw_at() {
  "$emulator" press --controller "$1" --screen "$2" "$3" >/dev/null
  "$emulator" state | jq -c ".controllers[$1].touch | [.x, .y]"
  "$emulator" release --controller "$1" >/dev/null
}
start_emulator() {
  "$emulator" run --scenario "$here/controlpanel.json" "$@" >"$work/emulator.log" 2>&1 &
  emulator_pid=$!
  pids+=("$emulator_pid")
  if ! wait_until "[ -S '$KORVEX_RUNTIME_DIR/emu' ]"; then
    if grep -q 'built without the X libraries' "$work/emulator.log"; then
      echo "SKIPPED: $(cat "$work/emulator.log")"
      exit 77
    fi
    fail "the emulator did not start: $(cat "$work/emulator.log")"
  fi
}
touch_of() { "$emulator" state | jq -c ".controllers[$1].touch | [.x, .y, .down]"; }

start_emulator
expected_first=$(raw_at 0 900 500)
expected_moved=$(raw_at 0 1000 600)
kill "$emulator_pid"
wait "$emulator_pid" || true
wait_until "[ ! -S '$KORVEX_RUNTIME_DIR/emu' ]" || fail "the emulator did not stop"

start_emulator --pointer
xdotool mousemove 900 500 mousedown 1
wait_until "[ \"\$(touch_of 0)\" = '${expected_first%]},true]' ]" ||
  fail "a held button is not a finger at $expected_first: $(touch_of 0)"
xdotool mousemove 1000 600
wait_until "[ \"\$(touch_of 0)\" = '${expected_moved%]},true]' ]" ||
  fail "the finger does not follow the pointer to $expected_moved: $(touch_of 0)"
xdotool mouseup 1
wait_until "[ \"\$(touch_of 0 | jq '.[2]')\" = false ]" || fail "the finger did not lift"
[ "$(touch_of 1 | jq '.[2]')" = false ] && [ "$(touch_of 2 | jq '.[2]')" = false ] ||
  fail "a controller of the other display was touched"
echo "ok: the held button touches the first display's controller and follows the pointer"

xdotool mousemove 2600 300 mousedown 1
wait_until "[ \"\$(touch_of 1 | jq '.[2]')\" = true ]" ||
  fail "a press on the second display does not touch its first controller"
xdotool mouseup 1
[ "$(touch_of 2 | jq '.[2]')" = false ] || fail "both controllers of the second display were touched"
echo "ok: a press on the second display goes to the first controller mounted there"

kill "$emulator_pid"
wait "$emulator_pid" || true
"$emulator" run --scenario "$here/controlpanel.json" --pointer --pointer-output >/dev/null 2>&1 &&
  fail "--pointer and --pointer-output together were accepted"
echo "ok: --pointer and --pointer-output exclude each other"
