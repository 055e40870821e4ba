# shellcheck shell=bash
# Shared by the kernel tests that run the emulator's controllers as kernel HID devices:
# emulated worlds in private folders (scripts/calibration-helpers.sh), with
# `korvex-emu run --uhid` or over the hub, and what the kernel made of them. Source it
# after lib.sh.
source scripts/calibration-helpers.sh

repo=$PWD
emulator=$KORVEX_BUILD_DIR/emulator/korvex-emu
velmora=$KORVEX_BUILD_DIR/src/app/velmora
qwc=$KORVEX_BUILD_DIR/tools/korvex-qwc/korvex-qwc
work=$TMPDIR/world
pids=()
trap 'stop_processes_and_remove "$TMPDIR/worlds"' EXIT

# emulated_world NAME SCENARIO [RUN OPTIONS...]: the emulator in its own folder
# ($TMPDIR/worlds/NAME, then $work) with the options; the program folder becomes the
# current one, as an installed suite's.
emulated_world() {
  local name=$1 scenario=$2
  shift 2
  work=$TMPDIR/worlds/$name
  mkdir -p "$work"
  start_emulated_world "$work" "$scenario" "$emulator" "$qwc" "$@" ||
    lane_fail "the emulator did not start: $(cat "$work/emulator.log")"
  pids+=("$emulator_pid")
  cd "$KORVEX_PROGRAM_FILES/korvex"
}

# uhid_world SCENARIO [RUN OPTIONS...]: the emulator with --uhid.
uhid_world() {
  emulated_world uhid "$1" --uhid "${@:2}"
}

# Ends the emulator the last world started.
stop_world() {
  kill "$emulator_pid"
  wait "$emulator_pid" || true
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

# The hidraw node of the controller at this scenario position.
hidraw_of_controller() {
  local folder
  for folder in /sys/class/hidraw/hidraw*; do
    if grep -qx "HID_PHYS=korvex-emu/controller$1" "$folder/device/uevent" 2>/dev/null; then
      echo "/dev/$(basename "$folder")"
      return 0
    fi
  done
  return 1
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
