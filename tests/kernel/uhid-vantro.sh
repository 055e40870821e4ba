#!/usr/bin/env bash
# Vantro controllers as kernel HID devices: a uhid device has no USB device above it,
# so hidraw knows no release number for it (hidapi says 0). That is no version with
# bit 15 clear: the Vantro whose firmware speaks the byte protocol is still asked
# through the kernel, and its identification reaches velmora.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

uhid_world "$repo/emulator/scenarios/vantro.json"
lane_wait_for 10 hidraw_count_is 0001 2
"$velmora" -b >"$work/velmora.out" 2>&1 || lane_fail "velmora -b ended with $?: $(tail -5 "$work/velmora.out")"
requests_with '.channel == "uhid" and .controller == 1 and .request == "byte" and .code == 86 and .status == 0 and .out == "96"' |
  grep -q . || lane_fail "the Vantro with the byte protocol was not identified through the kernel"
