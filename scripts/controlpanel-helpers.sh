# shellcheck shell=bash
# Shell helpers for driving velmora's control panel on an X display: finding its windows,
# pressing keys in it and clicking its controls. Shared by scripts/demo and the end-to-end
# test; source it after calibration-helpers.sh.

# Where the controls sit in the control panel, relative to its window, on the fonts and
# style of a plain X server: the middle of each display in the monitor picture of two side
# by side, the calibration button of the Calibration tab, and the dialog's buttons.
panel_display_1="188 415"
panel_display_2="471 415"
calibration_button="388 595"
ok_button="437 661"
apply_button="609 661"
cancel_button="523 661"

# Runs the command (a string) until it succeeds, up to ten seconds.
wait_until() {
  for _ in $(seq 200); do
    eval "$1" && return 0
    sleep 0.05
  done
  return 1
}

# Sets the DWORD value $2 = $3 under the key $1 (below HKEY_LOCAL_MACHINE, which must exist)
# of the hive KORVEX_REGISTRY.
set_dword() {
  local key="[HKEY_LOCAL_MACHINE\\$1]" name=$2 value=$3
  local line
  line=$(printf '"%s"=dword:%08x' "$name" "$value")
  awk -v key="$key" -v name="\"$name\"=" -v line="$line" '
    { if (inside && index(tolower($0), tolower(name)) == 1) next }
    tolower($0) == tolower(key) { print; print line; inside = 1; next }
    /^\[/ { inside = 0 }
    { print }' "$KORVEX_REGISTRY" >"$KORVEX_REGISTRY.new"
  mv "$KORVEX_REGISTRY.new" "$KORVEX_REGISTRY"
}

# Sets a DWORD value under the program's global key of the hive.
set_global_dword() {
  set_dword 'SOFTWARE\Quillmoor\CurrentVersion\Global' "$1" "$2"
}

# A private desktop for velmora over the folder $1: an X server with two monitors (its id
# joins the caller's array pids), Qt on it, the folder as the temp folder (so the
# single-instance lock of other runs on this machine does not count) and the boxes on
# standard error.
start_private_desktop() {
  local work=$1
  export TMPDIR=$work
  start_private_x "$work/xvfb.log" || return 1
  pids+=("$private_x_pid")
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/xdg
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  export_x11_leak_suppressions
  export KORVEX_MESSAGES_TO_STDERR=1
}

# The built-in title in every language begins with the maker and the product.
find_control_panel() {
  find_named_window '^Orvent KORVEX '
}

# The id of a visible velmora window at x y with size w h; $5 tries of 50 ms [200].
find_window_at() {
  local x=$1 y=$2 width=$3 height=$4 tries=${5:-200} window geometry
  for _ in $(seq "$tries"); do
    for window in $(xdotool search --onlyvisible --classname velmora 2>/dev/null); do
      geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -s ' ' | tr '\n' ' ')
      case $geometry in
        *"Position: $x,$y "*"Geometry: ${width}x$height"*) echo "$window" && return 0 ;;
      esac
    done
    sleep 0.05
  done
  return 1
}

# Moves the pointer to "x y" of the control panel's window ($panel) and clicks there.
click_panel_at() {
  local point
  read -r -a point <<<"$1"
  xdotool mousemove --window "$panel" "${point[0]}" "${point[1]}" click 1
}

click_panel_display() {
  local name=panel_display_$1
  click_panel_at "${!name}"
}

double_click_panel_display() {
  local name=panel_display_$1 point
  read -r -a point <<<"${!name}"
  xdotool mousemove --window "$panel" "${point[0]}" "${point[1]}" click --repeat 2 --delay 80 1
}

# Presses keys in the control panel's window ($panel).
panel_keys() {
  xdotool windowfocus "$panel" key "$@"
}

# The scenario file $1 with each controller mounted on the monitor of its display number
# (the digits at the end of its display text) and its display text naming that monitor;
# controllers of a number this desktop has no monitor for stay unmounted.
mount_on_monitors() {
  local monitors
  monitors=$(xrandr --listmonitors | awk 'NR > 1 {
    name = $2; sub(/^[+*]+/, "", name)
    split($3, parts, /[x+]/); split(parts[1], width, "/"); split(parts[2], height, "/")
    printf "{\"name\":\"%s\",\"x\":%d,\"y\":%d,\"width\":%d,\"height\":%d}\n",
      name, parts[3], parts[4], width[1], height[1] }' | jq -s .)
  jq --argjson monitors "$monitors" '.controllers |= map(
    ((.display_text // "") | capture("(?<n>[0-9]+)$").n // "0" | tonumber) as $n
    | if $n >= 1 and $n <= ($monitors | length) then
        $monitors[$n - 1] as $m
        | .display_text = "\\\\.\\" + $m.name
        | .screen = {x: $m.x, y: $m.y, width: $m.width, height: $m.height}
      else . end)' "$1"
}
