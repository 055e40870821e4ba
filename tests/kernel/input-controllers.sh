# The controller watcher and the touch reader against the kernel's own devices: a touch
# screen made through /dev/uhid (no USB parent, read through hid-multitouch) and a real
# USB device on dummy_hcd; the boot loader's product is left alone.
source tests/kernel/lib.sh
source tests/platform/input/lanehelpers.sh
set -e

probe_start watch watch
probe_start bootloader uhid "KORVEX Boot Loader" 0xB007
probe_start controller uhid "KORVEX USB Touch Controller" 0x0001
probe_wait watch '^(arrived|changed) .*hidraw=/dev/hidraw[0-9]+ touch=/dev/input/event[0-9]+ '
line=$(grep -E 'touch=/dev/input/event' "$TMPDIR/watch.out" | tail -n 1)
touch=$(sed -E 's/.* touch=([^ ]+) .*/\1/' <<<"$line")
hidraw=$(sed -E 's/.* hidraw=([^ ]+) .*/\1/' <<<"$line")
[ -c "$touch" ] && [ -c "$hidraw" ] || lane_fail "no such nodes: $line"
grep -q 'product=0001 version=0100 usb=0 name=KORVEX USB Touch Controller$' <<<"$line" ||
  lane_fail "wrong identity: $line"
"$EVTEST" info "$touch" | grep -q '^name KORVEX USB Touch Controller' ||
  lane_fail "the touch node is another device: $("$EVTEST" info "$touch" | head -1)"

probe_start reader read "$touch"
probe_wait reader '^range '
probe_send controller "down 1000 2000" "move 1100 2100" "up" "down 500 600"
probe_wait reader '^sample 500 600 down$'
# Unplugged mid-touch.
probe_stop controller
probe_wait reader '^closed'
probe_stop reader
expect_file "$TMPDIR/reader.out" <<'LINES'
range 0 4095 0 4095
sample 1000 2000 down
sample 1100 2100 down
sample 1100 2100 up
sample 500 600 down
sample 500 600 up
closed: KORVEX USB Touch Controller: the device is gone
LINES
probe_wait watch '^removed .*name=KORVEX USB Touch Controller$'

# A real USB device: the port is its bus-port name and the version its bcdDevice.
usb=$(lane_usb_gadget korvex 0x2b6f 0x0001 "KORVEX USB Touch Controller")
port=$(basename "$usb")
probe_wait watch "^(arrived|changed) port=$port hidraw=/dev/hidraw[0-9]+ .* version=0100 usb=1 "
lane_remove_usb_gadgets || true  # its last rmdir may find nothing left
probe_wait watch "^removed port=$port "

probe_stop bootloader
probe_stop watch
! grep -qi 'product=b007' "$TMPDIR/watch.out" || lane_fail "the boot loader was reported"
