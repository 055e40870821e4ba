# The guest offers what the other kernel tests need: the HID, input and USB gadget
# interfaces of a real kernel.
source tests/kernel/lib.sh
set -e

for node in /dev/uhid /dev/uinput; do
  [ -c "$node" ] || lane_fail "$node is missing"
done
[ -d /sys/class/hidraw ] || lane_fail "the kernel has no hidraw class"
[ -d /sys/kernel/config/usb_gadget ] || lane_fail "configfs has no usb_gadget (libcomposite)"
ls /sys/class/udc | grep -q dummy_udc || lane_fail "no dummy UDC"
[ -x "$KORVEX_BUILD_DIR/src/app/velmora" ] || lane_fail "no velmora in $KORVEX_BUILD_DIR"
touch "$TMPDIR/writable" || lane_fail "TMPDIR is not writable"
