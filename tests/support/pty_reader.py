"""Plays the board's end of a serial line for the tests: opens a pseudo-terminal pair, prints the
device path that the link is to open, and copies every byte that arrives into a file until a stop
file appears. Keeping its own descriptor of the device open lets the link close and reopen the
port without the reader seeing an end.

Usage: python3 pty_reader.py RECEIVED STOP
"""
import os
import pty
import select
import sys

received_path, stop_path = sys.argv[1], sys.argv[2]
master, device = pty.openpty()
print(os.ttyname(device), flush=True)
with open(received_path, "wb") as received:
    while True:
        ready, _, _ = select.select([master], [], [], 0.2)
        if ready:
            try:
                received.write(os.read(master, 65536))
                received.flush()
            except OSError:
                pass
        elif os.path.exists(stop_path):
            break
