# korvexd with a controller the kernel made (the emulator's, through /dev/uhid, without
# the emulator's own driver): the driver lists it and writes its hive entries as Plug
# and Play would, velmora's reload and its command-line calibration go through it, and
# stopping it removes its socket and its pointer device.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
grep -q "serial controllers are not served" "$work/korvexd.log" || lane_fail "no word on serial controllers"

[ "$(driver_request 0x2220C8 00000000)" = "0 01000000" ] || lane_fail "the driver does not count one controller"
list=$(driver_request 0x2220CC "$(printf '00%.0s' $(seq 255))")
[ "${list:0:6}" = "0 0101" ] || lane_fail "the driver's list: $list"
[ "$(driver_request 0x22218C 0000000000000000)" = "0 0100000000000000" ] || lane_fail "driver not ready"
[ "$(hive_text 'SYSTEM\CurrentControlSet\Services\korvexu\Enum' Count)" = dword:00000001 ] ||
  lane_fail "no Enum list in the hive: $(cat "$KORVEX_REGISTRY")"
instance=$(sed -n 's/^"0"="USB\\\\VID_2B6F&PID_0001\\\\\(.*\)"$/\1/p' "$KORVEX_REGISTRY")
[ -n "$instance" ] || lane_fail "no Enum entry in the hive: $(cat "$KORVEX_REGISTRY")"
grep -A2 -F "\\USB\\VID_2B6F&PID_0001\\$instance]" "$KORVEX_REGISTRY" |
  grep -qF '"Driver"="{745a17a0-74d3-11d0-b6fe-00a0c90f57da}\\0001"' ||
  lane_fail "no device key for $instance: $(cat "$KORVEX_REGISTRY")"
echo "ok: listed with its hive entries ($instance)"

# A touch settings word stored by hand comes into effect with velmora's reload.
python3 - "$KORVEX_REGISTRY" "$PARAMETERS" <<'PY'
import sys
path, key = sys.argv[1], sys.argv[2]
text = open(path).read()
section = "[HKEY_LOCAL_MACHINE\\" + key + "]"
assert section.lower() in text.lower(), "no parameters key"
start = text.lower().index(section.lower()) + len(section)
text = text[:start] + '\n"TouchSettings"=dword:81080803' + text[start:]
open(path, "w").write(text)
PY
"$VELMORA" -k >"$work/velmora-k.log" 2>&1 || lane_fail "velmora -k failed: $(cat "$work/velmora-k.log")"
[ "$(driver_request 0x2221C0 00000000)" = "0 03080881" ] || lane_fail "velmora -k did not reload the driver"
echo "ok: velmora -k reloads the driver's settings"

calibrate -q 4 -i 5 -d 1
calibration=$(hive_text "$PARAMETERS" CalibrationData)
[ "${calibration:0:4}" = "hex:" ] && [ "${#calibration}" -eq $((4 + 22 * 3 - 1)) ] ||
  lane_fail "no four-point calibration stored: $calibration"
echo "ok: velmora -q 4 stored $calibration"

node=$(pointer_node) || lane_fail "no pointer device"
stop_korvexd
[ ! -e "$KORVEX_RUNTIME_DIR/USBQmr" ] || lane_fail "the socket outlived korvexd"
! "$EVTEST" find "$POINTER_NAME" >/dev/null 2>&1 || lane_fail "the pointer device outlived korvexd"
[ ! -e "$node" ] || [ "$("$EVTEST" info "$node" 2>/dev/null | sed -n 's/^name //p')" != "$POINTER_NAME" ] ||
  lane_fail "the pointer device outlived korvexd"
echo "ok: stopping removes the socket and the pointer device"
