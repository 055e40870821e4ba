#!/usr/bin/env bash
# A report flash over real hidraw (scripts/flash-demo's sequence, with the USB
# controller as a kernel HID device): the controller enters its boot loader (its kernel
# device goes and product 0xB007 comes), takes every block of the sample firmware as
# output reports, and after leaving the boot loader and the re-scan runs version 2.2
# with exactly the sample image in its flash; the hub carried nothing of it.
source tests/kernel/lib.sh
set -euo pipefail

out=$TMPDIR/flash.out
scripts/flash-demo --uhid >"$out" 2>&1 ||
  lane_fail "flash-demo --uhid ended with $?: $(tr '\r' '\n' <"$out" | grep -v '%' | tail -15)"
said() { grep -q "$1" "$out" || lane_fail "flash-demo did not say \"$1\": $(tr '\r' '\n' <"$out" | grep -v '%' | tail -15)"; }
said 'entering the boot loader:.0$'
said 'boot loader found:.1$'
said '^Complete\.'
# Every report came through the kernel, none through the hub.
channels=$(sed -n '/^== requests by channel/,/^$/p' "$out")
if grep -Eq ' (hid|bootloader)$' <<<"$channels"; then
  lane_fail "the hub carried requests: $channels"
fi
blocks=$(head -1 emulator/firmware/korvex-firmware-22.reports.txt | cut -d' ' -f2)
uhid=$(awk '$2 == "uhid" { print $1 }' <<<"$channels")
[ "${uhid:-0}" -gt "$blocks" ] || lane_fail "only ${uhid:-0} requests through the kernel for $blocks blocks: $channels"

after=$(sed -n '/^== after the update/,$p' "$out")
grep -q 'controller runs version 0x16' <<<"$after" || lane_fail "the controller does not run 2.2: $after"
image=$(sha256sum emulator/firmware/korvex-firmware-22.bin | cut -d' ' -f1)
state=$(tail -1 <<<"$after")
[ "$(jq -r '.[] | select(.kind == "usb") | .flash' <<<"$state")" = "$image" ] ||
  lane_fail "the flash does not hold the sample image: $state"
