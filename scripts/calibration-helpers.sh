# shellcheck shell=bash
# Shell helpers shared by scripts/demo and the end-to-end test: a private X server with
# two RandR monitors, and where the calibration screen draws its targets. Source it.

# Starts Xvfb on the first free display number of KORVEX_X_DISPLAYS (FIRST-LAST, 91-160
# unless set) with two 1920 x 1080 monitors side by side (DISPLAY1 primary, DISPLAY2 right
# of it). Sets DISPLAY and private_x_pid; the server's output goes to the file $1.
start_private_x() {
  local log=$1 number="" candidate range=${KORVEX_X_DISPLAYS:-91-160}
  if ! [[ $range =~ ^([0-9]+)-([0-9]+)$ ]] || ((10#${BASH_REMATCH[1]} > 10#${BASH_REMATCH[2]})); then
    echo "KORVEX_X_DISPLAYS must be FIRST-LAST, such as 91-160, not \"$range\"" >&2
    return 1
  fi
  for candidate in $(seq "$((10#${BASH_REMATCH[1]}))" "$((10#${BASH_REMATCH[2]}))"); do
    if [ ! -e "/tmp/.X$candidate-lock" ] && [ ! -e "/tmp/.X11-unix/X$candidate" ]; then
      number=$candidate
      break
    fi
  done
  [ -n "$number" ] || return 1
  # Without -noreset the monitors vanish when xrandr disconnects.
  Xvfb ":$number" -screen 0 3840x1080x24 -nolisten tcp -noreset >"$log" 2>&1 &
  private_x_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    xrandr >/dev/null 2>&1 && break
    sleep 0.05
  done
  xrandr --setmonitor DISPLAY1 1920/508x1080/286+0+0 screen >/dev/null &&
    xrandr --setmonitor DISPLAY2 1920/508x1080/286+1920+0 none >/dev/null
}

# Location codes of the built-in point sets, in target order.
codes_of() {
  case $1 in
    4) echo "11 F1 FF 1F" ;;
    5) echo "11 F1 FF 1F 88" ;;
    9) echo "11 81 F1 F8 FF 8F 1F 18 88" ;;
    25) echo "11 41 81 C1 F1 F4 F8 FC FF CF 8F 4F 1F 1C 18 14 44 84 C4 C8 CC 8C 4C 48 88" ;;
    28) echo "11 31 61 A1 D1 F1 F3 F6 FA FD FF DF AF 6F 3F 1F 1D 1A 16 13 33 D3 DD 3D 66 A6 AA 6A" ;;
  esac
}

# The centre of the target with a location code on a display of the given size with the
# inset percentage, as the screen places it; printed as "x y" relative to the display.
target_position() {
  local code=$1 width=$2 height=$3 inset=$4
  awk -v code="$((16#$code))" -v w="$width" -v h="$height" -v inset="$inset" 'BEGIN {
    column = int(code / 16) % 16 - 1; row = code % 16 - 1
    f = 1 - 2 * inset / 100
    x0 = int(column / 14 * w); y0 = int(row / 14 * h)
    printf "%d %d\n", int((x0 - int(w / 2)) * f + int(w / 2)), int((y0 - int(h / 2)) * f + int(h / 2))
  }'
}

# The id of the first visible window whose title matches the pattern, waiting up to ten
# seconds for it.
find_named_window() {
  local window
  for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) &&
      [ -n "$window" ] && echo "$window" && return 0
    sleep 0.05
  done
  return 1
}

# The id of the visible calibration window, waiting up to ten seconds for it.
find_calibration_window() {
  find_named_window '^CalWindow$'
}

# Ends the script with the test runner's skip code when one of the tools is missing.
skip_without_tools() {
  local tool
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIPPED: $tool is not installed (scripts/install-deps installs it)"
      exit 77
    fi
  done
}

# Points the suite's locations into the folder $1, installs an empty configuration file
# (built with the korvex-qwc program $4) so that the drivers count as present, creates
# the program's global key as the installer does, and starts the emulator $3 with the
# scenario $2 and any further arguments as run options (--pointer, --pointer-output). Sets
# emulator_pid; returns non-zero when the emulator does not come up.
start_emulated_world() {
  local work=$1 scenario=$2 emulator=$3 qwc=$4
  shift 4
  export KORVEX_RUNTIME_DIR=$work/run KORVEX_REGISTRY=$work/registry.reg
  export KORVEX_PROGRAM_FILES=$work/programs KORVEX_WINDOWS_DIR=$work/windows
  mkdir -p "$KORVEX_PROGRAM_FILES/korvex"
  echo 'root "ROOT" empty' >"$work/default.txt"
  "$qwc" build "$work/default.txt" "$KORVEX_PROGRAM_FILES/korvex/default.qwc" >/dev/null
  printf '%s\n\n%s\n\n' 'Windows Registry Editor Version 5.00' \
    '[HKEY_LOCAL_MACHINE\SOFTWARE\Quillmoor\CurrentVersion\Global]' >"$KORVEX_REGISTRY"
  "$emulator" run --scenario "$scenario" "$@" >"$work/emulator.log" 2>&1 &
  emulator_pid=$!
  for _ in $(seq 200); do
    [ -S "$KORVEX_RUNTIME_DIR/emu" ] && return 0
    sleep 0.05
  done
  return 1
}

# Sanitizer builds: the X platform plugin's libraries leak on their own.
export_x11_leak_suppressions() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  export LSAN_OPTIONS="suppressions=$here/lsan-x11.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Stops the processes whose ids the caller's array pids holds and removes the folder $1; for
# an EXIT trap.
stop_processes_and_remove() {
  local pid
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$1"
}
