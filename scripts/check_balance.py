#!/usr/bin/env python3
"""Plays many autoplay races headless and checks the game's balance.

    python3 scripts/check_balance.py build/release/hoprace [--races 1200] [--jobs 6]

The races are split over several processes, each with a seed of its own and
a fresh data folder. Over all races, per level:
  - every AI opponent reaches the exit in at least 95 % of races,
  - an AI opponent falls in at most 2 % of races,
and over all races the bot finishes at least 80 %, no error is logged, and
each run's saved profile is the sum of its races (coins of every race, one
level per finished race). Exits non-zero with the failing figures.
"""
import argparse
import collections
import concurrent.futures
import json
import subprocess
import sys
import tempfile


def play(binary, races, seed):
    with tempfile.TemporaryDirectory(prefix="hop-balance-") as data:
        result = subprocess.run([binary, "--headless", "--autoplay", "--races", str(races), "--seed", str(seed),
                                 "--data-dir", data, "--report", "-"],
                                capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"seed {seed}: exit code {result.returncode}\n{result.stderr[-2000:]}")
    return json.loads(result.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--races", type=int, default=1200)
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()

    per_job = -(-args.races // args.jobs)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        reports = list(pool.map(lambda seed: play(args.binary, per_job, seed), range(1, args.jobs + 1)))

    problems = []
    levels = collections.defaultdict(lambda: collections.Counter())
    total = collections.Counter()
    for report in reports:
        if report["errors"]:
            problems.append(f"errors logged: {report['errors'][:3]}")
        me = report["profile"]["nickname"]
        coins = sum(r["coins"] for r in report["races"])
        finished = sum(r["outcome"] == "finished" for r in report["races"])
        if report["profile"]["coins"] != coins or report["profile"]["level"] != 1 + finished:
            problems.append(f"profile {report['profile']} is not the sum of its races ({coins} coins, {finished} finished)")
        for race in report["races"]:
            stats = levels[race["level"]]
            stats["races"] += 1
            stats["ai arrivals"] += sum(name != me for name in race["arrivals"])
            stats["races with an AI fall"] += any(name != me for name in race["falls"])
            stats["finished"] += race["outcome"] == "finished"
            stats["seconds"] += race["seconds"]
            total["races"] += 1
            total["finished"] += race["outcome"] == "finished"

    print(f"{'level':8} {'races':>6} {'AI at exit':>11} {'AI falls':>9} {'finished':>9} {'mean s':>7}")
    for level in sorted(levels):
        s = levels[level]
        arrive = s["ai arrivals"] / (3 * s["races"])
        falls = s["races with an AI fall"] / s["races"]
        print(f"{level:8} {s['races']:6} {arrive:11.1%} {falls:9.1%} {s['finished'] / s['races']:9.1%} "
              f"{s['seconds'] / s['races']:7.1f}")
        if arrive < 0.95:
            problems.append(f"{level}: AI opponents reach the exit in {arrive:.1%} of races (at least 95 % wanted)")
        if falls > 0.02:
            problems.append(f"{level}: an AI falls in {falls:.1%} of races (at most 2 % wanted)")
    finished = total["finished"] / max(1, total["races"])
    print(f"all      {total['races']:6} {'':11} {'':9} {finished:9.1%}")
    if total["races"] < args.races:
        problems.append(f"only {total['races']} of {args.races} races were played")
    if finished < 0.8:
        problems.append(f"the bot finished {finished:.1%} of races (at least 80 % wanted)")
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
