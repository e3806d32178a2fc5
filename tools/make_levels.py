#!/usr/bin/env python3
"""Lays out the courses of content/Courses/*.json as the level files the game loads.

A course is a short list of sections (floor, gap, pad, trampoline, turn,
obstacle, checkpoint, lanes, narrow bridge, split route) that a designer
writes in the tier files; this script lays them along a course that runs
forward (+z) and may turn at trampolines. The script keeps a cursor (position and heading)
and a hop grid: a racer that keeps walking ends its hops every HOP units from
where it started walking (a spawn point or a trampoline landing), and a gap
is only safe if no hop ends over it. Gaps are therefore centred between two
hop ends. Run it after changing a course or the racer's speed or hop tuning:

    python3 tools/make_levels.py            # rewrites content/Levels*.json
    python3 tools/make_levels.py --check    # fails if the files are stale
    python3 tools/make_levels.py --list     # each course's tier, length and pads

A course that cannot be laid out is left out, with its file, course and
field named, and the script fails.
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
# A course keeps heading forward: the progress bar and the exit are measured along z.
MAX_HEADING = 60.0


class CourseError(Exception):
    pass


def side_sign(side):
    if side in ("left", "right"):
        return -1.0 if side == "left" else 1.0
    raise CourseError(f"side {side!r} must be \"left\" or \"right\"")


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
        self.floor_start = (list(self.pos), self.yaw, self.walked - back, back, self.width)

    def close_floor(self, extra=0.0):
        start, yaw, walked0, back, width = self.floor_start
        length = self.walked - walked0 + extra
        f = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        mid = length / 2 - back
        centre = [start[0] + f[0] * mid, -0.5, start[2] + f[1] * mid]
        self.data["floors"].append({"center": [round(c, 3) for c in centre],
                                    "size": [width, 1.0, round(length, 3)], "yaw": yaw})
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

    def gap(self, width, guide=True):
        """A gap centred between two hop ends of a racer that keeps walking."""
        hops_done = (self.walked - self.grid_origin) / HOP
        next_end = math.ceil(hops_done + 0.05)  # first hop end not yet reached
        centre = self.grid_origin + (next_end + 0.5) * HOP
        margin = (HOP - width) / 2
        if margin <= 0.6:
            raise CourseError(f"a gap of {width} leaves no room between hop ends ({HOP:.2f})")
        self.advance(centre - width / 2 - self.walked)
        self.close_floor()
        self.fence(width)
        self.advance(width)
        self.open_floor()
        if guide:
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

    def shortcut(self, hops, side=1.0, probability=None, coins=0, over=None):
        """A pad on one side of the floor that throws a racer `hops` hops
        ahead onto the same floor, which runs on beside it for those who
        pass it by. Opponents go for it by a fork of the guide graph with
        `probability` percent. With `over`, a gap of that width lies between
        the pad and its landing, so the pad carries its racers over it. The landing is on the walkers' hop grid, so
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
        if over is not None:
            self.advance(1.5)
            self.gap(over, guide=False)
            if landing < self.walked + 2.0:
                raise CourseError(f"a pad of {hops} hops lands before the end of its gap")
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

    def trampoline(self, distance, turn=0.0, width=None):
        """A pad near the floor's end that throws racers `distance` ahead,
        turning the course by `turn` degrees on landing (onto a floor
        `width` wide, when given)."""
        # Aimed at well before the pad, so the aim is reached before the throw.
        self.guide(self.at(-2.0))
        self.advance(HOP)
        pad = self.at(0, 0, 0.6)
        self.advance(2.0)
        self.close_floor(extra=1.0)
        start_yaw = self.yaw
        self.advance(distance - 2.0)
        self.yaw = start_yaw + turn
        if abs(self.yaw) > MAX_HEADING:
            raise CourseError(f"the course turns {self.yaw:g} degrees from forward (at most {MAX_HEADING})")
        self.data["trampolines"].append({
            "center": pad, "size": [self.width - 1.0, 1.2, 2.0], "yaw": start_yaw,
            "destination": {"at": [round(self.pos[0], 3), 0, round(self.pos[2], 3)], "yaw": self.yaw}})
        if width is not None:
            self.width = width
        self.open_floor(back=3.0)
        self.grid_origin = self.walked
        # Aimed past the landing, so the aim is ahead after the throw.
        self.guide(self.at(PAD_LEAD))

    def narrow(self, length, width, distance=14.0, gap=None, coins=0):
        """A bridge narrower than the course, reached by a pad across the
        floor's end that throws every racer onto its middle; it widens to
        the course again where it ends. A gap may cut it halfway."""
        wide = self.width
        if not 3.0 <= width < wide:
            raise CourseError(f"a bridge {width} wide must be at least 3 and narrower than the course ({wide})")
        self.trampoline(distance, width=width)
        self.straight(length / 2, coins=coins // 2)
        if gap is not None:
            self.gap(gap)
        self.straight(length / 2, coins=coins - coins // 2)
        self.close_floor()
        self.width = wide
        self.open_floor()
        self.guide(self.at(2))

    def split(self, risky, span=46.0, probability=50):
        """The floor ends in two pads side by side, each throwing its racers
        onto a lane of its own; both lanes end in a pad that throws them
        back together `span` past the pads. The `risky` side's pad throws
        far onto a narrow lane cut by a gap (the short way, a big coin on
        it); the other throws short onto a wide lane to walk (the long,
        safe way, a coin line on it). Opponents take the risky way with
        `probability` percent."""
        sign = side_sign(risky)
        wide = self.width
        before = self.last_guides
        # Each way is aimed at well before its pad, then the pad itself.
        self.advance(PAD_LEAD)
        aims = {}
        for s, chance in ((sign, probability), (-sign, 100 - probability)):
            aims[s] = self.guide(self.at(0, s * wide / 4), probability=chance, after=before)
        self.advance(HOP)
        pad_walked, pad_pos, yaw = self.walked, list(self.pos), self.yaw
        for s in (sign, -sign):
            pad = self.at(0, s * wide / 4, 0.6)
            aims[s] = (self.guide([pad[0], 0.0, pad[2]], after=[aims[s]]), pad)
        self.advance(2.0)
        self.close_floor(extra=1.0)
        ends = []
        lanes = ((sign, 5.0, 18.0, 2.0), (-sign, 7.0, 8.0, None))
        for s, width, throw, gap in lanes:
            self.pos, self.walked, self.yaw, self.width = list(pad_pos), pad_walked, yaw, width
            offset = s * (width / 2 + 0.9)
            self.pos = self.at(throw, offset)
            self.pos[1] = 0.0
            self.walked = pad_walked + throw
            pad_guide, pad = aims[s]
            self.data["trampolines"].append({
                "center": pad, "size": [wide / 2 + 0.25, 1.2, 2.0], "yaw": yaw,
                "destination": {"at": [round(self.pos[0], 3), 0, round(self.pos[2], 3)], "yaw": yaw}})
            self.open_floor(back=3.0)
            self.grid_origin = self.walked
            self.last_guides = [pad_guide]
            self.guide(self.at(PAD_LEAD))
            if gap is not None:
                self.advance(2.0)
                self.gap(gap)
                self.data["coins"].append({"at": self.at(2.0, 0, 0.8), "value": 5})
            end_pad = pad_walked + span - 10.0
            if self.walked > end_pad - HOP - 2.0:
                raise CourseError(f"a split route of span {span} is too short for its lanes")
            if gap is None:
                run = end_pad - HOP - self.walked
                self.straight(run, coins=max(2, int(run / 3.5)))
            else:
                self.straight(end_pad - HOP - self.walked)
            self.guide(self.at(-2.0))
            self.advance(HOP)
            pad = self.at(0, 0, 0.6)
            self.advance(2.0)
            self.close_floor(extra=1.0)
            join = [pad_pos[0] + math.sin(math.radians(yaw)) * span, 0.0,
                    pad_pos[2] + math.cos(math.radians(yaw)) * span]
            self.data["trampolines"].append({
                "center": pad, "size": [width - 1.0, 1.2, 2.0], "yaw": yaw,
                "destination": {"at": [round(join[0], 3), 0, round(join[2], 3)], "yaw": yaw}})
            ends.append(self.last_guides[0])
        self.width = wide
        self.pos, self.yaw = [pad_pos[0], 0.0, pad_pos[2]], yaw
        self.walked = pad_walked
        self.advance(span)
        self.open_floor(back=3.0)
        self.grid_origin = self.walked
        self.last_guides = ends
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


# The sections a course is written with: each is an object whose one kind
# key holds its main value, beside a few optional fields.
# kind: (main field's name, {field: (type, default)}, how it is laid)
NUMBER = (int, float)
SECTIONS = {
    "floor": ("length", {"coins": (int, 0), "side": ("side", 0.0), "value": (int, 1)},
              lambda c, v, o: c.straight(v, coins=o["coins"], value=o["value"], side=o["side"])),
    "gap": ("gap", {}, lambda c, v, o: c.gap(v)),
    "pad": ("side", {"hops": (int, 3), "coins": (int, 0), "chance": (NUMBER, None), "over": (NUMBER, None)},
            lambda c, v, o: c.shortcut(o["hops"], side=side_sign(v), probability=o["chance"], coins=o["coins"],
                                       over=o["over"])),
    "trampoline": ("distance", {}, lambda c, v, o: c.trampoline(v)),
    "turn": ("side", {"degrees": (NUMBER, 30.0), "distance": (NUMBER, 16.0)},
             lambda c, v, o: c.trampoline(o["distance"], turn=side_sign(v) * o["degrees"])),
    "obstacle": ("side", {}, lambda c, v, o: c.obstacle(v)),
    "checkpoint": (None, {}, lambda c, v, o: c.checkpoint()),
    "lanes": ("length", {"left": (NUMBER, 50), "right": (NUMBER, 50)},
              lambda c, v, o: c.fork(v, o["left"], o["right"])),
    "narrow": ("length", {"width": (NUMBER, 5.0), "distance": (NUMBER, 14.0), "cut": (NUMBER, None),
                          "coins": (int, 0)},
               lambda c, v, o: c.narrow(v, o["width"], distance=o["distance"], gap=o["cut"], coins=o["coins"])),
    "split": ("risky", {"span": (NUMBER, 46.0), "chance": (NUMBER, 50)},
              lambda c, v, o: c.split(v, span=o["span"], probability=o["chance"])),
}
# Ranges of every number a section may hold.
RANGES = {"length": (4, 200), "width": (0.5, 20), "distance": (8, 40), "coins": (0, 40), "value": (1, 100),
          "hops": (2, 12), "chance": (0, 100), "over": (0.5, 2.3), "gap": (0.5, 2.3), "degrees": (5, 60), "left": (0, 100),
          "right": (0, 100), "cut": (0.5, 2.3), "span": (34, 80)}
SIDES = {"left": -2.5, "right": 2.5, "centre": 0.0}
COURSE_FIELDS = {"id", "name", "width", "shortcutChance", "sections"}


def read_value(name, value, kind, range_of=None):
    """A section field checked against its type and range (that of the
    field `range_of`, when given)."""
    if kind == "side":
        if isinstance(value, str):
            if value not in SIDES:
                raise CourseError(f"field '{name}' must be one of {', '.join(SIDES)} or a number")
            return SIDES[value]
        kind = NUMBER
    if kind == "side-word":
        if value not in ("left", "right"):
            raise CourseError(f"field '{name}' must be \"left\" or \"right\"")
        return value
    types = kind if isinstance(kind, tuple) else (kind,)
    if isinstance(value, bool) or not isinstance(value, types):
        raise CourseError(f"field '{name}' must be {'a whole number' if kind is int else 'a number'}")
    low, high = RANGES.get(range_of or name, (-20, 20))
    if not low <= value <= high:
        raise CourseError(f"field '{name}' must lie within {low}..{high}")
    return value


def lay_section(course, section):
    if not isinstance(section, dict):
        raise CourseError("must be an object")
    kinds = [k for k in section if k in SECTIONS]
    if len(kinds) != 1:
        raise CourseError(f"must name one kind of section ({', '.join(SECTIONS)})")
    kind = kinds[0]
    main, options, lay = SECTIONS[kind]
    for key in section:
        if key != kind and key not in options:
            raise CourseError(f"field '{key}' is not a field of a {kind}")
    main_kinds = {"gap": NUMBER, "length": NUMBER, "width": NUMBER, "distance": NUMBER, "side": "side-word", "risky": "side-word"}
    value = None
    if kind == "obstacle":
        value = read_value(kind, section[kind], "side")
    elif main is not None:
        value = read_value(kind, section[kind], main_kinds[main], range_of=main)
    elif section[kind] is not True:
        raise CourseError(f"field '{kind}' must be true")
    read = {}
    for key, (kind_of, default) in options.items():
        read[key] = read_value(key, section[key], kind_of) if key in section else default
    lay(course, value, read)


def lay_course(written):
    """The level data of one course as a designer wrote it."""
    if not isinstance(written, dict):
        raise CourseError("must be an object")
    for key in written:
        if key not in COURSE_FIELDS:
            raise CourseError(f"field '{key}' is not a field of a course")
    name = written.get("name")
    if not isinstance(name, str) or not name.strip():
        raise CourseError("field 'name' must be a text")
    width = written.get("width", WIDTH)
    if isinstance(width, bool) or not isinstance(width, NUMBER) or not 6 <= width <= 14:
        raise CourseError("field 'width' must be a number within 6..14")
    chance = written.get("shortcutChance", 55)
    if isinstance(chance, bool) or not isinstance(chance, NUMBER) or not 0 <= chance <= 100:
        raise CourseError("field 'shortcutChance' must be a number within 0..100")
    sections = written.get("sections")
    if not isinstance(sections, list) or not sections:
        raise CourseError("field 'sections' must be a list of sections")
    course = Course(name, width=width, shortcut_chance=chance)
    for i, section in enumerate(sections):
        try:
            lay_section(course, section)
        except CourseError as e:
            raise CourseError(f"sections[{i}]: {e}") from None
    length = course.walked + 12.0
    data = course.exit()
    if data["exit"]["center"][2] <= data["spawns"][0]["at"][2]:
        raise CourseError("the exit must lie ahead of the start along z")
    return data, length


def course_id(written):
    if "id" in written:
        if not isinstance(written["id"], str) or not written["id"].isalnum():
            raise CourseError("field 'id' must be letters and digits")
        return written["id"]
    words = ("".join(ch for ch in w if ch.isalnum()) for w in written["name"].split())
    return "".join(w[:1].upper() + w[1:] for w in words) or "Course"


def read_courses(problems):
    """Every course of every tier file: (tier, from level, id, data, length),
    in tier order; broken ones are left out and named in `problems`."""
    tiers = []
    for path in sorted((CONTENT / "Courses").glob("*.json")):
        where = str(path.relative_to(ROOT))
        try:
            tier_file = json.loads(path.read_text())
        except (OSError, ValueError) as e:
            problems.append(f"{where}: cannot be read ({e})")
            continue
        tier, from_level = tier_file.get("tier"), tier_file.get("fromLevel")
        if not isinstance(tier, int) or isinstance(tier, bool) or not 1 <= tier <= 20:
            problems.append(f"{where}: field 'tier' must be a whole number within 1..20")
            continue
        if not isinstance(from_level, int) or isinstance(from_level, bool) or not 1 <= from_level <= 10000:
            problems.append(f"{where}: field 'fromLevel' must be a whole number within 1..10000")
            continue
        courses = tier_file.get("courses")
        if not isinstance(courses, list):
            problems.append(f"{where}: field 'courses' must be a list of courses")
            continue
        laid = []
        for i, course in enumerate(courses):
            label = course.get("name", "") if isinstance(course, dict) else ""
            try:
                data, length = lay_course(course)
                laid.append((course_id(course), data, length))
            except CourseError as e:
                problems.append(f"{where}: courses[{i}] ({label}): {e} (the course is left out)")
        tiers.append((tier, from_level, laid, where))
    tiers.sort()
    seen = set()
    out = []
    for tier, from_level, laid, where in tiers:
        for cid, data, length in laid:
            if cid in seen:
                problems.append(f"{where}: course id '{cid}' is used twice (the second is left out)")
                continue
            seen.add(cid)
            data["tier"] = tier
            out.append((tier, from_level, cid, data, length))
    return out


def compact(data):
    """One line per field: small to ship, and a changed course shows as a
    changed line of its own."""
    lines = [f"{json.dumps(k)}:{json.dumps(v, separators=(',', ':'))}" for k, v in data.items()]
    return "{\n" + ",\n".join(lines) + "\n}\n"

def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail if the files differ from the layouts")
    parser.add_argument("--list", action="store_true", help="print each course's tier, length and pads")
    args = parser.parse_args()
    problems = []
    courses = read_courses(problems)
    tiers = sorted({(tier, from_level) for tier, from_level, *_ in courses})
    files = {CONTENT / "Levels.json": json.dumps(
        {"levels": [cid for _, _, cid, _, _ in courses],
         "tiers": [{"tier": t, "fromLevel": f} for t, f in tiers]}, indent=1) + "\n"}
    for _, _, cid, data, _ in courses:
        files[CONTENT / "Levels" / f"{cid}.json"] = compact(data)
    stale = []
    for path, text in files.items():
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
    kept = set(files)
    for path in (CONTENT / "Levels").glob("*.json"):
        if path not in kept:
            if args.check:
                stale.append(f"{path.relative_to(ROOT)} (no course makes it)")
            else:
                path.unlink()
    if args.list:
        for tier, _, cid, data, length in courses:
            pads = len(data.get("trampolines", []))
            print(f"tier {tier}  {cid:22} {data['name']:24} {length:6.1f} units  {pads:2} pads")
    for p in problems:
        print("course left out:", p)
    if stale:
        print("stale level files (run tools/make_levels.py):", *stale, sep="\n  ")
    if problems or stale:
        return 1
    print(f"hop length {HOP:.2f} units; {len(courses)} courses in {len(tiers)} tiers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
