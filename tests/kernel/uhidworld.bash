# shellcheck shell=bash
# Shared by the kernel tests that run the emulator's controllers as kernel HID devices:
# the emulated world in a private folder (scripts/calibration-helpers.sh) with
# `korvex-emu run --uhid`, and what the kernel made of it. Source it after lib.sh.
source scripts/calibration-helpers.sh

repo=$PWD
emulator=$KORVEX_BUILD_DIR/emulator/korvex-emu
velmora=$KORVEX_BUILD_DIR/src/app/velmora
qwc=$KORVEX_BUILD_DIR/tools/korvex-qwc/korvex-qwc
work=$TMPDIR/world
pids=()
mkdir -p "$work"
trap 'stop_processes_and_remove "$work"' EXIT

# uhid_world SCENARIO [RUN OPTIONS...]: the emulator with --uhid and the options; the
# program folder becomes the current one, as an installed suite's.
uhid_world() {
  local scenario=$1
  shift
  start_emulated_world "$work" "$scenario" "$emulator" "$qwc" --uhid "$@" ||
    lane_fail "the emulator did not start: $(cat "$work/emulator.log")"
  pids+=("$emulator_pid")
  cd "$KORVEX_PROGRAM_FILES/korvex"
}

# The hidraw nodes of the vendor's devices with this product (hex, four digits), one a line.
hidraw_nodes() {
  local product=$1 folder
  for folder in /sys/class/hidraw/hidraw*; do
    [ -e "$folder" ] || continue
    if grep -qi "^HID_ID=0003:00002B6F:0000$product\$" "$folder/device/uevent"; then
      echo "/dev/$(basename "$folder")"
    fi
  done
}

# Succeeds when exactly N devices of the product are there.
hidraw_count_is() {
  [ "$(hidraw_nodes "$1" | grep -c .)" -eq "$2" ]
}

# requests_with FILTER [JQ OPTIONS...]: the emulator's log lines for which the jq
# condition holds (jq -e cannot tell, since it looks at the last line only).
requests_with() {
  local filter=$1
  shift
  "$emulator" log | jq -c "$@" "select($filter)"
}
