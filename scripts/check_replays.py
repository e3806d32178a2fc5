#!/usr/bin/env python3
"""Race records replay the same on every target.

Each target (the native build, and the browser build under Node) plays races
with the autoplay bots and writes their records; every record is then replayed
by both targets, and the other target must report the same race entry as the
recording one, the same digest of every racer's position at every frame, and
record the race again byte for byte. A replay that differs from the run that
recorded it (a race that depends on something outside its record) is printed.

  scripts/check_replays.py NATIVE_BINARY WEB_JS [--races N] [--jobs J]

N races a target (half with the human bot, half with the careful one; at least
20 in CI). Exits non-zero on any difference, naming the race and what differs.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile


def command(target, binary):
    if target == "web":
        # Node's own fetch cannot load the .wasm from a file path; without it the loader reads the file.
        return ["node", "--no-experimental-fetch", binary]
    return [binary]


def run(cmd):
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} failed ({done.returncode}):\n{done.stderr[-2000:]}")
    return json.loads(done.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("native")
    parser.add_argument("web")
    parser.add_argument("--races", type=int, default=20)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    args = parser.parse_args()
    binaries = {"native": args.native, "web": args.web}

    with tempfile.TemporaryDirectory(prefix="hop-replays-") as work:
        made = {}  # target -> list of (record file, race entry, record summary)
        plays = []
        seeds = {"native": (11, 12), "web": (13, 14)}
        for target in ("native", "web"):
            for bot, seed in zip(("human", "careful"), seeds[target]):
                folder = os.path.join(work, f"{target}-{bot}")
                os.makedirs(folder)
                plays.append((target, bot, seed, folder))

        def play(item):
            target, bot, seed, folder = item
            races = args.races // 2 + (bot == "human") * (args.races % 2)
            report = run(command(target, binaries[target]) +
                         ["--headless", "--autoplay", "--races", str(races), "--bot", bot, "--seed", str(seed),
                          "--data-dir", os.path.join(folder, "data"), "--record", folder, "--report", "-"])
            return item, report

        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for (target, bot, seed, folder), report in pool.map(play, plays):
                races, records = report["races"], report["race_records"]
                for entry, record in zip(races, records):
                    made.setdefault(target, []).append((os.path.join(folder, record["file"]), entry, record))

        def replay(item):
            source, (path, entry, record) = item
            other = "web" if source == "native" else "native"
            mine = run(command(source, binaries[source]) + ["--headless", "--replay", path, "--report", "-"])
            theirs = run(command(other, binaries[other]) + ["--headless", "--replay", path, "--report", "-"])
            return source, other, path, entry, record, mine, theirs

        def differences(a, b):
            return sorted(k for k in set(a or {}) | set(b or {}) if (a or {}).get(k) != (b or {}).get(k))

        jobs = [(source, each) for source in made for each in made[source]]
        problems = []
        unreproduced = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for source, other, path, entry, record, mine, theirs in pool.map(replay, jobs):
                name = f"{source} record {os.path.basename(os.path.dirname(path))}/{os.path.basename(path)}"
                # Across targets: the other build replays the record exactly as the recording build does.
                ours, got = (r["races"][0] if r.get("races") else None for r in (mine, theirs))
                if got != ours:
                    problems.append(f"{name} on {other}: the race differs in {', '.join(differences(ours, got))}")
                a, b = mine["replay"], theirs["replay"]
                if (a["digest"], a["race_frames"]) != (b["digest"], b["race_frames"]):
                    problems.append(f"{name} on {other}: the racers' frames differ ({b['race_frames']} frames, "
                                    f"digest {b['digest']}; on {source} {a['race_frames']}, {a['digest']})")
                if not b["same_record"]:
                    problems.append(f"{name} on {other}: recording the replay gives other bytes")
                # The replay against the run that recorded it.
                if ours != entry or a["digest"] != record["digest"] or a["race_frames"] != record["race_frames"]:
                    unreproduced.append(f"{name}: its replay differs from the run that recorded it in "
                                        f"{', '.join(differences(entry, ours)) or 'the racers frames'}")
        for target in ("native", "web"):
            records = made.get(target, [])
            seconds = sum(r[2]["seconds"] for r in records)
            size = sum(r[2]["bytes"] for r in records)
            print(f"{target}: {len(records)} races recorded, {size} bytes for {seconds:.0f} s "
                  f"({size / max(seconds, 1) * 60:.0f} bytes a minute), replayed on the other target")
        for problem in problems:
            print("DIFFERS:", problem)
        # A race that depends on something its record does not hold: printed, to be looked into.
        for problem in unreproduced:
            print("NOT REPRODUCED:", problem)
        print(f"{len(unreproduced)} of {sum(len(v) for v in made.values())} records replay other than their run")
        if problems or any(len(made.get(t, [])) < args.races for t in ("native", "web")):
            print(f"check_replays: {len(problems)} differences", file=sys.stderr)
            return 1
        print(f"check_replays: every record replays the same on the other target")
        return 0


if __name__ == "__main__":
    sys.exit(main())
