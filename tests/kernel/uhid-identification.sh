#!/usr/bin/env bash
# The demo scenario's USB controllers as kernel HID devices: velmora's start-up
# identification and its one-shot actions reach them through /dev/hidrawN (the
# emulator logs what came through the kernel as channel "uhid"), the HID hub offers
# them no more, and the serial controller stays on its tunnel.
source tests/kernel/lib.sh
source tests/kernel/uhidworld.bash
set -euo pipefail

uhid_world "$repo/emulator/scenarios/demo.json"
lane_wait_for 10 hidraw_count_is 0001 2
for node in $(hidraw_nodes 0001); do
  [ -c "$node" ] || lane_fail "$node is no character device"
done

# Each one-shot action runs the start-up identification of every controller first.
for action in -k -u -b; do
  "$velmora" "$action" >"$work/velmora$action.out" 2>&1 ||
    lane_fail "velmora $action ended with $?: $(tail -5 "$work/velmora$action.out")"
done

# The identification (0x56) of both USB controllers came through the kernel.
for controller in 1 2; do
  requests_with '.channel == "uhid" and .controller == $c and .request == "byte" and .code == 86 and .status == 0' \
    --argjson c "$controller" | grep -q . ||
    lane_fail "no identification of controller $controller through the kernel"
done
# The hub saw nothing of them, and the serial controller kept its tunnel.
hub=$(requests_with '.channel == "hid" or .channel == "bootloader"')
[ -z "$hub" ] || lane_fail "the hub carried requests: $(head -3 <<<"$hub")"
requests_with '.channel == "tunnel" and .controller == 0 and .request == "IOCTL_EXCHANGE_BYTE"' | grep -q . ||
  lane_fail "the serial controller was not identified over its tunnel"
# -k had the USB driver reload the stored settings of both controllers.
for controller in 1 2; do
  requests_with '.channel == "usb" and .controller == $c and .request == "IOCTL_RELOAD_SETTINGS"' \
    --argjson c "$controller" | grep -q . || lane_fail "velmora -k sent controller $controller no reload"
done

# The replies reached velmora: the capacitive command (-b) went to the capacitive
# controller only, which it knows from its identification 0x87 read through the kernel.
state=$("$emulator" state)
[ "$(jq '.controllers[2].firmware.capacitive_commands' <<<"$state")" -eq 1 ] ||
  lane_fail "the capacitive controller did not get one capacitive command"
[ "$(jq '.controllers[1].firmware.capacitive_commands' <<<"$state")" -eq 0 ] ||
  lane_fail "the resistive controller got a capacitive command"
