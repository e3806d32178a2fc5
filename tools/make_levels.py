#!/usr/bin/env python3
"""Level layouts for Hop Race, written out as the data files the game loads.

Each level is a list of sections laid along a course that runs forward (+z)
and may turn at trampolines. The script keeps a cursor (position and heading)
and a hop grid: a racer that keeps walking ends its hops every HOP units from
where it started walking (a spawn point or a trampoline landing), and a gap
is only safe if no hop ends over it. Gaps are therefore centred between two
hop ends. Run it after changing the racer's speed or hop tuning:

    python3 tools/make_levels.py            # rewrites content/Levels*.json
    python3 tools/make_levels.py --check    # fails if the files are stale
"""
import argparse
import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"


def hermite_integral(keys, steps=2000):
    """Mean of a curve given as [time, value, in, out] keys over 0..1."""
    def evaluate(t):
        if t <= keys[0][0]:
            return keys[0][1]
        if t >= keys[-1][0]:
            return keys[-1][1]
        for a, b in zip(keys, keys[1:]):
            if a[0] <= t <= b[0]:
                span = b[0] - a[0]
                s = (t - a[0]) / span
                h00 = 2 * s**3 - 3 * s**2 + 1
                h10 = s**3 - 2 * s**2 + s
                h01 = -2 * s**3 + 3 * s**2
                h11 = s**3 - s**2
                return h00 * a[1] + h10 * span * a[3] + h01 * b[1] + h11 * span * b[2]
        return keys[-1][1]
    return sum(evaluate((i + 0.5) / steps) for i in range(steps)) / steps


def hop_length():
    params = json.loads((CONTENT / "GameParameters.json").read_text())
    graph = json.loads((CONTENT / "Animations/Character000.json").read_text())
    jump = next(s for s in graph["layers"][0]["states"] if s["name"] == "Jump")
    seconds = jump["length"] / params["jumpAnimationSpeedMultiplier"]
    return params["speedForward"] * seconds * hermite_integral(params["moveForwardCurve"]["keys"])


HOP = hop_length()
WIDTH = 10.0
# Side pads of a shortcut: centre this far to the side, this wide, and
# aimed at this far before (and landed on this far before the next aim).
PAD_SIDE = 2.8
PAD_WIDTH = 3.6
PAD_LEAD = 6.0
# Fences over gaps, as the walls the game puts along every floor, reaching
# this far over the floors on either side.
WALL_THICKNESS = 0.5
WALL_HEIGHT = 2.5
WALL_OVERLAP = 0.5


