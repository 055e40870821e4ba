#!/usr/bin/env bash
# The command-line calibration run from end to end: a virtual X server with two RandR
# monitors, the controller emulator with a controller on each, velmora calibrating the
# second display while this script touches each target where the program draws it, and
# then what the driver and the hive hold. Runs a calibration, an alignment and a
# linearization in turn, then a calibration with its verification stage (the window
# the control panel opens), which the pointer accepts.
#
#   calibrationrun.sh VELMORA KORVEX_EMU KORVEX_QWC VERIFICATION_WINDOW [--shots DIR]
#
# --shots DIR also leaves screenshots of the runs in DIR. Exits 77 (skipped) when the
# X tools are missing.
set -euo pipefail

velmora=$1 emulator=$2 qwc=$3 verification_window=$4
shift 4
shots=""
if [ "${1:-}" = "--shots" ]; then
  shots=$(realpath "$2")
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/calibration-helpers.sh"
# Well above the 470 ms a target needs, so that a loaded machine still makes it.
hold_ms=${KORVEX_E2E_HOLD_MS:-1000}

skip_without_tools Xvfb xrandr xdotool jq

fail() {
  echo "FAILED: $*" >&2
  if [ -S "${KORVEX_RUNTIME_DIR:-}/emu" ]; then
    echo "the last requests the drivers saw:" >&2
    "$emulator" log | tail -n "${KORVEX_E2E_LOG_LINES:-15}" >&2
  fi
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e.XXXXXX")
pids=()
trap 'stop_processes_and_remove "$work"' EXIT

# --- a private X server with two monitors side by side -----------------------------
start_private_x "$work/xvfb.log" || fail "no free X display number"
pids+=("$private_x_pid")
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb
export_x11_leak_suppressions

# --- the emulator, the hive and the installed configuration ------------------------
export KORVEX_MESSAGES_TO_STDERR=1
start_emulated_world "$work" "$here/twodisplays.json" "$emulator" "$qwc" ||
  fail "the emulator did not start: $(cat "$work/emulator.log")"
pids+=("$emulator_pid")

crc8() {  # the check byte over hex bytes given as one string
  local hex=$1 crc=$((0x68)) byte
  for ((i = 0; i < ${#hex}; i += 2)); do
    byte=$((16#${hex:i:2}))
    crc=$((crc ^ byte))
    for _ in 1 2 3 4 5 6 7 8; do
      if ((crc & 1)); then crc=$(((crc >> 1) ^ 0x8C)); else crc=$((crc >> 1)); fi
    done
  done
  printf '%02x' "$crc"
}
default_table=0f0411000000001f0000fffff1ffff0000ffffffffff
[ "$(crc8 "${default_table:2}")" = 0f ] || fail "the test's own check-byte code is wrong"

state() { "$emulator" state; }
field() { state | jq -r "$1"; }
packet() { field "$1 | ascii_downcase"; }

# Starts a calibration window (a program and its arguments) and checks that it covers
# exactly the second display.
start_window() {
  "$@" >"$work/window.out" 2>&1 &
  window_pid=$!
  pids+=("$window_pid")
  local window
  window=$(find_calibration_window) || fail "no visible CalWindow: $(cat "$work/window.out")"
  local geometry
  geometry=$(xdotool getwindowgeometry "$window" | tr -s ' ' | grep -E 'Position|Geometry' | tr '\n' ' ')
  case $geometry in
    *"Position: 1920,0"*"Geometry: 1920x1080"*) ;;
    *) fail "CalWindow is not on the second display: $geometry" ;;
  esac
}

# Touches every target on the second display where the program draws it.
# $1: point count, $2: inset, $3: name of the screenshot taken at the third target, or "".
touch_targets() {
  local count=$1 inset=$2 shot=$3 index=0 code position
  for code in $(codes_of "$count"); do
    read -r -a position <<<"$(target_position "$code" 1920 1080 "$inset")"
    sleep 0.4  # the program reads the lift-off of the previous touch first
    [ -n "${KORVEX_E2E_DEBUG:-}" ] && "$emulator" state | jq -c ".controllers[1].touch" >&2
    if [ -n "$shots" ] && [ -n "$shot" ] && [ "$index" -eq 2 ]; then
      import -window root "$work/desktop.png"
      convert "$work/desktop.png" -crop 1920x1080+1920+0 +repage "$shots/$shot.png"
      # Both monitors at half size: the run covers the second one only.
      convert "$work/desktop.png" -resize 50% "$shots/calibration-display2.png"
    fi
    "$emulator" touch --controller 1 --screen $((1920 + position[0])) "${position[1]}" \
      --hold "$hold_ms" >/dev/null
    index=$((index + 1))
  done
}

wait_for_end() {
  local status=0
  for _ in $(seq 300); do
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.05
  done
  wait "$window_pid" || status=$?
  [ "$status" -eq 0 ] || fail "the calibration window ended with $status: $(cat "$work/window.out")"
}

# A command-line run of velmora on the second display. $1: point count, $2: inset,
# $3: screenshot name or "", the rest: more options.
calibrate() {
  local count=$1 inset=$2 shot=$3
  shift 3
  start_window "$velmora" -q "$count" -i "$inset" -d 2 "$@"
  touch_targets "$count" "$inset" "$shot"
  wait_for_end
}

# Checks one packet: its check byte, its count and its codes in target order.
check_packet() {
  local what=$1 packet=$2 count=$3
  [ "${#packet}" -eq $(((5 * count + 2) * 2)) ] || fail "$what: $packet is not $count points long"
  [ "${packet:0:2}" = "$(crc8 "${packet:2}")" ] || fail "$what: wrong check byte in $packet"
  [ "$((16#${packet:2:2}))" -eq "$count" ] || fail "$what: count in $packet"
  local index=0 code
  for code in $(codes_of "$count"); do
    [ "${packet:$((4 + 10 * index)):2}" = "${code,,}" ] || fail "$what: code $index in $packet"
    index=$((index + 1))
  done
}

# The raw x (12 bits) of point i of a packet.
raw_x() { echo $((16#${1:$((6 + 10 * $2)):4} >> 4)); }

hive_value() {  # the named binary value under a key of the hive, as plain hex
  awk -v section="[HKEY_LOCAL_MACHINE\\$1]" -v name="\"$2\"=hex:" '
    tolower($0) == tolower(section) { inside = 1; next }
    /^\[/ { inside = 0 }
    inside && !collecting && index($0, name) == 1 {
      value = substr($0, length(name) + 1); collecting = /\\$/; next
    }
    collecting { value = value $0; collecting = /\\$/ }
    END { gsub(/[\\, ]/, "", value); print tolower(value) }' "$KORVEX_REGISTRY"
}

# --- 1. calibration of the second display with nine targets -------------------------
before_first=$(packet '.controllers[0].stored.calibration')
calibrate 9 5 calibration-targets
sent=$(packet '.controllers[1].sent.calibration')
stored=$(packet '.controllers[1].stored.calibration')
check_packet "calibration" "$sent" 9
[ "$stored" = "$sent" ] || fail "stored calibration $stored differs from the sent $sent"
# The sensor's x runs right to left on this screen: the left column has the larger raw x.
(($(raw_x "$sent" 0) > $(raw_x "$sent" 2))) || fail "raw x of 0x11 and 0xF1 in $sent"
[ "$(field '.controllers[1].stored.display_name')" = DISPLAY2 ] || fail "display not stored"
[ "$(packet '.controllers[1].stored.linearization')" = "$default_table" ] ||
  fail "a plain calibration leaves the default linearization"
[ "$(packet '.controllers[0].stored.calibration')" = "$before_first" ] ||
  fail "the untouched controller's calibration changed"
[ "$(field '[.controllers[].calibration_mode] | any')" = false ] || fail "left in calibration mode"
key=$(field '.controllers[1].parameters_key')
[ "$(hive_value "$key" NAlignDataBase)" = "${sent,,}" ] || fail "NAlignDataBase in the hive"
echo "ok: calibration of DISPLAY2 stored ($sent)"

# --- 2. alignment: the calibration changes, the linearization stays -------------------
linearization=$(packet '.controllers[1].stored.linearization')
calibrate 4 20 "" -a x
sent=$(packet '.controllers[1].sent.calibration')
check_packet "alignment" "$sent" 4
[ "$(packet '.controllers[1].stored.calibration')" = "$sent" ] || fail "alignment not stored"
[ "$(packet '.controllers[1].stored.linearization')" = "$linearization" ] ||
  fail "an alignment changed the linearization"
echo "ok: alignment stored ($sent)"

# --- 3. linearization: a table of the touched points and new corners ----------------
calibrate 4 20 "" -l x
table=$(packet '.controllers[1].stored.linearization')
check_packet "linearization" "$table" 4
[ "$(packet '.controllers[1].sent.linearization')" = "$table" ] || fail "linearization not stored"
[ "$table" != "$default_table" ] || fail "the linearization is still the default table"
check_packet "corners" "$(packet '.controllers[1].stored.calibration')" 4
echo "ok: linearization stored ($table)"

# --- 4. with verification: the pointer presses "Accept" ------------------------------
start_window "$verification_window" 4 2
touch_targets 4 20 ""
# The stage begins when the touched controller leaves calibration mode.
for _ in $(seq 100); do
  [ "$(field '.controllers[1].calibration_mode')" = false ] && break
  sleep 0.05
done
[ "$(field '.controllers[0].calibration_mode')" = true ] || fail "not in the verification stage"
sent=$(packet '.controllers[1].sent.calibration')
check_packet "verified calibration" "$sent" 4
[ "$(packet '.controllers[1].stored.calibration')" != "$sent" ] || fail "stored before Accept"
sleep 0.3  # the stage's buttons appear
if [ -n "$shots" ]; then
  xdotool mousemove 2700 380 mousedown 1
  sleep 0.3
  import -window root -crop 1920x1080+1920+0 +repage "$shots/calibration-verification.png"
  xdotool mouseup 1
fi
# "Accept" is the lower button, 100 x 40 at 8 pixels from the display's left edge.
xdotool mousemove $((1920 + 8 + 50)) $((1080 - 49 + 20)) click 1
wait_for_end
[ "$(packet '.controllers[1].stored.calibration')" = "$sent" ] || fail "Accept did not store"
[ "$(field '.controllers[1].stored.display_name')" = DISPLAY2 ] || fail "display not stored"
echo "ok: verified calibration accepted ($sent)"
