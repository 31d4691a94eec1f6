#!/usr/bin/env python3
"""Times two commands in interleaved pairs and prints the median ratio of their wall times.

    paired.py [--pairs N] [--label TEXT] [--memory] -- COMMAND ... -- BASELINE ...

Each run is a new process whose output goes to /dev/null unless the command redirects it itself;
a command given as one word with blanks runs through sh -c. With --memory, the command's
largest peak resident size (through sh -c: that of the shell's child) is printed too. On a shared machine only the ratio
means something, so the two commands alternate and the median of the per-pair ratios is taken.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


peaks = {}  # command -> peak resident sizes in KiB


def run(command):
    argv = ["sh", "-c", command[0]] if len(command) == 1 and " " in command[0] else command
    with tempfile.TemporaryFile() as errors:
        start = time.perf_counter()
        child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=errors)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed = time.perf_counter() - start
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            errors.seek(0)
            sys.exit(f"{' '.join(argv)} failed with {child.returncode}: "
                     f"{errors.read().decode(errors='replace')[-400:]}")
    peaks.setdefault(tuple(command), []).append(usage.ru_maxrss)
    return elapsed


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pairs", type=int, default=7)
    parser.add_argument("--label", default="")
    parser.add_argument("--memory", action="store_true",
                        help="also print the command's peak resident size")
    parser.add_argument("rest", nargs=argparse.REMAINDER)
    options = parser.parse_args()
    words = options.rest[1:] if options.rest[:1] == ["--"] else options.rest
    if "--" not in words:
        sys.exit(__doc__)
    split = words.index("--")
    command, baseline = words[:split], words[split + 1:]
    run(command), run(baseline)  # caches warm for both
    ratios, ours, theirs = [], [], []
    for _ in range(options.pairs):
        a, b = run(command), run(baseline)
        ours.append(a)
        theirs.append(b)
        ratios.append(a / b)
    print(f"{options.label}: {statistics.median(ratios):.3f}x "
          f"(median of {options.pairs} pairs; {statistics.median(ours) * 1000:.1f} ms "
          f"against {statistics.median(theirs) * 1000:.1f} ms)")
    if options.memory:
        print(f"{options.label}: peak memory {max(peaks[tuple(command)]) / 1024:.1f} MiB")


if __name__ == "__main__":
    os.environ.setdefault("LC_ALL", "C")
    main()