class Course:
    def __init__(self, name, width=WIDTH, shortcut_chance=55):
        self.name = name
        self.width = width
        # Percent chance that an opponent goes for a shortcut's pad: the
        # higher, the harder the opponents are to beat.
        self.shortcut_chance = shortcut_chance
        self.pos = [0.0, 0.0, 0.0]
        self.yaw = 0.0
        self.grid_origin = 0.0   # distance walked along the course where the hop grid starts
        self.walked = 0.0        # distance along the course from the start
        self.data = {"name": name, "floors": [], "coinLines": [], "coins": [], "checkpoints": [],
                     "obstacles": [], "trampolines": [], "spawns": [], "guidePoints": []}
        self.floor_start = None
        self.guide_count = 0
        self.last_guides = []
        spacing = 2.2
        for i in range(4):
            x = (i - 1.5) * spacing
            self.data["spawns"].append({"at": [round(x, 3), 0, 1.0], "yaw": 0})
        self.walked = 1.0
        self.grid_origin = self.walked
        self.pos = [0.0, 0.0, 1.0]
        self.open_floor(back=4.0)
        self.guide([0, 0, 0], "start")

    # --- geometry along the heading ---
    def forward(self):
        r = math.radians(self.yaw)
        return (math.sin(r), math.cos(r))

    def at(self, ahead, side=0.0, y=0.0):
        f = self.forward()
        right = (f[1], -f[0])
        return [round(self.pos[0] + f[0] * ahead + right[0] * side, 3), round(y, 3),
                round(self.pos[2] + f[1] * ahead + right[1] * side, 3)]

    def advance(self, d):
        f = self.forward()
        self.pos = [self.pos[0] + f[0] * d, 0.0, self.pos[2] + f[1] * d]
        self.walked += d

    # --- floors ---
    def open_floor(self, back=0.0):
        self.floor_start = (list(self.pos), self.yaw, self.walked - back, back)

    def close_floor(self, extra=0.0):
        start, yaw, walked0, back = self.floor_start
        length = self.walked - walked0 + extra
        f = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        mid = length / 2 - back
        centre = [start[0] + f[0] * mid, -0.5, start[2] + f[1] * mid]
        self.data["floors"].append({"center": [round(c, 3) for c in centre],
                                    "size": [self.width, 1.0, round(length, 3)], "yaw": yaw})
        self.floor_start = None

    def fence(self, length):
        """Side walls over the next `length` units, where no floor carries
        its own: a racer pressed against a wall cannot slip out of the
        course while it crosses a gap."""
        for side in (-1, 1):
            self.data.setdefault("walls", []).append({
                "center": self.at(length / 2, side * (self.width / 2 + WALL_THICKNESS / 2), WALL_HEIGHT / 2),
                "size": [WALL_THICKNESS, WALL_HEIGHT, round(length + 2 * WALL_OVERLAP, 3)], "yaw": self.yaw})

    # --- guide graph ---
    def guide(self, at, gid=None, probability=None, after=None):
        gid = gid or f"g{self.guide_count}"
        self.guide_count += 1
        point = {"id": gid, "at": at, "next": []}
        if probability is not None:
            point["alternativeProbability"] = probability
        for prev in (after if after is not None else self.last_guides):
            prev["next"].append(gid)
        self.data["guidePoints"].append(point)
        self.last_guides = [point]
        return point

    # --- sections ---
    def straight(self, length, coins=0, value=1, side=0.0, guide_every=20.0):
        done = 0.0
        while done < length - 1e-6:
            step = min(guide_every, length - done)
            self.advance(step)
            done += step
            self.guide(self.at(0))
        if coins:
            start = self.walked - length
            self.data["coinLines"].append({"from": self.at(-length + 3, side, 0.8),
                                           "to": self.at(-3, side, 0.8), "count": coins, "value": value})

    def gap(self, width):
        """A gap centred between two hop ends of a racer that keeps walking."""
        hops_done = (self.walked - self.grid_origin) / HOP
        next_end = math.ceil(hops_done + 0.05)  # first hop end not yet reached
        centre = self.grid_origin + (next_end + 0.5) * HOP
        margin = (HOP - width) / 2
        assert margin > 0.6, f"{self.name}: a gap of {width} leaves no room between hop ends ({HOP:.2f})"
        self.advance(centre - width / 2 - self.walked)
        self.close_floor()
        self.fence(width)
        self.advance(width)
        self.open_floor()
        self.guide(self.at(2))

    def fork(self, length, left_probability, right_probability, offset=2.6):
        """The way splits in two lanes, each with a coin line, and joins again."""
        before = self.last_guides
        self.advance(length / 2)
        left = self.guide(self.at(0, -offset), probability=left_probability, after=before)
        right = self.guide(self.at(0, offset), probability=right_probability, after=before)
        self.data["coinLines"].append({"from": self.at(-length / 2 + 3, -offset, 0.8),
                                       "to": self.at(length / 2 - 3, -offset, 0.8), "count": 6, "value": 1})
        self.data["coins"].append({"at": self.at(0, offset, 0.8), "value": 5})
        self.advance(length / 2)
        self.last_guides = [left, right]
        self.guide(self.at(0))

    def shortcut(self, hops, side=1.0, probability=None, coins=0):
        """A pad on one side of the floor that throws a racer `hops` hops
        ahead onto the same floor, which runs on beside it for those who
        pass it by. Opponents go for it by a fork of the guide graph with
        `probability` percent. The landing is on the walkers' hop grid, so
        later gaps are as safe for those who took it as for the others."""
        x = side * PAD_SIDE
        probability = self.shortcut_chance if probability is None else probability
        before = self.last_guides
        # Both branches are aimed at well before the pad, so an opponent has
        # reached its aim before the pad throws it ahead.
        self.advance(PAD_LEAD)
        pad_way = self.guide(self.at(0, x), probability=probability, after=before)
        lane = self.guide(self.at(0, -x), probability=100 - probability, after=before)
        if coins:
            self.data["coinLines"].append({"from": self.at(-PAD_LEAD + 3, -x, 0.8),
                                           "to": self.at(PAD_LEAD, -x, 0.8), "count": coins, "value": 1})
        self.advance(PAD_LEAD)
        pad = self.at(0, x, 0.6)
        hops_done = (self.walked + hops * HOP - self.grid_origin) / HOP
        landing = self.grid_origin + math.ceil(hops_done) * HOP
        start_walked = self.walked
        self.advance(landing - self.walked)
        # The pad itself is the next aim: an aim the throw carries the racer
        # past counts as reached.
        pad_way = self.guide([pad[0], 0.0, pad[2]], after=[pad_way])
        self.data["trampolines"].append({
            "center": pad, "size": [PAD_WIDTH, 1.2, 2.0], "yaw": self.yaw,
            "destination": {"at": self.at(0, x, 0), "yaw": self.yaw}})
        self.data["coins"].append({"at": self.at(-(landing - start_walked) / 2, -x, 0.8), "value": 5})
        # Opponents aim past the landing: an aim left behind by the throw
        # would be steered at backwards.
        self.advance(PAD_LEAD)
        self.last_guides = [pad_way, lane]
        self.guide(self.at(0))

    def checkpoint(self):
        self.data["checkpoints"].append({"center": self.at(0, 0, 1.5), "size": [self.width, 3, 1.0],
                                         "yaw": self.yaw})

    def obstacle(self, side):
        self.data["obstacles"].append({"center": self.at(0, side, 1.0), "size": [2.0, 2.0, 1.0],
                                       "yaw": self.yaw, "oneUse": True})

    def trampoline(self, distance, turn=0.0):
        """A pad near the floor's end that throws racers `distance` ahead,
        turning the course by `turn` degrees on landing."""
        # Aimed at well before the pad, so the aim is reached before the throw.
        self.guide(self.at(-2.0))
        self.advance(HOP)
        pad = self.at(0, 0, 0.6)
        self.advance(2.0)
        self.close_floor(extra=1.0)
        start_yaw = self.yaw
        self.advance(distance - 2.0)
        self.yaw = start_yaw + turn
        self.data["trampolines"].append({
            "center": pad, "size": [self.width - 1.0, 1.2, 2.0], "yaw": start_yaw,
            "destination": {"at": [round(self.pos[0], 3), 0, round(self.pos[2], 3)], "yaw": self.yaw}})
        self.open_floor(back=3.0)
        self.grid_origin = self.walked
        # Aimed past the landing, so the aim is ahead after the throw.
        self.guide(self.at(PAD_LEAD))

    def exit(self):
        self.advance(6.0)
        self.data["exit"] = {"center": self.at(0, 0, 1.5), "size": [self.width, 3.0, 2.0], "yaw": self.yaw}
        self.advance(6.0)
        self.close_floor()
        self.data["startingPoint"] = "start"
        for key in [k for k, v in self.data.items() if v == []]:
            del self.data[key]
        return self.data


