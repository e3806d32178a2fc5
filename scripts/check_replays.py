#!/usr/bin/env python3
"""Race records replay the same on every target.

Each target (the native build, and the browser build under Node) plays races
with the autoplay bots and writes their records; every record is then replayed
by the other target, which must report the same race entry, the same digest of
every racer's position at every frame, and record the race again byte for byte.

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
            report = run(command(other, binaries[other]) + ["--headless", "--replay", path, "--report", "-"])
            return source, other, path, entry, record, report

        jobs = [(source, each) for source in made for each in made[source]]
        problems = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            for source, other, path, entry, record, report in pool.map(replay, jobs):
                name = f"{source} record {os.path.basename(os.path.dirname(path))}/{os.path.basename(path)} on {other}"
                got = report["races"][0] if report.get("races") else None
                if got != entry:
                    diffs = sorted(k for k in set(entry) | set(got or {}) if (got or {}).get(k) != entry.get(k))
                    problems.append(f"{name}: the race differs in {', '.join(diffs)}")
                seen = report["replay"]
                if seen["digest"] != record["digest"] or seen["race_frames"] != record["race_frames"]:
                    problems.append(f"{name}: the racers' frames differ ({seen['race_frames']} frames, digest "
                                    f"{seen['digest']}; recorded {record['race_frames']}, {record['digest']})")
                if not seen["same_record"]:
                    problems.append(f"{name}: recording the replay gives other bytes")
        for target in ("native", "web"):
            records = made.get(target, [])
            seconds = sum(r[2]["seconds"] for r in records)
            size = sum(r[2]["bytes"] for r in records)
            print(f"{target}: {len(records)} races recorded, {size} bytes for {seconds:.0f} s "
                  f"({size / max(seconds, 1) * 60:.0f} bytes a minute), replayed on the other target")
        for problem in problems:
            print("DIFFERS:", problem)
        if problems or any(len(made.get(t, [])) < args.races for t in ("native", "web")):
            print(f"check_replays: {len(problems)} differences", file=sys.stderr)
            return 1
        print(f"check_replays: every record replays the same on the other target")
        return 0


if __name__ == "__main__":
    sys.exit(main())
