#!/usr/bin/env python3
"""Frame cost of the desktop window: menu frames and race frames, in ms.

A screenshot run draws every frame at a fixed 1/60 s step, so two runs of
the same scene that stop at different moments draw the same frames up to the
earlier one. The cost of the frames between is the difference of their wall
times (and of their processor times, every thread's, the software
rasteriser's too); start-up and loading cancel out. Each figure is the median over
--runs pairs; with --vs the other binary's runs alternate with these, so both
see the same machine.

    DISPLAY=:99 python3 scripts/window_bench.py build/release/hoprace
    DISPLAY=:99 python3 scripts/window_bench.py build/release/hoprace --vs OTHER/hoprace

Needs a display (a real one or Xvfb). On software GL the figures follow the
machine's load: compare binaries in one call, not figures from two.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# (name, extra arguments, first moment, second moment): the race begins about
# 2.5 s after start-up under the autoplay bot and runs well past 12 s.
SCENES = [
    ("menu", [], 1.0, 5.0),
    ("race", ["--autoplay", "--seed", "7"], 4.0, 12.0),
]


def run(binary, extra, seconds, folder):
    shot = os.path.join(folder, "shot.png")
    data = tempfile.mkdtemp(dir=folder)
    command = [binary, "--screenshot", shot, "--seconds", str(seconds), "--data-dir", data] + extra
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    took = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed with exit status {os.waitstatus_to_exitcode(status)}")
    # Wall time, and the processor time of all its threads (the software
    # rasteriser's included), which a loaded machine disturbs less.
    return took, usage.ru_utime + usage.ru_stime


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--vs", help="a second binary to compare with")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--scene", choices=[s[0] for s in SCENES], help="only this scene")
    args = parser.parse_args()
    scenes = [s for s in SCENES if not args.scene or s[0] == args.scene]
    if not os.environ.get("DISPLAY"):
        sys.exit("needs DISPLAY (start Xvfb, or run under xvfb-run)")
    binaries = [args.binary] + ([args.vs] if args.vs else [])
    costs = {(b, s[0]): [] for b in binaries for s in scenes}
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(args.runs):
            for name, extra, first, second in scenes:
                for binary in binaries:
                    short = run(binary, extra, first, folder)
                    long = run(binary, extra, second, folder)
                    frames = round((second - first) * 60)
                    costs[(binary, name)].append(
                        tuple((b - a) * 1000 / frames for a, b in zip(short, long)))
    for name, *_ in scenes:
        for kind, index in (("wall", 0), ("cpu", 1)):
            for binary in binaries:
                values = [c[index] for c in costs[(binary, name)]]
                print(f"{name:5} {kind:4} {binary}: {statistics.median(values):7.2f} ms a frame "
                      f"(runs {', '.join(f'{v:.2f}' for v in values)})")
            if len(binaries) == 2:
                pairs = [a[index] / b[index] for a, b in zip(costs[(binaries[0], name)], costs[(binaries[1], name)])
                         if b[index] > 0]
                if pairs:
                    print(f"{name:5} {kind:4} ratio, the median of the pairs: {statistics.median(pairs):.2f}")


if __name__ == "__main__":
    main()
