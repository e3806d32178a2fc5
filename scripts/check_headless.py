#!/usr/bin/env python3
"""Runs the headless game for a few seconds of game time and checks its report.

The game must reach the menu with no error: state "Menu", the game scene "1-Game" loaded, the splash
scene "0-Splash" unloaded, and an empty error log.

    check_headless.py [--seconds S] [--timeout T] LAUNCHER...

LAUNCHER is how to start the game, e.g. `build/release/hoprace` or
`node --no-experimental-fetch build/web/hoprace.js`; the headless arguments are appended. The run gets
a fresh data folder so it neither reads nor changes the player's own profile.
"""

import argparse
import json
import math
import subprocess
import sys
import tempfile

# The survivor scene that holds objects kept across scene loads may be listed beside the game scene.
ALLOWED_SCENES = {"1-Game", "DontDestroyOnLoad"}
# A frame advances game time by at most a third of a second.
MAX_FRAME_SECONDS = 1.0 / 3.0


def check_report(report, seconds):
    """Returns the list of problems found in a parsed report (empty when it passes)."""
    if not isinstance(report, dict):
        return ["the report is not a JSON object"]
    problems = []

    def field(name, kinds):
        if name not in report:
            problems.append(f'the report has no "{name}"')
            return None
        value = report[name]
        if not isinstance(value, kinds) or isinstance(value, bool):
            problems.append(f'"{name}" has the wrong type: {value!r}')
            return None
        return value

    frames = field("frames", int)
    game_seconds = field("game_seconds", (int, float))
    state = field("state", str)
    scenes = field("scenes", list)
    errors = field("errors", list)
    cpu_ms = field("cpu_ms_per_frame", (int, float))

    if frames is not None and frames <= 0:
        problems.append(f'"frames" is {frames}, expected at least one frame')
    if game_seconds is not None and not (
        seconds - 1e-3 <= game_seconds <= seconds + MAX_FRAME_SECONDS + 1e-3
    ):
        problems.append(f'"game_seconds" is {game_seconds}, expected {seconds} (within one frame)')
    if state is not None and state != "Menu":
        problems.append(f'"state" is "{state}", expected "Menu"')
    if scenes is not None:
        if "1-Game" not in scenes:
            problems.append(f'"scenes" is {scenes}: the game scene "1-Game" is not loaded')
        if "0-Splash" in scenes:
            problems.append(f'"scenes" is {scenes}: the splash scene "0-Splash" was not unloaded')
        unexpected = [s for s in scenes if s not in ALLOWED_SCENES and s != "0-Splash"]
        if unexpected:
            problems.append(f'"scenes" lists unexpected scenes: {unexpected}')
    if errors:
        problems.append(f'the error log has {len(errors)} line(s):')
        problems.extend(f"    {line}" for line in errors)
    if cpu_ms is not None and not (math.isfinite(cpu_ms) and cpu_ms >= 0):
        problems.append(f'"cpu_ms_per_frame" is {cpu_ms}, expected a finite non-negative number')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=3.0, help="game time to run (default 3)")
    parser.add_argument("--timeout", type=float, default=300.0, help="wall-clock limit in seconds")
    parser.add_argument("launcher", nargs=argparse.REMAINDER, help="command that starts the game")
    args = parser.parse_args()
    if not args.launcher:
        parser.error("give the command that starts the game")

    with tempfile.TemporaryDirectory(prefix="hoprace-check-") as data_dir:
        command = args.launcher + [
            "--headless",
            "--seconds",
            f"{args.seconds:g}",
            "--data-dir",
            data_dir,
            "--report",
            "-",
        ]
        print("check_headless: running", " ".join(command), file=sys.stderr, flush=True)
        try:
            # The report comes on standard output; the game's log lines pass through on standard error.
            run = subprocess.run(command, stdout=subprocess.PIPE, timeout=args.timeout, text=True)
        except FileNotFoundError as error:
            return fail([f"cannot start the game: {error}"])
        except subprocess.TimeoutExpired:
            return fail([f"the game did not finish within {args.timeout:g} s of wall time"])

    problems = []
    if run.returncode != 0:
        problems.append(f"the game exited with code {run.returncode}")
    try:
        report = json.loads(run.stdout)
    except json.JSONDecodeError as error:
        problems.append(f"the report on standard output is not JSON ({error}); it was:")
        problems.extend(f"    {line}" for line in run.stdout.splitlines()[:40])
        return fail(problems)
    problems += check_report(report, args.seconds)
    if problems:
        return fail(problems)
    print(
        f'check_headless: OK: state "{report["state"]}", scenes {report["scenes"]}, '
        f'{report["frames"]} frames in {report["game_seconds"]} s of game time, '
        f'{report["cpu_ms_per_frame"]:.3f} ms of CPU per frame, no errors',
        file=sys.stderr,
    )
    return 0


def fail(problems):
    print("check_headless: FAILED", file=sys.stderr)
    for problem in problems:
        print(f"  {problem}", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main())
