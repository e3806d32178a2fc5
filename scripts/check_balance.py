#!/usr/bin/env python3
"""Plays many autoplay races headless and checks that the races are worth playing.

    python3 scripts/check_balance.py build/release/hoprace [--per-level 200] [--jobs 12]

Each batch is one bot at one frame rate, split over several processes, each
with a seed of its own and a fresh data folder; the course of each race is
drawn uniformly from every course (`--uniform-draw`), so a batch plays enough
races for every tier of courses to get at least its share of --per-level, and
the figures are per tier ("level" below; scripts/check_courses.py checks each
course alone). The bots (see `hoprace --bot`):
  human   a person: reacts 0.3-0.5 s after the race shows, steers to coins
          and onto the trampolines it notices, lifts the finger now and then;
  expert  reacts at once, takes every trampoline that carries it ahead,
          never rests;
  careful the human who also lifts at random moments, before gaps too;
  hold    holds from the first frame and never steers;
  late    the human who reacts only after 1 s;
  watch   never moves; the opponents race on their own.
On every level:
  - human places 1st in 30-60 % of races and each of the places 1-4 in at
    least 8 % (steering and shortcuts make the places contested);
  - expert races see at least 0.8 lead changes a race, and expert wins at
    most 75 % (a perfect player must fight for the win);
  - hold wins at most 15 % (steering pays); late wins at least 10 % (a late
    start can be caught up);
  - goals, printed when missed: careful loses to its own fall in 5-30 % of
    races (falls are possible and come from choices, not a lottery); of the
    races where the player took more trampolines than every opponent, or
    fewer than one, the side with more wins at most 85 % (human, expert and
    careful: the place is not decided by pads alone);
  - the opponents, racing on their own (watch), reach the exit in at least
    95 % of their runs, at 60 and at 10 frames per second, and an opponent
    falls in at most 2 % of races of every large batch;
and the human plays small batches at every frame rate from 7 to 30 and at
45, 90, 144 and 240: at each its wins and its own falls stay near those at
60 fps, and over them all an opponent falls in at most 2 % of races; in
every race no racer ends a frame beyond a side wall; no error is logged;
each run's saved profile is the sum of its races (coins of every race, one
level per finished race); every course gets at least --min-per-course
races of each large batch. Prints the tables (level x bot x places, lead
changes, falls; the frame-rate sweep), the races played per core-second (to
size a run for a machine) and exits non-zero with the failing figures.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPPONENTS = 3

# (bot, frames per second, share of --per-level): the large batches carry the
# per-level checks; the sweep's small ones are pooled over the levels.
SWEEP_RATES = list(range(7, 31)) + [45, 90, 144, 240]
SWEEP_SHARE = 0.05
BATCHES = ([("human", 60, 1.0), ("expert", 60, 0.5), ("careful", 60, 0.5), ("hold", 60, 0.5), ("late", 60, 0.5),
            ("watch", 60, 0.5), ("watch", 10, 0.5)] +
           [("human", fps, SWEEP_SHARE) for fps in SWEEP_RATES])
# Wins and own falls at a swept rate may stray this far (percentage points)
# from the 60 fps batch: about 3.5 standard deviations of a sweep batch.
SWEEP_WIN_SPREAD = 25
SWEEP_FALL_SPREAD = 15
# Races drawn per batch, over the levels' count times the races wanted on each:
# enough that every level gets its share (about 3.5 standard deviations).
DRAW_MARGIN = 1.3


def play(binary, bot, fps, races, seed):
    with tempfile.TemporaryDirectory(prefix="hop-balance-") as data:
        result = subprocess.run([binary, "--headless", "--autoplay", "--uniform-draw", "--bot", bot,
                                 "--frame-rate", str(fps),
                                 "--races", str(races), "--seed", str(seed), "--data-dir", data, "--report", "-"],
                                capture_output=True, text=True, check=False)
    if result.returncode != 0:
        raise RuntimeError(f"{bot} at {fps} fps, seed {seed}: exit code {result.returncode}\n{result.stderr[-2000:]}")
    report = json.loads(result.stdout)
    report["batch"] = (bot, fps)
    return report


def percent(part, whole):
    return 100.0 * part / whole if whole else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("binary")
    parser.add_argument("--per-level", type=int, default=200, help="races per level in each large batch")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--races-per-process", type=int, default=60)
    parser.add_argument("--min-per-course", type=int, default=2,
                        help="races each course must get in every large batch")
    parser.add_argument("--bots", default="human,expert,careful,hold,late,watch",
                        help="only these bots' batches (comma-separated)")
    parser.add_argument("--no-sweep", action="store_true", help="skip the frame-rate sweep")
    args = parser.parse_args()
    bots = set(args.bots.split(","))

    # Races drawn over all courses, in the proportion of the smallest tier's.
    listed = json.loads((ROOT / "content" / "Levels.json").read_text())["levels"]
    tiers = collections.Counter(json.loads((ROOT / "content" / "Levels" / f"{name}.json").read_text()).get("tier", 1)
                                for name in listed)
    levels = len(listed) / min(tiers.values())
    work = []
    for bot, fps, share in BATCHES:
        if bot not in bots or (args.no_sweep and share == SWEEP_SHARE):
            continue
        total = max(len(tiers), round(args.per_level * share * levels * DRAW_MARGIN))
        processes = -(-total // args.races_per_process)
        per_process = -(-total // processes)
        for i in range(processes):
            work.append((bot, fps, per_process, 1000 * fps + 100 * BATCHES.index((bot, fps, share)) + i + 1))
    started = time.monotonic()
    # The longest runs first, so the pool ends together.
    work.sort(key=lambda w: -w[2] * (1 if w[0] == "watch" else 1.6) * max(1.0, w[1] / 60))
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        reports = list(pool.map(lambda w: play(args.binary, *w), work))
    elapsed = time.monotonic() - started

    problems = []
    # Aims the races do not reach yet: printed, not failed.
    goals = []
    table = collections.defaultdict(collections.Counter)  # (level, bot, fps) -> counts
    per_course = collections.defaultdict(collections.Counter)  # (bot, fps) -> course -> races
    for report in reports:
        bot, fps = report["batch"]
        if report["errors"]:
            problems.append(f"{bot} at {fps} fps: errors logged: {report['errors'][:3]}")
        me = report["profile"]["nickname"]
        coins = sum(r["coins"] + r["bonus"] - r["spent"] for r in report["races"])
        finished = sum(r["outcome"] == "finished" for r in report["races"])
        if report["profile"]["coins"] != coins or report["profile"]["level"] != 1 + finished:
            problems.append(f"{bot} at {fps} fps: profile {report['profile']} is not the sum of its races "
                            f"({coins} coins, {finished} finished)")
        for race in report["races"]:
            per_course[(bot, fps)][race["course"]] += 1
            level = f"tier {race['tier']}" if (bot, fps, SWEEP_SHARE) not in BATCHES else "all"
            s = table[(level, bot, fps)]
            s["races"] += 1
            s[f"place {race['position']}" if race["position"] else race["outcome"]] += 1
            s["ai arrivals"] += sum(name != me for name in race["arrivals"])
            s["races with an AI fall"] += any(name != me for name in race["falls"])
            s["own falls"] += me in race["falls"]
            s["lead changes"] += race["lead_changes"]
            s["races beyond a wall"] += bool(race["beyond_walls"])
            s["seconds"] += race["seconds"]
            pads = race["pads"]
            mine = pads.get(me, 0)
            theirs = max([n for name, n in pads.items() if name != me] or [0])
            if bot != "watch" and mine != theirs:
                s["pad-decided races"] += 1
                won = race["position"] == 1
                s["won by the side with more pads"] += won == (mine > theirs)
            if race["beyond_walls"]:
                problems.append(f"{race['course']}, {bot} at {fps} fps: {', '.join(race['beyond_walls'])} "
                                f"ended a frame beyond a side wall")

    header = (f"{'level':8} {'bot':7} {'fps':>4} {'races':>6} {'1st':>6} {'2nd':>6} {'3rd':>6} {'4th':>6} "
              f"{'lost':>6} {'falls':>6} {'leads':>6} {'pads':>6} {'AI exit':>8} {'AI fall':>8} {'walls':>6} "
              f"{'mean s':>7}")
    print(header)
    print("-" * len(header))
    order = [b[:2] for b in BATCHES]
    reference = collections.Counter()  # the human at 60 fps over every level
    for key, s in table.items():
        if key[1:] == ("human", 60):
            reference.update(s)
    sweep_ai = collections.Counter()
    for key in sorted(table, key=lambda k: (k[0] == "all", k[0], order.index(k[1:]))):
        level, bot, fps = key
        s = table[key]
        n = s["races"]
        places = [percent(s[f"place {i}"], n) for i in range(1, 5)]
        arrive = percent(s["ai arrivals"], OPPONENTS * n)
        falls = percent(s["races with an AI fall"], n)
        own_falls = percent(s["own falls"], n)
        leads = s["lead changes"] / n
        decided = s["pad-decided races"]
        by_pads = percent(s["won by the side with more pads"], decided)
        lost = percent(s["lost"] + s["unfinished"], n)
        shown = " ".join(f"{p:5.1f}%" for p in places) if bot != "watch" else " ".join(f"{'-':>6}" for _ in places)
        print(f"{level:8} {bot:7} {fps:4} {n:6} {shown} {lost:5.1f}% {own_falls:5.1f}% {leads:6.2f} "
              f"{by_pads:5.1f}% {arrive:7.1f}% {falls:7.1f}% {s['races beyond a wall']:6} {s['seconds'] / n:7.1f}")
        if level == "all":
            sweep_ai.update(s)
            ref_n = reference["races"]
            if not ref_n:
                continue
            ref_wins = percent(reference["place 1"], ref_n)
            ref_falls = percent(reference["own falls"], ref_n)
            if abs(places[0] - ref_wins) > SWEEP_WIN_SPREAD:
                problems.append(f"human at {fps} fps wins {places[0]:.1f} % ({ref_wins:.1f} % at 60 fps)")
            if own_falls > ref_falls + SWEEP_FALL_SPREAD:
                problems.append(f"human at {fps} fps falls in {own_falls:.1f} % ({ref_falls:.1f} % at 60 fps)")
            if falls > 3 * 2:
                problems.append(f"human at {fps} fps: an opponent falls in {falls:.1f} % of races")
            continue
        if n < 0.75 * args.per_level * next(share for b, f, share in BATCHES if (b, f) == (bot, fps)):
            problems.append(f"{level}, {bot} at {fps} fps: only {n} races")
        if bot == "human":
            if not 30 <= places[0] <= 60:
                problems.append(f"{level}: human wins {places[0]:.1f} % (30-60 % wanted)")
            for i, p in enumerate(places, 1):
                if p < 8:
                    problems.append(f"{level}: human places {i} in {p:.1f} % (at least 8 % wanted)")
        if bot == "expert":
            if places[0] > 75:
                problems.append(f"{level}: expert wins {places[0]:.1f} % (at most 75 % wanted)")
            if leads < 0.8:
                problems.append(f"{level}: expert races see {leads:.2f} lead changes (at least 0.8 wanted)")
        if bot == "careful" and not 5 <= own_falls <= 30:
            goals.append(f"{level}: careful loses to its own fall in {own_falls:.1f} % (5-30 % wanted)")
        if bot in ("human", "expert", "careful") and decided >= 20 and by_pads > 85:
            goals.append(f"{level}, {bot}: the side with more pads wins {by_pads:.1f} % of {decided} races "
                            f"(at most 85 % wanted)")
        if bot == "hold" and places[0] > 15:
            problems.append(f"{level}: hold (never steers) wins {places[0]:.1f} % (at most 15 % wanted)")
        if bot == "late" and places[0] < 10:
            problems.append(f"{level}: late wins {places[0]:.1f} % (at least 10 % wanted)")
        if bot == "watch" and arrive < 95:
            problems.append(f"{level} at {fps} fps: opponents reach the exit in {arrive:.1f} % (at least 95 % wanted)")
        if falls > 2:
            problems.append(f"{level}, {bot} at {fps} fps: an opponent falls in {falls:.1f} % of races "
                            f"(at most 2 % wanted)")
    if sweep_ai["races"]:
        pooled = percent(sweep_ai["races with an AI fall"], sweep_ai["races"])
        print(f"sweep: an opponent falls in {pooled:.1f} % of {sweep_ai['races']} races")
        if pooled > 2:
            problems.append(f"frame-rate sweep: an opponent falls in {pooled:.1f} % of races (at most 2 % wanted)")
    races = sum(s['races'] for s in table.values())
    print(f"{races} races in {len(work)} processes, {elapsed:.0f} s, "
          f"{races / max(elapsed * args.jobs, 1e-9):.1f} races per core-second")
    fewest = None
    for bot, fps, share in BATCHES:
        if share == SWEEP_SHARE or (bot, fps) not in per_course:
            continue
        counts = per_course[(bot, fps)]
        for name in listed:
            n = counts.get(name, 0)
            fewest = n if fewest is None else min(fewest, n)
            if n < args.min_per_course:
                problems.append(f"{name}, {bot} at {fps} fps: only {n} races (at least {args.min_per_course} wanted)")
    if fewest is not None:
        print(f"fewest races of a course in a large batch: {fewest}")
    for g in goals:
        print("GOAL NOT MET:", g)
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
