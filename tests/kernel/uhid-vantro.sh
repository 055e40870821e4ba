#!/usr/bin/env bash
# Vantro controllers as kernel HID devices: a uhid device has no USB device above it,
# so hidapi gives it release number 0, which reads as a Vantro without the byte
# protocol. The suite takes the version from the device's input device instead: the
# Vantro whose version has bit 15 set is asked through the kernel and identified, the
# one without it gets no byte.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

uhid_world "$repo/emulator/scenarios/vantro.json"
lane_wait_for 10 hidraw_count_is 0001 2
"$velmora" -b >"$work/velmora.out" 2>&1 || lane_fail "velmora -b ended with $?: $(tail -5 "$work/velmora.out")"
requests_with '.channel == "uhid" and .controller == 1 and .request == "byte" and .code == 86 and .status == 0 and .out == "96"' |
  grep -q . || lane_fail "the Vantro with the byte protocol was not identified through the kernel"
asked=$(requests_with '.controller == 0 and .request == "byte"')
[ -z "$asked" ] || lane_fail "the Vantro without the byte protocol was sent bytes: $(head -2 <<<"$asked")"
