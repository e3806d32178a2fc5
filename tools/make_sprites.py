#!/usr/bin/env python3
"""Draws the interface's sprites into content/ as PNG files.

Every picture is a stack of shapes given as signed distance functions
(negative inside), painted in order with a one-pixel soft edge, so the
edges are smooth without supersampling. Pictures that the interface tints
(buttons, badges, tracks, the gear, the close button) are drawn in white and
greys, so the tint gives their colour and the greys their shading; the coin,
the hand, the arrow and the emojis carry their own colours. content/Sprites.json
lists every sprite, with the nine-slice borders of the stretchable ones.

Needs only Python 3. Run it again after changing a picture:
    python3 tools/make_sprites.py          # writes the files
    python3 tools/make_sprites.py --check  # tells whether they are current
"""

import json
import math
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"


# --- distance functions: each takes (x, y) and returns a distance in pixels ---


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def box(cx, cy, hw, hh, radius=0.0):
    """A rectangle of half sizes hw, hh with rounded corners."""

    def d(x, y):
        qx = abs(x - cx) - hw + radius
        qy = abs(y - cy) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius

    return d


def capsule(ax, ay, bx, by, r):
    def d(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy or 1)))
        return math.hypot(px - vx * t, py - vy * t) - r

    return d


def polygon(points):
    """A closed polygon (even-odd inside test)."""

    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy or 1)))
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / (by - ay):
                inside = not inside
        return -best if inside else best

    return d


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + i * math.pi / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(pts)


def ellipse(cx, cy, rx, ry, turn=0.0):
    """An ellipse of radii rx, ry, turned by `turn` radians (y down); the distance is close enough for a soft edge."""
    c, s = math.cos(turn), math.sin(turn)

    def d(x, y):
        u, v = (x - cx) * c + (y - cy) * s, (y - cy) * c - (x - cx) * s
        return (math.hypot(u / rx, v / ry) - 1) * min(rx, ry)

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def grow(shape, amount):
    return lambda x, y: shape(x, y) - amount