def level01():
    c = Course("Meadow Hop")
    c.straight(30, coins=8)
    c.shortcut(3, coins=6)
    c.straight(24, coins=6)
    c.gap(1.6)
    c.straight(30, coins=8)
    c.checkpoint()
    c.shortcut(3, coins=6)
    c.straight(40, coins=10)
    return c.exit()


def level02():
    c = Course("Pebble Steps", shortcut_chance=50)
    c.straight(24, coins=6)
    c.gap(1.8)
    c.straight(20, coins=6)
    c.shortcut(3, coins=6)
    c.obstacle(-2.5)
    c.straight(24, coins=6, side=-2.0)
    c.gap(1.8)
    c.checkpoint()
    c.fork(30, 70, 30)
    c.shortcut(3, coins=6)
    c.gap(2.0)
    c.straight(30, coins=8)
    return c.exit()


def level03():
    c = Course("Bouncy Canyon", shortcut_chance=72)
    c.straight(30, coins=8)
    c.gap(1.8)
    c.straight(24, coins=6)
    c.trampoline(18)
    c.shortcut(3, coins=6)
    c.straight(30, coins=8)
    c.checkpoint()
    c.gap(2.0)
    c.straight(24, coins=6)
    c.trampoline(20)
    c.straight(20, coins=6)
    c.shortcut(4, side=-1, coins=6)
    c.straight(24, coins=6)
    return c.exit()


