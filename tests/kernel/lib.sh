# Helpers for the kernel lane's tests (run in the guest by scripts/kernel-test).

lane_fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# lane_wait_for SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds.
lane_wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || lane_fail "gave up after $seconds s waiting for: $*"
    sleep 0.1
  done
}

# lane_usb_gadget NAME VENDOR PRODUCT PRODUCT_STRING: a real USB HID device on the
# dummy host controller, made with a configfs gadget; prints the new device's sysfs
# folder under /sys/bus/usb/devices once the kernel has enumerated it and bound its
# HID interface. The gadget's vendor collection has one 63-byte feature report.
lane_usb_gadget() {
  local name=$1 vendor=$2 product=$3 text=$4
  local gadget=/sys/kernel/config/usb_gadget/$name before after device
  before=$(ls /sys/bus/usb/devices)
  mkdir "$gadget" "$gadget/strings/0x409" "$gadget/configs/c.1" "$gadget/functions/hid.usb0" ||
    lane_fail "cannot make the USB gadget $name"
  echo "$vendor" >"$gadget/idVendor"
  echo "$product" >"$gadget/idProduct"
  echo 0x0100 >"$gadget/bcdDevice"
  echo "$text" >"$gadget/strings/0x409/product"
  echo Orvent >"$gadget/strings/0x409/manufacturer"
  echo 0 >"$gadget/functions/hid.usb0/protocol"
  echo 0 >"$gadget/functions/hid.usb0/subclass"
  echo 64 >"$gadget/functions/hid.usb0/report_length"
  printf '\x06\x00\xff\x09\x01\xa1\x01\x85\x01\x15\x00\x26\xff\x00\x75\x08\x95\x3f\x09\x01\xb1\x02\xc0' \
    >"$gadget/functions/hid.usb0/report_desc"
  ln -s "$gadget/functions/hid.usb0" "$gadget/configs/c.1/"
  # Each gadget needs a UDC of its own; dummy_hcd offers one per instance.
  local udc
  for udc in $(ls /sys/class/udc); do
    grep -qx "$udc" /sys/kernel/config/usb_gadget/*/UDC 2>/dev/null && continue
    echo "$udc" >"$gadget/UDC" && break
  done
  lane_wait_for 20 lane_new_hid_device "$before"
  after=$(ls /sys/bus/usb/devices)
  for device in $after; do
    grep -qx "$device" <<<"$before" && continue
    case $device in *:*) continue ;; esac
    echo "/sys/bus/usb/devices/$device"
    return
  done
}

lane_new_hid_device() {
  local device
  for device in $(ls /sys/bus/usb/devices); do
    grep -qx "$device" <<<"$1" && continue
    ls /sys/bus/usb/devices/"$device"/*/*/hidraw >/dev/null 2>&1 && return 0
  done
  return 1
}

# Takes every USB gadget down again (the runner calls it after each test).
lane_remove_usb_gadgets() {
  local gadget link
  for gadget in /sys/kernel/config/usb_gadget/*/; do
    [ -d "$gadget" ] || continue
    echo "" >"$gadget/UDC" 2>/dev/null
    for link in "$gadget"configs/*/*; do [ -L "$link" ] && rm "$link"; done
    rmdir "$gadget"configs/*/strings/* "$gadget"configs/* "$gadget"functions/* \
      "$gadget"strings/* "$gadget" 2>/dev/null
  done
}
