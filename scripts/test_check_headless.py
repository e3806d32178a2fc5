#!/usr/bin/env python3
"""Examples of headless reports and what check_headless.py says about each."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_headless import check_report  # noqa: E402

GOOD = {
    "frames": 180,
    "game_seconds": 3.0,
    "state": "Menu",
    "scenes": ["1-Game", "DontDestroyOnLoad"],
    "errors": [],
    "cpu_ms_per_frame": 0.4,
}


def with_(**changes):
    report = dict(GOOD)
    report.update(changes)
    return report


def without(name):
    return {key: value for key, value in GOOD.items() if key != name}


# (what, report, a phrase the first problem must contain; None when the report passes)
CASES = [
    ("menu reached with the survivor scene", GOOD, None),
    ("menu reached, game scene only", with_(scenes=["1-Game"]), None),
    ("last frame overshoots a little", with_(game_seconds=3.01), None),
    ("integer seconds", with_(game_seconds=3), None),
    ("still in the race", with_(state="Game"), '"state" is "Game"'),
    ("splash scene still loaded", with_(scenes=["0-Splash", "1-Game"]), '"0-Splash" was not unloaded'),
    ("game scene never loaded", with_(scenes=["0-Splash"]), '"1-Game" is not loaded'),
    ("a scene nobody builds", with_(scenes=["1-Game", "2-Other"]), "unexpected scenes"),
    ("an error was logged", with_(errors=["PlayerManager.Update: null reference"]), "1 line(s)"),
    ("no frame ran", with_(frames=0), '"frames" is 0'),
    ("stopped early", with_(game_seconds=2.5), '"game_seconds" is 2.5'),
    ("ran far too long", with_(game_seconds=4.0), '"game_seconds" is 4.0'),
    ("negative frame cost", with_(cpu_ms_per_frame=-1), '"cpu_ms_per_frame" is -1'),
    ("frames as text", with_(frames="180"), '"frames" has the wrong type'),
    ("boolean is not a count", with_(frames=True), '"frames" has the wrong type'),
    ("missing error log", without("errors"), 'no "errors"'),
    ("missing state", without("state"), 'no "state"'),
    ("not an object", [GOOD], "not a JSON object"),
]


class CheckReportTest(unittest.TestCase):
    def test_cases(self):
        for what, report, expected in CASES:
            with self.subTest(what):
                problems = check_report(report, seconds=3.0)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertTrue(problems, "expected a problem")
                    self.assertIn(expected, problems[0])


if __name__ == "__main__":
    unittest.main()