def level04():
    c = Course("Switchback Springs", shortcut_chance=72)
    c.straight(30, coins=8)
    c.trampoline(16, turn=35)
    c.straight(20, coins=6)
    c.shortcut(3, coins=6)
    c.straight(20, coins=6)
    c.checkpoint()
    c.fork(30, 40, 80)
    c.trampoline(16, turn=-35)
    c.straight(24, coins=6)
    c.gap(2.0)
    c.shortcut(3, side=-1, coins=6)
    c.straight(30, coins=8)
    return c.exit()


def level05():
    c = Course("Thin Ice", width=9.0, shortcut_chance=68)
    c.straight(24, coins=6)
    c.gap(2.0)
    c.straight(20, coins=6)
    c.shortcut(3, coins=6)
    c.gap(2.0)
    c.straight(20, coins=6)
    c.obstacle(-2.0)
    c.checkpoint()
    c.trampoline(22, turn=25)
    c.straight(24, coins=6)
    c.shortcut(3, side=-1, coins=6)
    c.gap(2.2)
    c.straight(24, coins=6)
    c.fork(30, 50, 50)
    c.trampoline(18, turn=-25)
    c.straight(24, coins=6)
    c.shortcut(4, coins=6)
    c.gap(2.2)
    c.straight(30, coins=8)
    return c.exit()


def level06():
    c = Course("Sky Marathon", width=9.0, shortcut_chance=80)
    c.straight(24, coins=6)
    c.gap(2.2)
    c.straight(24, coins=6)
    c.shortcut(3, coins=6)
    c.gap(2.2)
    c.straight(24, coins=6)
    c.trampoline(24, turn=30)
    c.straight(30, coins=8)
    c.checkpoint()
    c.fork(30, 25, 75)
    c.gap(2.2)
    c.shortcut(3, side=-1, coins=6)
    c.straight(24, coins=6)
    c.obstacle(-2.0)
    c.trampoline(20, turn=-30)
    c.straight(30, coins=8)
    c.gap(2.2)
    c.straight(24, coins=6)
    c.shortcut(4, coins=6)
    c.gap(2.2)
    c.straight(30, coins=8)
    c.trampoline(20)
    c.straight(30, coins=8)
    return c.exit()


LEVELS = {"Level01": level01, "Level02": level02, "Level03": level03,
          "Level04": level04, "Level05": level05, "Level06": level06}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the files differ from the layouts")
    args = parser.parse_args()
    files = {CONTENT / "Levels.json": {"levels": list(LEVELS)}}
    for name, build in LEVELS.items():
        files[CONTENT / "Levels" / f"{name}.json"] = build()
    stale = []
    for path, data in files.items():
        text = json.dumps(data, indent=1) + "\n"
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    if stale:
        print("stale level files (run tools/make_levels.py):", *stale, sep="\n  ")
        return 1
    print(f"hop length {HOP:.2f} units; {len(LEVELS)} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main())
