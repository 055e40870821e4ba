# The driver's udev rules on a controller the kernel made: its touch screen is kept from
# the desktop's input stack, and its arrival asks systemd for korvexd.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

for folder in /etc/udev/rules.d /usr/lib/udev/rules.d /lib/udev/rules.d; do
  [ -d "$folder" ] && mount -t tmpfs tmpfs "$folder"
done
cp packaging/71-korvex-driver.rules /etc/udev/rules.d/

korvex_one_controller
hid=$(readlink -f "$(ls -d /sys/class/hidraw/hidraw*/device | head -1)")
lane_wait_for 10 ls "$hid"/input/input*/event* >/dev/null
event=$(readlink -f "$(ls -d "$hid"/input/input*/event* | head -1)")
properties() { udevadm test --action="$2" "$1" 2>/dev/null; }

grep -q '^LIBINPUT_IGNORE_DEVICE=1' <<<"$(properties "$event" add)" ||
  lane_fail "the controller's touch screen is left to the desktop: $(properties "$event" add)"
grep -q '^SYSTEMD_WANTS=.*korvexd.service' <<<"$(properties "$hid" add)" ||
  lane_fail "the controller's arrival does not ask for korvexd: $(properties "$hid" add)"
! grep -q '^SYSTEMD_WANTS=' <<<"$(properties "$hid" change)" || lane_fail "a change asks for korvexd"
echo "ok: the touch screen is ignored by the desktop and the arrival starts korvexd"
