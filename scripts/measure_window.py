#!/usr/bin/env python3
"""Measures the desktop window's frame cost on the menu and in a race.

Runs the game's screenshot mode (fixed 1/60 s steps, every frame drawn) for
a short and a long stretch and divides the difference in time by the frames
between them, so start-up and the PNG write cancel out. Reports wall time and
CPU time (all threads, the software GL rasteriser's included) per frame; on a
busy machine the smallest of several runs is the fairest figure.

    python3 scripts/measure_window.py build/release/hoprace [--runs 3]

Needs a display (DISPLAY, e.g. an Xvfb of 720x1280).
"""

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time


def run(binary, seconds, autoplay, data_dir):
    shot = os.path.join(data_dir, "shot.png")
    command = [binary, "--screenshot", shot, "--seconds", str(seconds), "--seed", "1", "--data-dir", data_dir]
    if autoplay:
        command += ["--autoplay", "--races", "1"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return wall, cpu


def per_frame(binary, short, long, autoplay, runs):
    best_wall = best_cpu = float("inf")
    frames = (long - short) * 60
    for _ in range(runs):
        with tempfile.TemporaryDirectory() as data:
            w0, c0 = run(binary, short, autoplay, data)
        with tempfile.TemporaryDirectory() as data:
            w1, c1 = run(binary, long, autoplay, data)
        best_wall = min(best_wall, (w1 - w0) / frames * 1000)
        best_cpu = min(best_cpu, (c1 - c0) / frames * 1000)
    return best_wall, best_cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("needs a display (DISPLAY)", file=sys.stderr)
        return 2
    # The menu from 3 s to 8 s; a race (the bot taps Play at once) from 10 s to 16 s.
    menu = per_frame(args.binary, 3, 8, False, args.runs)
    race = per_frame(args.binary, 10, 16, True, args.runs)
    print(f"menu frame: {menu[0]:.2f} ms wall, {menu[1]:.2f} ms CPU")
    print(f"race frame: {race[0]:.2f} ms wall, {race[1]:.2f} ms CPU")
    return 0


if __name__ == "__main__":
    sys.exit(main())