def ring(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


def arc(cx, cy, r, width, start, end):
    """A stroke along a circle between two angles (radians, y down)."""

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        lo, hi = start, end
        while a < lo:
            a += 2 * math.pi
        if a <= hi:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        ends = [(cx + r * math.cos(t), cy + r * math.sin(t)) for t in (start, end)]
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - width / 2

    return d


# --- painting ---


def hex_colour(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def paint(width, height, layers):
    """layers: (shape, colour) painted in order; colour may be a function of (x, y)."""
    pixels = bytearray(width * height * 4)
    for row in range(height):
        y = row + 0.5
        for col in range(width):
            x = col + 0.5
            r = g = b = a = 0.0
            for shape, colour in layers:
                cover = 0.5 - shape(x, y)
                if cover <= 0:
                    continue
                cover = min(cover, 1.0)
                c = colour(x, y) if callable(colour) else colour
                ca = c[3] / 255 * cover
                # "over", in straight alpha
                out = ca + a * (1 - ca)
                if out > 0:
                    r = (c[0] * ca + r * a * (1 - ca)) / out
                    g = (c[1] * ca + g * a * (1 - ca)) / out
                    b = (c[2] * ca + b * a * (1 - ca)) / out
                a = out
            i = (row * width + col) * 4
            pixels[i : i + 4] = bytes((round(r), round(g), round(b), round(a * 255)))
    return pixels


def outlined(shape, fill, line, width):
    """A shape with a dark outline around it."""
    return [(grow(shape, width), line), (shape, fill)]


def png(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[r * width * 4 : (r + 1) * width * 4]) for r in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def vertical(top, bottom, y0, y1):
    """A colour running from `top` at y0 to `bottom` at y1."""

    def c(_x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(top[i] + (bottom[i] - top[i]) * t) for i in range(4))

    return c


WHITE = (255, 255, 255, 255)
LIGHT = (236, 236, 240, 255)
SHADE = (186, 186, 196, 255)  # the lower lip of a button, tinted with the button
INK = hex_colour("3a2a20")
DARK_OUTLINE = hex_colour("2b2238", 220)

# --- the pictures ---


def button(size=128, radius=44, lip=12):
    """A chunky rounded button: a face over a darker lip, a shine along its top."""
    h = size / 2
    body = box(h, h + lip / 2, h - 2, h - 2 - lip / 2, radius)
    face = box(h, h - lip / 2, h - 2, h - 2 - lip / 2, radius)
    shine = intersect(box(h, h - lip / 2 - (h - 2 - lip / 2) * 0.55, h - radius * 0.6, 7, 7), face)
    return paint(
        size,
        size,
        [(body, SHADE), (face, vertical(WHITE, LIGHT, 0, size)), (shine, (255, 255, 255, 140))],
    )


def field(size=96, radius=30):
    h = size / 2
    outer = box(h, h, h - 1, h - 1, radius)
    return paint(size, size, [(outer, SHADE), (box(h, h + 1.5, h - 4, h - 5.5, radius - 3), WHITE)])


def card(size=96, radius=36):
    """A plain rounded card the interface tints: the backing of texts that sit over the race."""
    h = size / 2
    return paint(size, size, [(box(h, h, h - 1, h - 1, radius), WHITE)])


def capsule_bar(width=96, height=48, inset=True):
    r = height / 2 - 1
    shape = capsule(r + 1, height / 2, width - r - 1, height / 2, r)
    layers = [(shape, WHITE)]
    if inset:
        layers.append((intersect(grow(shape, -4), box(width / 2, height * 0.3, width, height * 0.12)), (255, 255, 255, 90)))
    return paint(width, height, layers)


def knob(size=96):
    """A slider's round handle: a face over a darker lip."""
    h = size / 2
    return paint(
        size,
        size,
        [(circle(h, h + 4, h - 4), SHADE), (circle(h, h - 2, h - 8), vertical(WHITE, LIGHT, 0, size)),
         (circle(h - 9, h - 14, 9), (255, 255, 255, 150))],
    )


def gear(size=128):
    """White in a dark outline, as the texts beside it: it reads over a pale sky and a dark one."""
    h = size / 2
    teeth = [
        capsule(h + math.cos(a) * 28, h + math.sin(a) * 28, h + math.cos(a) * 46, h + math.sin(a) * 46, 10)
        for a in (i * math.pi / 4 for i in range(8))
    ]
    body = subtract(union(circle(h, h, 37), *teeth), circle(h, h, 14))
    return paint(size, size, outlined(body, WHITE, DARK_OUTLINE, 6))


def close_button(size=112):
    """A chunky round button in a dark outline with a thick dark cross on its face: tinted, it reads over
    a dark panel by its face and over a light one by its outline."""
    h = size / 2
    body = circle(h, h + 3, h - 7)
    face = circle(h, h - 3, h - 7)
    arm = 17
    cross = union(capsule(h - arm, h - 3 - arm, h + arm, h - 3 + arm, 7), capsule(h - arm, h - 3 + arm, h + arm, h - 3 - arm, 7))
    return paint(
        size,
        size,
        [
            (grow(union(body, face), 5), DARK_OUTLINE),
            (body, SHADE),
            (face, vertical(WHITE, LIGHT, 0, size)),
            (cross, DARK_OUTLINE),
        ],
    )


def level_badge(size=128):
    """A round rosette: a scalloped rim around a disc, drawn in greys for tinting."""
    h = size / 2
    bumps = [circle(h + math.cos(a) * 46, h + math.sin(a) * 46, 14) for a in (i * math.pi / 6 for i in range(12))]
    rim = union(circle(h, h, 48), *bumps)
    return paint(size, size, [(rim, SHADE), (circle(h, h, 44), LIGHT), (circle(h, h, 38), WHITE)])


def coin(size=128):
    h = size / 2
    gold, deep, rim, light = hex_colour("ffc83d"), hex_colour("c07a10"), hex_colour("e8a020"), hex_colour("ffe58a")
    face = circle(h, h, 50)
    return paint(
        size,
        size,
        [
            (circle(h, h + 3, 60), deep),
            (circle(h, h, 58), rim),
            (face, vertical(light, gold, 10, 118)),
            (ring(circle(h, h, 41), 5), rim),
            (grow(star(h, h + 2, 27, 12), 3), rim),
            (star(h, h, 26, 11), hex_colour("fff3c4")),
            (intersect(ring(circle(h, h, 53), 4), box(h - 22, h - 34, 20, 14)), (255, 255, 255, 160)),
        ],
    )


def hand(width=160, height=192, pressed=False):
    """A cartoon hand with its index finger up; pressed, the finger bends down onto a touch ring."""
    skin, shade = hex_colour("ffd2a8"), hex_colour("f0ae7e")
    line = hex_colour("5b3426")
    drop = 14 if pressed else 0
    finger = capsule(72, 30 + drop, 72, 110, 17)
    palm = box(86, 130, 40, 44, 26)
    knuckles = union(*[circle(86 + dx, 100 + drop * 0.3, 16) for dx in (6, 32)])
    thumb = capsule(44, 126, 58, 150, 15)
    fingers = union(finger, palm, knuckles, thumb)
    layers = []
    if pressed:
        layers += [(ring(circle(72, 22, 20), 6), (255, 255, 255, 230)), (ring(circle(72, 22, 32), 4), (255, 255, 255, 120))]
    layers += outlined(fingers, skin, line, 5)
    layers += [
        (intersect(box(86, 168, 40, 8, 4), palm), shade),
        (capsule(102, 104 + drop * 0.3, 102, 112 + drop * 0.3, 2.2), shade),
        (capsule(72, 40 + drop, 72, 52 + drop, 8), (255, 255, 255, 110)),
    ]
    return paint(width, height, layers)


def arrow_two_ways(width=288, height=72):
    h = height / 2
    shaft = box(width / 2, h, width / 2 - 50, 11, 11)
    left = polygon([(6, h), (52, 8), (52, height - 8)])
    right = polygon([(width - 6, h), (width - 52, 8), (width - 52, height - 8)])
    shape = union(shaft, grow(left, 4), grow(right, 4))
    return paint(width, height, outlined(shape, WHITE, DARK_OUTLINE, 4))


def dot(size=64):
    """A plain disc the interface tints: the splash's hop trail, and squashed, a shadow."""
    h = size / 2
    return paint(size, size, [(circle(h, h, h - 1), WHITE)])


# The splash draws the racer 300 canvas units wide: 400 pixels on a 1440 x 3200 phone, which the
# picture matches so it is never stretched past its own pixels there (smaller screens shrink it).
RACER_SIZE = 400
RACER = hex_colour("f04b5a")  # the racers' own colour, as the game's model of the main player
RACER_LIGHT = hex_colour("ff7a82")
RACER_DEEP = hex_colour("c92f45")
BELLY = hex_colour("fff1dc")
EAR = hex_colour("ffb7c5")
FEET = hex_colour("ff9f3a")
EYE = hex_colour("1e1e28")


def racer(size=RACER_SIZE):
    """The game's round racer seen from the front, as its model: a ball body with a pale belly, big eyes,
    ears, little arms and feet, in a dark outline like the one the race draws around it. Drawn in a
    192-unit square scaled to `size`."""
    k = size / 192
    m = 96 * k
    body = ellipse(m, 112 * k, 70 * k, 66 * k)
    ears = [ellipse(m + side * 44 * k, 46 * k, 17 * k, 32 * k, side * 0.42) for side in (-1, 1)]
    inner_ears = [ellipse(m + side * 45 * k, 48 * k, 8 * k, 19 * k, side * 0.42) for side in (-1, 1)]
    arms = [ellipse(m + side * 70 * k, 122 * k, 11 * k, 22 * k, -side * 0.6) for side in (-1, 1)]
    feet = [ellipse(m + side * 30 * k, 172 * k, 26 * k, 13 * k) for side in (-1, 1)]
    silhouette = union(body, *ears, *arms, *feet)
    layers = [(grow(silhouette, 6 * k), EYE)]
    layers += [(shape, RACER) for shape in ears + arms]
    layers += [(shape, EAR) for shape in inner_ears]
    layers += [(shape, FEET) for shape in feet]
    layers += [
        (body, vertical(RACER_LIGHT, RACER_DEEP, 46 * k, 178 * k)),
        (ellipse(m - 30 * k, 70 * k, 20 * k, 11 * k, -0.5), (255, 255, 255, 110)),
        (ellipse(m, 138 * k, 42 * k, 32 * k), BELLY),
    ]
    for side in (-1, 1):
        layers += [
            (ellipse(m + side * 25 * k, 92 * k, 18 * k, 21 * k), WHITE),
            (ellipse(m + side * 27 * k, 95 * k, 10 * k, 12.5 * k), EYE),
            (circle(m + side * 27 * k - 4 * k, 90 * k, 3.6 * k), WHITE),
        ]
    layers += [(arc(m, 116 * k, 11 * k, 4.5 * k, math.radians(30), math.radians(150)), EYE)]
    return paint(size, size, layers)


# --- emojis: a round face and its features ---

FACE = hex_colour("ffcc33")
FACE_EDGE = hex_colour("e59a12")
MOUTH = hex_colour("6b2a1a")


def face(extra, colour=FACE, edge=FACE_EDGE, size=128):
    h = size / 2
    base = [(circle(h, h, 60), edge), (circle(h, h - 2, 56), vertical(hex_colour("ffe066"), colour, 10, 120))]
    return paint(size, size, base + extra)


def eyes(r=8, y=52, dx=20):
    return [(circle(64 - dx, y, r), INK), (circle(64 + dx, y, r), INK)]


def smile(y=74, r=26, width=8):
    return [(arc(64, y - 18, r, width, math.radians(25), math.radians(155)), MOUTH)]


def grin():
    mouth = intersect(circle(64, 62, 34), box(64, 86, 40, 18))
    return face(eyes(8, 50) + [(mouth, MOUTH), (intersect(mouth, box(64, 74, 40, 6)), WHITE)])


def star_eyes():
    stars = [(star(64 + dx, 52, 16, 7), hex_colour("ff4f6d")) for dx in (-22, 22)]
    return face(stars + smile(80))


def cool():
    glasses = union(box(42, 52, 20, 13, 8), box(86, 52, 20, 13, 8), box(64, 46, 40, 4, 2))
    return face([(glasses, hex_colour("202030")), (box(36, 47, 7, 3, 2), (255, 255, 255, 150))] + smile(82, 22, 7))


def party():
    hat = polygon([(84, -2), (64, 40), (104, 38)])
    hat_shape = intersect(hat, box(64, 64, 64, 64))
    return face(
        eyes(7, 56)
        + smile(84)
        + [
            (grow(hat_shape, 1), hex_colour("ff4f9a")),
            (intersect(hat, box(90, 22, 20, 4)), hex_colour("46c2ff")),
            (circle(86, 6, 6), hex_colour("7ee06a")),
        ]
    )


def thumbs_up():
    skin = FACE
    thumb = capsule(58, 20, 58, 56, 14)
    fist = box(68, 82, 34, 32, 16)
    shape = union(thumb, fist)
    layers = outlined(shape, skin, FACE_EDGE, 5)
    layers += [(capsule(48 + 14, 70 + i * 14, 98, 70 + i * 14, 2.5), FACE_EDGE) for i in range(3)]
    layers += [(box(20, 82, 12, 30, 6), hex_colour("46a2ff"))]
    return paint(128, 128, layers)


def fire():
    outer = union(circle(64, 84, 38), polygon([(64, 2), (100, 70), (28, 70)]), polygon([(28, 30), (40, 80), (20, 80)]))
    inner = union(circle(64, 94, 22), polygon([(64, 40), (84, 90), (44, 90)]))
    core = union(circle(64, 104, 10), polygon([(64, 76), (74, 104), (54, 104)]))
    return paint(
        128,
        128,
        [(outer, hex_colour("ff4a1c")), (inner, hex_colour("ff9a1c")), (core, hex_colour("ffe14a"))],
    )


def cry():
    tears = [(capsule(40, 64, 40, 100, 8), hex_colour("49a8ff")), (capsule(88, 64, 88, 100, 8), hex_colour("49a8ff"))]
    frown = [(arc(64, 104, 20, 7, math.radians(205), math.radians(335)), MOUTH)]
    brows = [(capsule(30, 40, 50, 34, 3.5), INK), (capsule(78, 34, 98, 40, 3.5), INK)]
    return face(eyes(7, 54) + brows + tears + frown)


def angry():
    brows = [(capsule(28, 34, 54, 46, 5), INK), (capsule(74, 46, 100, 34, 5), INK)]
    frown = [(arc(64, 106, 22, 8, math.radians(210), math.radians(330)), MOUTH)]
    return face(eyes(7, 58) + brows + frown, colour=hex_colour("ff6a3d"), edge=hex_colour("c73a1a"))


def dizzy():
    spirals = []
    for cx in (42, 86):
        spirals += [(arc(cx, 52, 12, 4, 0, math.radians(300)), INK), (arc(cx, 52, 5, 4, math.radians(180), math.radians(450)), INK)]
    return face(spirals + [(circle(64, 88, 10), MOUTH)])


def scream():
    mouth = box(64, 88, 14, 22, 14)
    top = intersect(circle(64, 64, 60), box(64, 18, 64, 30))
    return face(
        [(top, hex_colour("8fb8ff", 200))]
        + [(circle(42, 50, 11), WHITE), (circle(86, 50, 11), WHITE), (circle(42, 52, 5), INK), (circle(86, 52, 5), INK)]
        + [(mouth, MOUTH)]
    )


def sweat():
    drop = union(circle(100, 44, 9), polygon([(100, 22), (109, 42), (91, 42)]))
    return face(eyes(7, 54) + smile(84, 22, 7) + [(drop, hex_colour("49a8ff"))])


def dead():
    crosses = []
    for cx in (42, 86):
        crosses += [(capsule(cx - 10, 42, cx + 10, 62, 4.5), INK), (capsule(cx - 10, 62, cx + 10, 42, 4.5), INK)]
    return face(crosses + [(capsule(44, 90, 84, 90, 4.5), MOUTH)], colour=hex_colour("c9d3a8"), edge=hex_colour("8e9a6a"))


# name -> (picture, size, nine-slice border in pixels (left, bottom, right, top) or None)
SPRITES = {
    "UI/ButtonPlay": (button, (128, 128), [48, 52, 48, 44]),
    "UI/ButtonNext": (button, (128, 128), [48, 52, 48, 44]),
    "UI/Switch": (button, (128, 128), [48, 52, 48, 44]),
    "UI/Field": (field, (96, 96), [34, 34, 34, 34]),
    "UI/Card": (card, (96, 96), [40, 40, 40, 40]),
    "UI/ProgressTrack": (capsule_bar, (96, 48), [24, 0, 24, 0]),
    "UI/ProgressFill": (lambda: capsule_bar(inset=False), (96, 48), [24, 0, 24, 0]),
    "UI/SliderTrack": (capsule_bar, (96, 48), [24, 0, 24, 0]),
    "UI/SliderFill": (lambda: capsule_bar(inset=False), (96, 48), [24, 0, 24, 0]),
    "UI/SliderHandle": (knob, (96, 96), None),
    "UI/Gear": (gear, (128, 128), None),
    "UI/Close": (close_button, (112, 112), None),
    "UI/LevelBadge": (level_badge, (128, 128), None),
    "UI/Coin": (coin, (128, 128), None),
    "UI/FingerUp": (hand, (160, 192), None),
    "UI/FingerTouching": (lambda: hand(pressed=True), (160, 192), None),
    "UI/ArrowTwoWays": (arrow_two_ways, (288, 72), None),
    "UI/Dot": (dot, (64, 64), None),
    "UI/Racer": (racer, (RACER_SIZE, RACER_SIZE), None),
    "Emojis/Grin": (grin, (128, 128), None),
    "Emojis/StarEyes": (star_eyes, (128, 128), None),
    "Emojis/Cool": (cool, (128, 128), None),
    "Emojis/Party": (party, (128, 128), None),
    "Emojis/ThumbsUp": (thumbs_up, (128, 128), None),
    "Emojis/Fire": (fire, (128, 128), None),
    "Emojis/Cry": (cry, (128, 128), None),
    "Emojis/Angry": (angry, (128, 128), None),
    "Emojis/Dizzy": (dizzy, (128, 128), None),
    "Emojis/Scream": (scream, (128, 128), None),
    "Emojis/Sweat": (sweat, (128, 128), None),
    "Emojis/Dead": (dead, (128, 128), None),
}


def outputs():
    files = {}
    slicing = {}
    for name, (draw, (w, h), border) in SPRITES.items():
        files[CONTENT / (name + ".png")] = png(w, h, draw())
        # Every sprite is listed, so the game can load them all before the first frame.
        slicing[name] = {"border": border, "scale": 1} if border else {}
    files[CONTENT / "Sprites.json"] = (json.dumps(slicing, indent=2) + "\n").encode()
    return files


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for path, data in outputs().items():
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if check:
        if stale:
            print("sprites out of date (run python3 tools/make_sprites.py):", *stale, sep="\n  ")
            return 1
        print("sprites are current")
    return 0


if __name__ == "__main__":
    sys.exit(main())
