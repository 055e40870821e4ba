#!/usr/bin/env bash
# The control panel from end to end: a virtual X server with two RandR monitors, the
# controller emulator with one controller on the first display and two on the second,
# and velmora without arguments. The script drives the real window with keys and pointer
# clicks and touches the sensors through the emulator, then checks what the drivers were
# sent and what they stored.
#
#   controlpanel.sh VELMORA KORVEX_EMU KORVEX_QWC [--shots DIR]
#
# --shots DIR also leaves screenshots of the tabs and prompts in DIR. Exits 77 (skipped)
# when the X tools are missing.
set -euo pipefail

velmora=$1 emulator=$2 qwc=$3
shift 3
shots=""
if [ "${1:-}" = "--shots" ]; then
  shots=$(realpath "$2")
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/calibration-helpers.sh"
source "$here/../../scripts/controlpanel-helpers.sh"
hold_ms=${KORVEX_E2E_HOLD_MS:-1000}

skip_without_tools Xvfb xrandr xdotool jq import

fail() {
  echo "FAILED: $*" >&2
  if [ -n "${work:-}" ] && [ -f "$work/velmora.out" ]; then
    echo "velmora said:" >&2
    tail -n 20 "$work/velmora.out" >&2
  fi
  if [ -S "${KORVEX_RUNTIME_DIR:-}/emu" ]; then
    echo "the last requests the drivers saw:" >&2
    "$emulator" log | tail -n "${KORVEX_E2E_LOG_LINES:-15}" >&2
  fi
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-e2e.XXXXXX")
pids=()
trap 'stop_processes_and_remove "$work"' EXIT
start_private_desktop "$work" || fail "no free X display number"
# The emulator plays the drivers' pointer: a touch outside calibration mode presses it.
if ! start_emulated_world "$work" "$here/controlpanel.json" "$emulator" "$qwc" --pointer-output; then
  if grep -q 'built without the X libraries' "$work/emulator.log"; then
    echo "SKIPPED: $(cat "$work/emulator.log")"
    exit 77
  fi
  fail "the emulator did not start: $(cat "$work/emulator.log")"
fi
pids+=("$emulator_pid")

field() { "$emulator" state | jq -r "$1"; }
shot() { [ -z "$shots" ] || import -window root -crop "$2" +repage "$shots/$1.png"; }
panel_shot() { [ -z "$shots" ] || import -window "$panel" "$shots/$1.png"; }

# Starts velmora without arguments and waits for its window; sets panel and velmora_pid.
open_panel() {
  "$velmora" >"$work/velmora.out" 2>&1 &
  velmora_pid=$!
  pids+=("$velmora_pid")
  panel=$(find_control_panel) || fail "no control panel window"
  sleep 0.5  # the first paint and the initial focus
}

# Waits up to ten seconds for velmora to end by itself and checks its exit code; a velmora
# still running fails here instead of blocking the script until ctest kills it.
closed_cleanly() {
  wait_until "! kill -0 $velmora_pid 2>/dev/null" || fail "velmora did not end after $1"
  local status=0
  wait "$velmora_pid" || status=$?
  [ "$status" -eq 0 ] || fail "velmora ended with $status after $1"
}

said() { grep -q "$1" "$work/velmora.out"; }

# Answers the full-screen prompt on the display whose left edge is at $2 with a touch on
# the controller $1, which the driver turns into a pointer press; $3 names a screenshot
# of it.
answer_touch_prompt() {
  local controller=$1 left=$2 before
  before=$(grep -c 'index detected from multi-controller dialog' "$work/velmora.out" || true)
  find_window_at "$left" 0 1920 1080 >/dev/null || fail "no full-screen prompt at x $left"
  [ -z "${3:-}" ] || shot "$3" "1920x1080+$left+0"
  "$emulator" touch --controller "$controller" --screen $((left + 700)) 500 --hold 100 >/dev/null
  wait_until "[ \$(grep -c 'index detected from multi-controller dialog' \"$work/velmora.out\") -gt $before ]" ||
    fail "the prompt did not end"
}

# --- 1. the panel, digit keys and clicks ----------------------------------------------
set_global_dword CalTimeIn 1000
set_global_dword CommDlgDelay 1500
open_panel
panel_keys 1
wait_until "said 'Setting last touched controller index 0 as active'" ||
  fail "key 1 did not make the first display's controller current"
sleep 0.3
panel_shot panel-screen-selection
[ "$(field '.drivers.usb.selected')" = 0 ] || fail "the driver does not address controller 0"
echo "ok: key 1 selects the first display and its controller"

# A click on the second display, which has two controllers: the full-screen prompt asks for
# a touch, and the touched controller becomes current.
click_panel_display 2
answer_touch_prompt 2 1920 prompt-multiple-controllers
wait_until "[ \"\$(field '.drivers.usb.selected')\" = 2 ]" ||
  fail "the touched controller is not current"
echo "ok: a click on the second display asks for a touch and takes the touched controller"

# --- 2. a calibration from the Calibration tab on the second display ------------------
panel_keys 2
answer_touch_prompt 1 1920
wait_until "[ \"\$(field '.drivers.usb.selected')\" = 1 ]" ||
  fail "key 2 did not make the second display's controller current"
panel_keys ctrl+Tab
sleep 0.3
panel_shot panel-calibration
click_panel_at "$calibration_button"
window=$(find_calibration_window) || fail "no calibration window"
geometry=$(xdotool getwindowgeometry "$window" | tr -s ' ' | tr '\n' ' ')
case $geometry in
  *"Position: 1920,0"*"Geometry: 1920x1080"*) ;;
  *) fail "the calibration window is not on the second display: $geometry" ;;
