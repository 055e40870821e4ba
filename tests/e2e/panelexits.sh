#!/usr/bin/env bash
# The ways out of the control panel and its keys as a desktop user meets them, on a virtual
# X server with two RandR monitors and the controller emulator (one controller on the first
# display, two on the second): Escape and Enter after a click inside a page, the prompts on
# the display with two controllers, velmora ended by signals, by the loss of the X server
# and by kill -9 while a screen cleaning or the touch-assignment prompt holds controllers in
# calibration mode, and the configuration prompt at start-up.
#
#   panelexits.sh VELMORA KORVEX_EMU KORVEX_QWC
#
# Exits 77 (skipped) when the X tools are missing.
set -euo pipefail

velmora=$1 emulator=$2 qwc=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/calibration-helpers.sh"
source "$here/../../scripts/controlpanel-helpers.sh"

skip_without_tools Xvfb xrandr xdotool jq

fail() {
  echo "FAILED: $*" >&2
  if [ -n "${work:-}" ] && [ -f "$work/velmora.out" ]; then
    echo "velmora said:" >&2
    tail -n 20 "$work/velmora.out" >&2
  fi
  exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/korvex-exits-e2e.XXXXXX")
pids=()
trap 'stop_processes_and_remove "$work"' EXIT
start_private_desktop "$work" || fail "no free X display number"
start_emulated_world "$work" "$here/controlpanel.json" "$emulator" "$qwc" ||
  fail "the emulator did not start: $(cat "$work/emulator.log")"
pids+=("$emulator_pid")
# Every page and tool, in the basic view: Screen Selection, Calibration, Click Settings,
# Touch Settings, Tools.
cat >"$work/panes.txt" <<'EOF'
root "ROOT" empty
node "control panel\config\base\pane\calibration" bool true
node "control panel\config\base\pane\click config" bool true
node "control panel\config\base\pane\touch config" bool true
node "control panel\config\base\pane\Tools" bool true
node "control panel\config\base\pane\Tools\Cleaning" bool true
node "control panel\config\base\pane\Tools\Controller Info" bool true
node "control panel\config\base\pane\Tools\Drawing Test" bool true
EOF
"$qwc" build "$work/panes.txt" "$KORVEX_PROGRAM_FILES/korvex/default.qwc" >/dev/null
set_global_dword CalTimeIn 1000
set_global_dword CommDlgDelay 0

field() { "$emulator" state | jq -r "$1"; }
said() { grep -q "$1" "$work/velmora.out"; }
in_calibration_mode() { [ "$(field ".controllers[$1].calibration_mode")" = true ]; }
# Touch and sound as the controller's driver has them in effect and as it stored them.
sound_back() { [ "$(field ".controllers[$1] | .sent.touch_settings == .stored.touch_settings")" = true ]; }

# Where controls sit in the panel with every page (the basic view).
inset_slider="300 557"
touch_down_button="42 113"
screen_cleaning_button="95 255"

open_panel() {
  "$velmora" >"$work/velmora.out" 2>&1 &
  velmora_pid=$!
  pids+=("$velmora_pid")
  panel=$(find_control_panel) || fail "no control panel window"
  sleep 0.5
}

# Waits for velmora to end and checks its exit code against $1.
ended_with() {
  local expected=$1 what=$2 status=0
  wait_until "! kill -0 $velmora_pid 2>/dev/null" || fail "velmora did not end after $what"
  wait "$velmora_pid" || status=$?
  [ "$status" -eq "$expected" ] || fail "velmora ended with $status after $what, not $expected"
}

# Opens the panel on the first display's controller and goes $1 tabs to the right.
open_page() {
  open_panel
  panel_keys 1
  wait_until "said 'Setting last touched controller index 0 as active'" || fail "key 1 selected nothing"
  local step
  for step in $(seq "$1"); do
    panel_keys ctrl+Tab
  done
  sleep 0.3
}

# --- 1. Escape and Enter after a click inside a page -------------------------------------
open_page 1
click_panel_at "$inset_slider"
sleep 0.2
xdotool key Escape
ended_with 0 "Escape after a click on the inset slider"
echo "ok: Escape after a click on the Calibration page closes the panel"

open_page 3
click_panel_at "$touch_down_button"
sleep 0.2
xdotool key Return
ended_with 0 "Enter after a click on Touch Down"
[ "$(field '.controllers[0].stored.touch_settings')" = "$(field '.controllers[0].sent.touch_settings')" ] &&
  [ $(($(field '.controllers[0].stored.touch_settings') & 0x10000000)) -ne 0 ] ||
  fail "Enter did not store the touch mode as Ok does"
echo "ok: Enter after a click on the Touch Settings page is Ok"

# A calibration abandoned with Escape gives the focus back to its button; the next Escape
# closes the panel.
open_page 1
click_panel_at "$calibration_button"
window=$(find_calibration_window) || fail "no calibration window"
xdotool windowfocus "$window" key Escape
wait_until "[ -z \"\$(xdotool search --onlyvisible --name '^CalWindow\$' 2>/dev/null)\" ]" ||
  fail "the calibration window stayed open"
sleep 0.3
xdotool key Escape
ended_with 0 "Escape after an abandoned calibration"
echo "ok: Escape after an abandoned calibration closes the panel"

# --- 2. the display with two controllers -------------------------------------------------
open_panel
# Digits work after the focus went into the button row.
panel_keys Tab Tab Tab 2
prompt=$(find_window_at 1920 0 1920 1080) || fail "key 2 after Tab opened no prompt"
sleep 0.2
xdotool windowfocus "$prompt" key Escape
wait_until "said '1 index detected from multi-controller dialog'" ||
  fail "the prompt closed by Escape did not take the display's first controller"
wait_until "[ \"\$(field '.drivers.usb.selected')\" = 1 ]" || fail "controller 1 is not current"
echo "ok: digits after Tab; the prompt closed without a touch takes the display's first controller"

# A double click slower than the 150 ms of a plain selection, on the display with two
# controllers: their full-screen prompt, on the other display than the panel, would leave
# the second click to a panel it blocks; the assignment by touch comes instead.
double_click_delay=300
read -r -a point <<<"$panel_display_2"
xdotool mousemove --window "$panel" "${point[0]}" "${point[1]}" \
  click --repeat 2 --delay "$double_click_delay" 1
find_named_window '^Dialog$' >/dev/null || fail "a slow double click opened no assignment prompt"
[ "$(field '[.controllers[].calibration_mode] | all')" = true ] || fail "the prompt holds no controllers"
"$emulator" touch --controller 0 --screen 900 500 --hold 1000 >/dev/null
wait_until "[ \"\$(field '.controllers[0].sent.display_name')\" = DISPLAY2 ]" ||
  fail "the touched controller was not assigned to the second display"
echo "ok: a slow double click on the display with two controllers asks for the assignment"
# Cancel gives the controller its stored display back for what follows.
sleep 0.3
click_panel_at "$cancel_button"
ended_with 0 "Cancel"
[ "$(field ".controllers[0].sent.display_name")" = "$(field ".controllers[0].stored.display_name")" ] ||
  fail "Cancel kept the assignment: $(field ".controllers[0] | [.sent.display_name, .stored.display_name]")"

# --- 3. ended from outside while controllers are in calibration mode ---------------------
# A screen cleaning holds the first display's controller, with its sound muted.
start_cleaning() {
  open_page 4
  click_panel_at "$screen_cleaning_button"
  wait_until "in_calibration_mode 0" || fail "the cleaning did not start"
}

for signal in TERM INT HUP; do
  start_cleaning
  kill -s "$signal" "$velmora_pid"
  ended_with $((128 + $(kill -l "$signal"))) "SIG$signal"
  ! in_calibration_mode 0 || fail "SIG$signal during a cleaning left calibration mode on"
  sound_back 0 || fail "SIG$signal during a cleaning left the sound muted"
done
echo "ok: SIGTERM, SIGINT and SIGHUP during a cleaning give touch and sound back"

# The touch-assignment prompt holds every controller.
open_panel
double_click_panel_display 1
find_named_window '^Dialog$' >/dev/null || fail "no assignment prompt"
[ "$(field '[.controllers[].calibration_mode] | all')" = true ] || fail "the prompt holds no controllers"
kill -TERM "$velmora_pid"
ended_with 143 "SIGTERM"
[ "$(field '[.controllers[].calibration_mode] | any')" = false ] ||
  fail "SIGTERM during the assignment prompt left controllers in calibration mode"
echo "ok: SIGTERM during the assignment prompt gives every controller back"

# Killed outright nothing can clean up; the next start of velmora does, even a one-shot one.
start_cleaning
kill -KILL "$velmora_pid"
wait "$velmora_pid" 2>/dev/null || true
in_calibration_mode 0 || fail "kill -9 unexpectedly left calibration mode"
"$velmora" -k >>"$work/velmora.out" 2>&1 || fail "velmora -k failed"
! in_calibration_mode 0 || fail "the next start left the stray calibration mode on"
echo "ok: after kill -9 the next start of velmora leaves calibration mode"

# The display lost during a cleaning; it takes the X server with it.
start_cleaning
kill "$private_x_pid"
ended_with 1 "the X server went away"
! in_calibration_mode 0 || fail "the lost display left calibration mode on"
sound_back 0 || fail "the lost display left the sound muted"
echo "ok: the X server lost during a cleaning gives touch and sound back"

# --- 4. the configuration prompt at start-up, on a new X server -------------------------
start_private_desktop "$work" || fail "no free X display number"
# With the shipped start-up script the emulated controllers run a frequency none of its
# configurations sets; a stored configuration number makes the panel offer it back. The
# second display was touched last, so the panel opens on it, with the pointer there too.
cp "$here/../../src/script/lua/default.lua" "$KORVEX_PROGRAM_FILES/korvex/"
set_dword 'SYSTEM\CurrentControlSet\Services\korvexu\Korvexu1' ConfigurationIndex 0
"$emulator" touch --controller 1 --screen 2600 500 --hold 100 >/dev/null
xdotool mousemove 2600 500
"$velmora" >"$work/velmora.out" 2>&1 &
velmora_pid=$!
pids+=("$velmora_pid")
prompt=$(find_window_at 1920 0 1920 1080) || fail "no prompt for the display's two controllers"
xdotool windowfocus "$prompt" key Escape
prompt=$(find_named_window '^Form$') || fail "no configuration prompt"
eval "$(xdotool getwindowgeometry --shell "$prompt")"
centre_x=$((X + WIDTH / 2)) centre_y=$((Y + HEIGHT / 2))
[ $((centre_x - 2880)) -le 2 ] && [ $((2880 - centre_x)) -le 2 ] &&
  [ $((centre_y - 540)) -le 2 ] && [ $((540 - centre_y)) -le 2 ] ||
  fail "the configuration prompt at start-up is not centred on the second display: $X,$Y ${WIDTH}x$HEIGHT"
xdotool mousemove $((X + WIDTH * 3 / 4)) $((Y + HEIGHT - 20)) click 1
panel=$(find_control_panel) || fail "no control panel after the configuration prompt"
sleep 0.5
panel_keys Escape
ended_with 0 "Escape"
echo "ok: the configuration prompt at start-up opens in the middle of the display it concerns"
