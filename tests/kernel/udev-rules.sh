# The package's udev rules on real devices: the hidraw rule tags a KORVEX
# controller's hidraw node for the logged-in user (uaccess) and leaves another
# vendor's alone; the co-installer's rule asks systemd for its unit when a
# controller is added.
source tests/kernel/lib.sh
set -euo pipefail

# Only the package's rules, so that Debian's own (which tag some security keys'
# hidraw nodes too) cannot answer for them.
for folder in /etc/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d; do
  [ -d "$folder" ] && mount -t tmpfs tmpfs "$folder"
done
cp packaging/70-korvex-hidraw.rules "$KORVEX_BUILD_DIR/packaging/90-korvex-coinstaller.rules" \
  /etc/udev/rules.d/

korvex=$(lane_usb_gadget korvex 0x2B6F 0x0001 "KORVEX USB Touch Controller")
other=$(lane_usb_gadget other 0x1234 0x5678 "Another Vendor's Device")

# udevadm test DEVICE ACTION: the properties the rules give the device.
properties() { udevadm test --action="$2" "$1" 2>/dev/null; }

hidraw_path() { readlink -f "$(dirname "$(ls -d "$1"/*/*/hidraw/hidraw*)")/$(ls "$1"/*/*/hidraw)"; }

korvex_hidraw=$(properties "$(hidraw_path "$korvex")" add)
grep -Eq '^(CURRENT_)?TAGS=.*:uaccess:' <<<"$korvex_hidraw" ||
  lane_fail "the KORVEX hidraw node is not tagged uaccess: $korvex_hidraw"
other_hidraw=$(properties "$(hidraw_path "$other")" add)
! grep -q uaccess <<<"$other_hidraw" || lane_fail "another vendor's hidraw node is tagged uaccess"

korvex_usb=$(properties "$korvex" add)
grep -q "^SYSTEMD_WANTS=.*@$(basename "$korvex").service" <<<"$korvex_usb" ||
  lane_fail "the controller's arrival asks systemd for no co-installer unit: $korvex_usb"
! grep -q '^SYSTEMD_WANTS=' <<<"$(properties "$other" add)" ||
  lane_fail "another vendor's device asks for the co-installer"
! grep -q '^SYSTEMD_WANTS=' <<<"$(properties "$korvex" change)" ||
  lane_fail "a change event asks for the co-installer again"
