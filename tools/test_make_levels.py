#!/usr/bin/env python3
"""Checks of tools/make_levels.py: a course is laid out from its sections, and
a broken one is left out with its file, course and field named.

    python3 tools/test_make_levels.py
"""
import json
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_levels  # noqa: E402


class LayCourse(unittest.TestCase):
    def test_sections_lay_a_course_with_both_sides_and_split_lanes(self):
        data, length = make_levels.lay_course({"name": "Try", "sections": [
            {"floor": 20, "coins": 4}, {"pad": "left", "over": 1.8}, {"turn": "right", "degrees": 20},
            {"narrow": 20, "width": 5, "cut": 1.6}, {"split": "right"}, {"obstacle": "left"}, {"floor": 20}]})
        pads = data["trampolines"]
        self.assertLess(pads[0]["center"][0], 0)  # the side pad is on the left
        self.assertEqual(len(pads), 1 + 1 + 1 + 4)
        self.assertEqual(min(f["size"][0] for f in data["floors"]), 5)
        self.assertGreater(data["exit"]["center"][2], 100)
        self.assertGreater(length, 150)
        ids = {p["id"] for p in data["guidePoints"]}
        for point in data["guidePoints"]:
            self.assertTrue(set(point["next"]) <= ids)

    def test_a_broken_section_names_its_place_and_field(self):
        cases = [
            ({"name": "A", "sections": [{"floor": 20}, {"hole": 2}]}, "sections[1]: must name one kind"),
            ({"name": "A", "sections": [{"gap": 2.6}]}, "sections[0]: field 'gap' must lie within 0.5..2.3"),
            ({"name": "A", "sections": [{"pad": "up"}]}, "sections[0]: field 'pad' must be \"left\" or \"right\""),
            ({"name": "A", "sections": [{"floor": 20, "coins": 2.5}]}, "field 'coins' must be a whole number"),
            ({"name": "A", "sections": [{"floor": 1000}]}, "field 'floor' must lie within 4..200"),
            ({"name": "A", "sections": [{"floor": 20, "colour": 1}]}, "field 'colour' is not a field of a floor"),
            ({"name": "A", "sections": [{"turn": "left", "degrees": 40}] * 2}, "sections[1]: the course turns -80"),
            ({"name": "A", "width": 30, "sections": [{"floor": 20}]}, "field 'width' must be a number within"),
            ({"sections": [{"floor": 20}]}, "field 'name' must be a text"),
        ]
        for course, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(make_levels.CourseError) as caught:
                    make_levels.lay_course(course)
                self.assertIn(message, str(caught.exception))

    def test_a_broken_course_is_left_out_and_the_others_kept(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "Courses").mkdir()
            (root / "Courses" / "Tier1.json").write_text(json.dumps({"tier": 1, "fromLevel": 1, "courses": [
                {"name": "Good One", "sections": [{"floor": 30}]},
                {"name": "Bad One", "sections": [{"gap": 9}]}]}))
            saved = make_levels.CONTENT, make_levels.ROOT
            make_levels.CONTENT, make_levels.ROOT = root, root
            try:
                problems = []
                courses = make_levels.read_courses(problems)
            finally:
                make_levels.CONTENT, make_levels.ROOT = saved
        self.assertEqual([c[2] for c in courses], ["GoodOne"])
        self.assertEqual(len(problems), 1)
        self.assertIn("Courses/Tier1.json: courses[1] (Bad One): sections[0]: field 'gap'", problems[0])



class GameCourses(unittest.TestCase):
    """The courses the game ships: every kind of section in use, on both sides."""

    def test_the_courses_use_both_sides_turns_both_ways_pads_over_gaps_and_split_routes(self):
        problems = []
        courses = make_levels.read_courses(problems)
        self.assertEqual(problems, [])
        self.assertGreaterEqual(len(courses), 36)
        self.assertGreaterEqual(len({c[0] for c in courses}), 4)
        seen = set()
        for path in sorted((make_levels.CONTENT / "Courses").glob("*.json")):
            for course in json.loads(path.read_text())["courses"]:
                for section in course["sections"]:
                    kind = next(k for k in section if k in make_levels.SECTIONS)
                    value = section[kind]
                    if kind in ("pad", "turn", "split") or (kind == "obstacle" and isinstance(value, str)):
                        seen.add((kind, value))
                    if kind == "pad" and "over" in section:
                        seen.add(("pad over a gap", section[kind]))
                    if kind == "narrow":
                        seen.add(("narrow", "cut" in section))
        for wanted in [("pad", "left"), ("pad", "right"), ("turn", "left"), ("turn", "right"),
                       ("split", "left"), ("split", "right"), ("obstacle", "left"), ("obstacle", "right"),
                       ("pad over a gap", "left"), ("pad over a gap", "right"), ("narrow", True)]:
            self.assertIn(wanted, seen)


if __name__ == "__main__":
    unittest.main()
