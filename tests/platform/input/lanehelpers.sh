# Helpers for the kernel lane's input tests (tests/kernel/input-*.sh): run
# korvex-input-probe and korvex-evtest in the background and talk to them.

PROBE=$KORVEX_BUILD_DIR/tests/platform/input/korvex-input-probe
EVTEST=$KORVEX_BUILD_DIR/tools/korvex-evtest/korvex-evtest
[ -x "$PROBE" ] || lane_fail "no $PROBE; build first"
[ -x "$EVTEST" ] || lane_fail "no $EVTEST; build first"

# without_inherited_fds COMMAND...: runs COMMAND without the descriptors above 2 that
# this shell holds (other probes' fifos, which must see their writer close).
without_inherited_fds() {
  local fd
  for fd in $(ls /proc/$BASHPID/fd); do
    [ "$fd" -gt 2 ] && eval "exec $fd>&-"
  done
  exec "$@"
}

# probe_start NAME ARGS...: runs the probe with ARGS, its standard input a fifo that stays
# open until probe_stop NAME, its output in $TMPDIR/NAME.out.
probe_start() {
  local name=$1
  shift
  mkfifo "$TMPDIR/$name.in"
  (without_inherited_fds "$PROBE" "$@" <"$TMPDIR/$name.in" >"$TMPDIR/$name.out" \
    2>"$TMPDIR/$name.err") &
  eval "probe_pid_$name=$!"
  eval "exec {probe_fd_$name}>\"$TMPDIR/$name.in\""
}

# probe_send NAME LINE...: one command line each.
probe_send() {
  local name=$1 fd
  shift
  fd=probe_fd_$name
  for line in "$@"; do echo "$line" >&"${!fd}"; done
}

# probe_stop NAME: closes the probe's input (a device it made goes away) and waits for it.
probe_stop() {
  local fd=probe_fd_$1 pid=probe_pid_$1
  eval "exec ${!fd}>&-"
  wait "${!pid}" || lane_fail "probe $1 failed: $(cat "$TMPDIR/$1.err")"
}

# probe_wait NAME PATTERN: until a line of the probe's output matches PATTERN (grep -E).
probe_wait() {
  lane_wait_for 10 grep -qE "$2" "$TMPDIR/$1.out"
}

# probe_node NAME: the event node of the device the probe made, once it has made it.
probe_node() {
  probe_wait "$1" '^node /dev/input/event'
  sed -n 's/^node //p' "$TMPDIR/$1.out"
}

# touchscreen_with_reader MAXIMUM: a uinput touch screen (probe "screen", axes
# 0..MAXIMUM) and a TouchReader on it (probe "reader"); sets `node` to its event node.
touchscreen_with_reader() {
  probe_start screen touchscreen "KORVEX test touchscreen" "$1"
  node=$(probe_node screen)
  probe_start reader read "$node"
  probe_wait reader '^range '
}

# probe_wait_ok NAME COUNT: until the probe has answered COUNT commands.
probe_wait_ok() {
  lane_wait_for 10 probe_has_ok "$1" "$2"
}

probe_has_ok() {
  [ "$(grep -c '^ok$' "$TMPDIR/$1.out")" -ge "$2" ]
}

# evtest_start NAME NODE [OPTIONS...]: korvex-evtest read NODE in the background, its
# output without the time stamps in $TMPDIR/NAME.events once it ends (evtest_wait NAME).
evtest_start() {
  local name=$1 node=$2
  shift 2
  (without_inherited_fds "$EVTEST" read "$node" "$@" >"$TMPDIR/$name.raw" \
    2>"$TMPDIR/$name.err") &
  eval "evtest_pid_$name=$!"
  # Reading starts once the node is open.
  lane_wait_for 5 evtest_has_open "$!" "$node"
}

evtest_has_open() {
  [ "$(readlink -f "/proc/$1/fd/3" 2>/dev/null)" = "$(readlink -f "$2")" ] ||
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q " $2\$"
}

# evtest_wait NAME: waits for the reader to end; returns its exit status.
evtest_wait() {
  local pid=evtest_pid_$1 status=0
  wait "${!pid}" || status=$?
  sed -E 's/^[0-9]+\.[0-9]{6} //' "$TMPDIR/$1.raw" >"$TMPDIR/$1.events"
  return $status
}

# expect_file FILE: FILE holds exactly the lines of standard input.
expect_file() {
  local expected
  expected=$(cat)
  [ "$(cat "$1")" = "$expected" ] ||
    lane_fail "$(basename "$1") differs:$(diff <(echo "$expected") "$1" | sed 's/^/  /')"
}
