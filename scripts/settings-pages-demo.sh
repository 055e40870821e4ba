# shellcheck shell=bash
# The demo's walk through the control panel's settings pages: the touch settings, click
# settings and edge bands changed with the pointer, Apply, the edge test screen and the drawing
# test on the second display, a screen cleaning, OK; then what the driver holds. Needs the
# demo's private X server with two monitors. Source it; scripts/demo --auto calls it after
# its own walk-through of the control panel.

# $1: build folder, $2: emulator program.
walk_settings_pages() {
  local build_dir=$1 emulator=$2 walk=$1/tests/e2e/e2e-settings-walk shots
  if [ "$(xrandr --listmonitors 2>/dev/null | head -1)" != "Monitors: 2" ]; then
    echo "== the settings pages walk needs two monitors; skipped"
    return 0
  fi
  [ -x "$walk" ] || cmake --build "$build_dir" --target e2e-settings-walk >/dev/null
  shots=$(mktemp -d "${TMPDIR:-/tmp}/korvex-settings-pages.XXXXXX")
  echo "== the control panel's settings pages, driven with the pointer"
  KORVEX_EMU=$emulator "$walk" ok --shots "$shots" || return 1
  echo "== the second display's controller now holds (touch word, right-click, edge bands)"
  "$emulator" state | jq -c '.controllers[] | select(.display_text | endswith("DISPLAY2")) |
    {position, sent: (.sent | {touch_settings, right_click_area, right_click_delay,
    edge_acceleration}), stored: (.stored | {touch_settings, right_click_area,
    right_click_delay})}'
  echo "== screenshots of the pages and test screens: $shots"
}
