#!/usr/bin/env python3
"""Times one switch of the running program as its trace shows it.

Usage: auto_switch_probe.py TRACE -- COMMAND...
Runs COMMAND (what makes the switch happen: a focus change, a program
started, a tavrinctl switch), then prints the milliseconds from just before
COMMAND to the first report sent after it (the trace's first new ' > '
line), then waits until the pass has gone quiet (no new line for 0.8 s).
COMMAND is left running (a started program); its pid goes to stderr.
Prints 'none' when no report came within 6 s.
"""
import os
import subprocess
import sys
import time


def size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def main():
    trace = sys.argv[1]
    command = sys.argv[sys.argv.index("--") + 1:]
    start_size = size(trace)
    t0 = time.monotonic()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first = None
    with open(trace, "rb") as f:
        while time.monotonic() - t0 < 6 and first is None:
            f.seek(start_size)
            for line in f.read().split(b"\n"):
                if b" > " in line and b" > 0C 01 20 " not in line:
                    first = time.monotonic()
                    break
            if first is None:
                time.sleep(0.001)
    print("none" if first is None else round((first - t0) * 1000, 1), flush=True)
    print(process.pid, file=sys.stderr)
    # The pass ends before the next measurement starts.
    last_size, quiet_since = size(trace), time.monotonic()
    while time.monotonic() - quiet_since < 0.8:
        time.sleep(0.05)
        if size(trace) != last_size:
            last_size, quiet_since = size(trace), time.monotonic()


main()