esac
sleep 0.5
for code in $(codes_of 4); do
  read -r -a position <<<"$(target_position "$code" 1920 1080 20)"
  sleep 0.4
  "$emulator" touch --controller 1 --screen $((1920 + position[0])) "${position[1]}" \
    --hold "$hold_ms" >/dev/null
done
wait_until "[ \"\$(field '.controllers[1].calibration_mode')\" = false ]" ||
  fail "the calibration did not end its target stage"
sent=$(field '.controllers[1].sent.calibration')
[ "${#sent}" -eq 44 ] || fail "no four-point calibration was sent: '$sent'"
sleep 0.3
xdotool mousemove $((1920 + 8 + 50)) $((1080 - 49 + 20)) click 1
wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^CalWindow\$' 2>/dev/null)\" ]" ||
  fail "the calibration window stayed open"
[ "$(field '.controllers[1].stored.calibration')" = "$sent" ] || fail "Accept did not store"
echo "ok: the Calibration tab calibrates the second display ($sent)"

# --- 3. double-click assignment by touch ----------------------------------------------
panel_keys ctrl+shift+Tab
sleep 0.3
double_click_panel_display 1
prompt=$(find_named_window '^Dialog$') || fail "no assignment prompt"
[ -z "$shots" ] || import -window "$prompt" "$shots/prompt-select-controller.png"
"$emulator" touch --controller 2 --screen 2600 500 --hold "$hold_ms" >/dev/null
wait_until "[ \"\$(field '.controllers[2].sent.display_name')\" = DISPLAY1 ]" ||
  fail "the touched controller was not assigned to the first display"
wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^Dialog\$' 2>/dev/null)\" ]" ||
  fail "the assignment prompt stayed open"
[ "$(field '.controllers[2].stored.display_name')" != DISPLAY1 ] || fail "stored before Ok"
[ "$(field '[.controllers[].calibration_mode] | any')" = false ] || fail "left in calibration mode"
echo "ok: a double click assigns the touched controller to the display"

# --- 4. Ok commits, with the wait box centred on the current display ------------------
click_panel_at "$ok_button"
# The assigned controller's display is current now.
box=$(find_window_at 823 503 275 75) || fail "no wait box in the centre of the first display"
shot wait-box 335x135+793+473
closed_cleanly "Ok"
[ "$(field '.controllers[2].stored.display_name')" = DISPLAY1 ] || fail "Ok did not store the assignment"
echo "ok: Ok stores the assignment; the wait box showed on the current display"

# --- 5. Cancel restores, and without CommDlg there is no wait box ----------------------
set_global_dword CommDlg 0
open_panel
# The first display has two controllers since the assignment above.
panel_keys 1
answer_touch_prompt 0 0
double_click_panel_display 2
find_named_window '^Dialog$' >/dev/null || fail "no assignment prompt"
"$emulator" touch --controller 0 --screen 900 500 --hold "$hold_ms" >/dev/null
wait_until "[ \"\$(field '.controllers[0].sent.display_name')\" = DISPLAY2 ]" ||
  fail "the touched controller was not assigned to the second display"
sleep 0.3
click_panel_at "$cancel_button"
if find_window_at 2743 503 275 75 10 >/dev/null || find_window_at 823 503 275 75 1 >/dev/null; then
  fail "the wait box showed with CommDlg 0"
fi
closed_cleanly "Cancel"
[ "$(field '.controllers[0] | .sent.display_name == .stored.display_name')" = true ] &&
  [ "$(field '.controllers[0].sent.display_name')" != DISPLAY2 ] ||
  fail "Cancel did not restore the stored assignment"
echo "ok: Cancel restores the stored assignment; no wait box with CommDlg 0"

# --- 6. the auto-calibration countdown ------------------------------------------------
set_global_dword CalTimeIn 2
open_panel
# The second display's controller was touched last, so the panel opens on that display.
window=$(find_calibration_window) || fail "the countdown started no calibration"
geometry=$(xdotool getwindowgeometry "$window" | tr -s ' ' | tr '\n' ' ')
case $geometry in
  *"Position: 1920,0"*"Geometry: 1920x1080"*) ;;
  *) fail "the auto-calibration is not on the current display: $geometry" ;;
esac
# Through the focus, not sent to the window: the press closes and destroys the window, and
# a release sent after it would name a window that no longer exists.
xdotool windowfocus "$window" key Escape
wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^CalWindow\$' 2>/dev/null)\" ]" ||
  fail "the calibration window stayed open"
panel_keys Escape
closed_cleanly "Escape"
echo "ok: the countdown starts a calibration of the current display; Escape closes the panel"
