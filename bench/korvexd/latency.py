#!/usr/bin/env python3
"""Touch-to-pointer latency and korvexd's CPU from a paced run (see the kernel lane's
korvexd-latency.sh): the times the touch screen's reports were written to /dev/uhid,
the pointer device's events as korvex-evtest printed them, and korvexd's CPU ticks.

    latency.py SENT_FILE EVENTS_FILE CPU_TICKS SECONDS
"""
import os
import statistics
import sys


def main():
    sent = [int(line.split()[1]) for line in open(sys.argv[1]) if line.startswith("sent ")]
    moves = []
    for line in open(sys.argv[2]):
        fields = line.split()
        if len(fields) == 4 and fields[2] == "ABS_X":
            seconds, micros = fields[0].split(".")
            moves.append(int(seconds) * 1000000 + int(micros))
    # Each report moves the finger, so each makes one move of the pointer, in order.
    pairs = min(len(sent), len(moves))
    latencies = sorted((moves[i] - sent[i]) / 1000.0 for i in range(pairs))
    if not latencies:
        print("no pointer moves came out")
        return 1
    p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
    cpu = int(sys.argv[3]) / os.sysconf("SC_CLK_TCK") / float(sys.argv[4]) * 100
    print(f"touch to pointer over {pairs} reports (of {len(sent)} sent, {len(moves)} moves): "
          f"median {statistics.median(latencies):.2f} ms, 99th percentile {p99:.2f} ms, "
          f"max {latencies[-1]:.2f} ms")
    print(f"korvexd CPU while the finger moved every 10 ms: {cpu:.2f} % of one core")
    return 0


sys.exit(main())
