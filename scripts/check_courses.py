#!/usr/bin/env python3
"""Races every course with the autoplay bots and checks that each one can be raced.

    python3 scripts/check_courses.py build/release/hoprace [--jobs 4] [--course NAME ...]

For each course listed in content/Levels.json, a few headless races on that
course alone (`hoprace --course NAME`), each bot in a process of its own
with a seed taken from the course's name:
  human  the human bot wins at least one race (a second batch is raced when
         the first has no win), and its races last 25-60 s on average;
  watch  the opponents, racing alone, reach the exit in at least 98 % of
         their runs;
  hold   holds from the first frame and never steers (walls only);
and in every race no racer ends a frame beyond a side wall and no error is
logged. Prints each course's tier, length, pads, mean seconds, wins and
arrivals, then the failures, and exits non-zero when there are any.
"""
import argparse
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tools"))
import make_levels  # noqa: E402  (the course lengths, as the layout tool measures them)

OPPONENTS = 3
# Races per course of each bot: small, since every course is raced; enough
# that a course the opponents fall from or that cannot be won shows.
RACES = {"human": 8, "watch": 10, "hold": 3}
SECONDS = (25.0, 60.0)
ARRIVALS = 98.0


def play(binary, course, bot, races, seed):
    with tempfile.TemporaryDirectory(prefix="hop-courses-") as data:
        result = subprocess.run([binary, "--headless", "--autoplay", "--bot", bot, "--course", course,
                                 "--races", str(races), "--seed", str(seed), "--data-dir", data, "--report", "-"],
                                capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{course}, {bot}, seed {seed}: exit code {result.returncode}\n{result.stderr[-2000:]}")
    return course, bot, json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--course", action="append", help="only this course (may be given more than once)")
    args = parser.parse_args()

    problems = []
    laid = {cid: (tier, data, length) for tier, _, cid, data, length in make_levels.read_courses(problems)}
    names = json.loads((ROOT / "content" / "Levels.json").read_text())["levels"]
    if args.course:
        unknown = [c for c in args.course if c not in names]
        if unknown:
            print("no such course:", *unknown)
            return 2
        names = [n for n in names if n in args.course]

    def seed(course, bot, batch=0):
        return zlib.crc32(f"{course}/{bot}/{batch}".encode()) % 1000000 + 1

    started = time.monotonic()
    reports = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        work = [(c, b, n, seed(c, b)) for c in names for b, n in RACES.items()]
        for course, bot, report in pool.map(lambda w: play(args.binary, *w), work):
            reports[(course, bot)] = [report]
        # A course whose first human batch has no win gets a second batch.
        again = [c for c in names if not any(r["position"] == 1 for r in reports[(c, "human")][0]["races"])]
        for course, bot, report in pool.map(lambda c: play(args.binary, c, "human", RACES["human"],
                                                           seed(c, "human", 1)), again):
            reports[(course, bot)].append(report)
    elapsed = time.monotonic() - started

    header = (f"{'tier':>4} {'course':20} {'length':>7} {'pads':>5} {'races':>6} {'mean s':>7} {'wins':>5} "
              f"{'AI exit':>8} {'walls':>6}")
    print(header)
    print("-" * len(header))
    tiers = {}
    for course in names:
        tier, data, length = laid.get(course, (None, {}, 0.0))
        pads = len(data.get("trampolines", []))
        races = {bot: [r for rep in reports[(course, bot)] for r in rep["races"]] for bot in RACES}
        for bot in RACES:
            for rep in reports[(course, bot)]:
                if rep["errors"]:
                    problems.append(f"{course}, {bot}: errors logged: {rep['errors'][:3]}")
            for race in races[bot]:
                if race["course"] != course:
                    problems.append(f"{course}, {bot}: a race was on {race['course']}")
                if race["beyond_walls"]:
                    problems.append(f"{course}, {bot}: {', '.join(race['beyond_walls'])} ended a frame beyond "
                                    f"a side wall")
        human = races["human"]
        wins = sum(r["position"] == 1 for r in human)
        mean = sum(r["seconds"] for r in human) / len(human)
        watch = races["watch"]
        arrivals = 100.0 * sum(len(r["arrivals"]) for r in watch) / (OPPONENTS * len(watch))
        walls = sum(bool(r["beyond_walls"]) for bot in RACES for r in races[bot])
        print(f"{tier or '?':>4} {course:20} {length:7.1f} {pads:5} {sum(map(len, races.values())):6} {mean:7.1f} "
              f"{wins:5} {arrivals:7.1f}% {walls:6}")
        if wins == 0:
            problems.append(f"{course}: the human bot won none of {len(human)} races")
        if not SECONDS[0] <= mean <= SECONDS[1]:
            problems.append(f"{course}: the human bot's races last {mean:.1f} s on average "
                            f"({SECONDS[0]:.0f}-{SECONDS[1]:.0f} s wanted)")
        if arrivals < ARRIVALS:
            problems.append(f"{course}: opponents alone reach the exit in {arrivals:.1f} % "
                            f"(at least {ARRIVALS:.0f} % wanted)")
        t = tiers.setdefault(tier, [0, 0.0])
        t[0] += 1
        t[1] += mean
    for tier in sorted(tiers, key=lambda t: t or 0):
        count, seconds = tiers[tier]
        print(f"tier {tier}: {count} courses, {seconds / 60:.1f} min of racing")
    runs = sum(len(rep["races"]) for reps in reports.values() for rep in reps)
    print(f"{len(names)} courses, {runs} races in {sum(map(len, reports.values()))} processes, {elapsed:.0f} s")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
