# velmora's 25-point linearization (-q 25 -l) through korvexd, with a controller the
# kernel made, after a four-point calibration as a technician runs them: the table is
# stored under the controller's parameters key and is the one in effect.
source tests/kernel/lib.sh
source tests/kernel/korvexd-helpers
set -euo pipefail

korvex_one_controller
start_korvexd
calibrate -q 4 -i 5 -d 1
calibrate -q 25 -i 5 -d 1 -l x
linearization=$(hive_text "$PARAMETERS" LinearizationData)
[ "${#linearization}" -eq $((4 + 127 * 3 - 1)) ] ||
  lane_fail "no 25-point linearization: $linearization; velmora said: $(cat "$work/velmora.log")"
[ "$(driver_request 0x222178 "$(printf '00%.0s' $(seq 300))" | cut -c1-6)" = "0 $(tr -d , <<<"${linearization#hex:}" | cut -c1-4)" ] ||
  lane_fail "the driver's table in effect is not the stored one"
echo "ok: velmora -q 25 -l stored a 25-point linearization, in effect in the driver"
