#!/usr/bin/env python3
"""A KORVEX-like touch screen made through /dev/uhid that misbehaves on purpose.

    uhid-touchscreen.py outside   one touch at raw x 5000, beyond the 0..4095 it declares
    uhid-touchscreen.py storm N   N reports of a moving finger as fast as the kernel takes
                                  them, then the lift-off
    uhid-touchscreen.py paced N   N reports of a finger moving four raw units each, every
                                  10 ms as a controller sends them, then the lift-off;
                                  prints the monotonic time (us) each report was written

It keeps the device until it is told to go (a line on standard input, or its end), so
the test can look at the driver meanwhile; it prints "ready" once the reports are sent.
"""
import os
import struct
import sys
import time

UHID_DESTROY, UHID_CREATE2, UHID_INPUT2 = 1, 11, 12
# A touch screen (digitizer page) with one finger: tip switch, contact ID, X and Y of
# 0..4095 in 16 bits each.
DESCRIPTOR = bytes.fromhex(
    "050d0904a1010922a10209421500250175019501810295078103"
    "095126ff00750895018102050109300931150026ff0f751095028102c0c0")


def create(fd):
    name = b"KORVEX Test Touch Screen"
    event = struct.pack("<I128s64s64sHHIIII", UHID_CREATE2, name, b"korvex-test/0", b"",
                        len(DESCRIPTOR), 3, 0x2B6F, 0x0001, 0x0100, 0)
    os.write(fd, event + DESCRIPTOR.ljust(4096, b"\0"))


def report(fd, down, x, y):
    data = struct.pack("<BBHH", 1 if down else 0, 0, x & 0xFFFF, y & 0xFFFF)
    os.write(fd, struct.pack("<IH", UHID_INPUT2, len(data)) + data.ljust(4096, b"\0"))


def main():
    fd = os.open("/dev/uhid", os.O_RDWR)
    create(fd)
    time.sleep(1.5)  # the kernel makes the nodes, the driver opens the touch screen
    if sys.argv[1] == "outside":
        report(fd, True, 5000, 2000)
        report(fd, False, 5000, 2000)
    elif sys.argv[1] == "paced":
        for i in range(int(sys.argv[2])):
            time.sleep(0.01)
            stamp = time.clock_gettime_ns(time.CLOCK_MONOTONIC) // 1000
            report(fd, True, 1000 + 4 * (i % 500), 2000)
            print("sent", stamp, flush=True)
        report(fd, False, 1000, 2000)
    else:
        count = int(sys.argv[2])
        for i in range(count):
            report(fd, True, 1000 + i % 2000, 2000)
        report(fd, False, 1000, 2000)
    print("ready", flush=True)
    sys.stdin.readline()
    os.write(fd, struct.pack("<I", UHID_DESTROY).ljust(4380, b"\0"))
    os.close(fd)


main()
