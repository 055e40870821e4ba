#!/usr/bin/env bash
# The control panel's settings pages from end to end: a virtual X server with two RandR
# monitors, the controller emulator with a controller tied to each, and the walk program, which
# opens the control panel and drives its pages with pointer input through the X server. Runs
# the basic view (changes, then Cancel), the advanced view with Cancel and the advanced view
# with OK, each against what the emulated driver then holds.
#
#   settingspages.sh WALK KORVEX_EMU KORVEX_QWC [--shots DIR]
#
# --shots DIR also leaves screenshots of every page and of the test screens in DIR. Exits 77
# (skipped) when the X tools are missing.
set -euo pipefail

walk=$(realpath "$1") emulator=$(realpath "$2") qwc=$(realpath "$3")
shift 3
shots=()
if [ "${1:-}" = "--shots" ]; then
  mkdir -p "$2"
  shots=(--shots "$(realpath "$2")")
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/calibration-helpers.sh"

skip_without_tools Xvfb xrandr xdotool import

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-pages-e2e.XXXXXX")
pids=()
trap 'stop_processes_and_remove "$work"' EXIT

start_private_x "$work/xvfb.log" || { echo "FAILED: no free X display number" >&2; exit 1; }
pids+=("$private_x_pid")
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export_x11_leak_suppressions
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR=$work/xdg
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

start_emulated_world "$work" "$here/assigneddisplays.json" "$emulator" "$qwc" || {
  echo "FAILED: the emulator did not start: $(cat "$work/emulator.log")" >&2
  exit 1
}
pids+=("$emulator_pid")
export KORVEX_EMU=$emulator

for mode in basic cancel ok; do
  echo "== $mode"
  if ! "$walk" "$mode" "${shots[@]}"; then
    echo "the last requests the drivers saw:" >&2
    "$emulator" log | tail -n "${KORVEX_E2E_LOG_LINES:-5}" >&2
    exit 1
  fi
done
