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
