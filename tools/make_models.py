#!/usr/bin/env python3
"""Writes the game's 3D models as glTF 2.0 binaries (.glb) into content/Models/.

Every model is built here from simple solids (rounded boxes, spheres, cylinders, rings), low poly and
without textures, so the whole set stays a few tens of kilobytes. Run it again after changing a shape:

    python3 tools/make_models.py            # writes content/Models/*.glb
    python3 tools/make_models.py --check    # exit status 1 when a committed file differs

Material names are how the game colours a model: a name that starts with "_" is a palette colour the
scene reads at draw time ("_Color" the floor's light tone, "_EdgeDarkColor" the dark edges, ...), so a
new palette recolours every model; "Racer" is the racer's own colour; any other material keeps the
colour written here (gold for coins, white and black for eyes).

Axes: y up, z forward (a racer looks along +z), x to the right; one unit is one metre of the course.
Models that the levels stretch to a box (floors, rails, trampolines) keep their rounded ends at their
authored size: the game scales only their middle.
"""
import argparse
import json
import math
import struct
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "content" / "Models"


def srgb(hex_colour):
    """A '#RRGGBB' colour as linear-free RGBA floats (the game treats colours as they are written)."""
    h = hex_colour.lstrip("#")
    return [int(h[i:i + 2], 16) / 255 for i in (0, 2, 4)] + [1.0]


class Part:
    """Triangles of one material: positions, normals and indices."""

    def __init__(self, material, repeat=0.0):
        self.material = material
        self.repeat = repeat  # > 0: copied at this spacing along x over the middle the game stretches
        self.positions = []
        self.normals = []
        self.indices = []

    def add(self, positions, normals, triangles):
        """Appends triangles, each wound counter-clockwise seen from the side its normals face."""
        base = len(self.positions)
        self.positions += positions
        self.normals += normals
        for a, b, c in triangles:
            pa, pb, pc = positions[a], positions[b], positions[c]
            u = [pb[k] - pa[k] for k in range(3)]
            v = [pc[k] - pa[k] for k in range(3)]
            face = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            # Triangles of no area (the poles of a sphere, the seams where a cylinder's
            # normals turn) cost as much to draw as any other and show nothing.
            if sum(f * f for f in face) < 1e-14:
                continue
            n = [normals[a][k] + normals[b][k] + normals[c][k] for k in range(3)]
            if sum(face[k] * n[k] for k in range(3)) < 0:
                b, c = c, b
            self.indices += [base + a, base + b, base + c]


class Model:
    def __init__(self):
        self.parts = {}

    def part(self, material, repeat=0.0):
        return self.parts.setdefault((material, repeat), Part(material, repeat))

    def add(self, material, mesh, repeat=0.0):
        """Adds a mesh to the part of `material`; with `repeat`, to a part the game copies (see Part)."""
        self.part(material, repeat).add(*mesh)


def normalize(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return [c / length for c in v]


def transform(mesh, offset=(0, 0, 0), scale=(1, 1, 1), yaw=0.0, pitch=0.0, roll=0.0):
    """The mesh scaled, turned (roll about z, then pitch about x, then yaw about y) and moved."""
    positions, normals, triangles = mesh
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    cr, sr = math.cos(math.radians(roll)), math.sin(math.radians(roll))

    def turn(v):
        x, y, z = v
        x, y = x * cr - y * sr, x * sr + y * cr
        y, z = y * cp - z * sp, y * sp + z * cp
        x, z = x * cy + z * sy, -x * sy + z * cy
        return [x, y, z]

    out_p = [[a + b for a, b in zip(turn([p[i] * scale[i] for i in range(3)]), offset)] for p in positions]
    out_n = [normalize(turn([n[i] / scale[i] for i in range(3)])) for n in normals]
    flip = scale[0] * scale[1] * scale[2] < 0
    tris = [(t[0], t[2], t[1]) for t in triangles] if flip else triangles
    return out_p, out_n, tris


# How finely curved solids are cut: 1 for the models as seen near, lower for the far copy each file also
# holds (drawn where a model is small on the screen, and for its shadow).
DETAIL = 1.0
FAR_DETAIL = 0.35


def lod(count, least=6):
    """A number of segments at the current detail, never under `least` (or the count itself, if lower)."""
    return max(min(count, least), round(count * DETAIL))


def grid_mesh(rows, cols, point):
    """A (rows+1) x (cols+1) grid of vertices from point(i, j) -> (position, normal), as triangles."""
    positions, normals, triangles = [], [], []
    for i in range(rows + 1):
        for j in range(cols + 1):
            p, n = point(i, j)
            positions.append(p)
            normals.append(n)
    for i in range(rows):
        for j in range(cols):
            a = i * (cols + 1) + j
            b, c, d = a + 1, a + cols + 1, a + cols + 2
            triangles += [(a, c, b), (b, c, d)]
    return positions, normals, triangles


def ellipsoid(radii, segments=16, rings=10, centre=(0, 0, 0), far=None):
    """An ellipsoid; `far` (segments, rings) overrides the far copy's cut, for a round outline seen small."""
    segments, rings = (far if far and DETAIL != 1.0 else (lod(segments), lod(rings, 3)))

    def point(i, j):
        theta = math.pi * i / rings  # from the top down
        phi = 2 * math.pi * j / segments
        n = [math.sin(theta) * math.sin(phi), math.cos(theta), math.sin(theta) * math.cos(phi)]
        p = [centre[k] + n[k] * radii[k] for k in range(3)]
        return p, normalize([n[k] / radii[k] for k in range(3)])

    return grid_mesh(rings, segments, point)


def rounded_box(size, radius, steps=2):
    """A box of `size` whose edges and corners are rounded with `radius`."""
    steps = lod(steps, 1)
    half = [s / 2 for s in size]
    r = [min(radius, h * 0.999) for h in half]
    ticks = []
    for axis in range(3):
        h, ra = half[axis], r[axis]
        side = [h - ra + ra * math.sin(math.pi / 2 * k / steps) for k in range(steps + 1)]
        values = sorted(set([-v for v in side] + [v for v in side]))
        ticks.append(values)
    positions, normals, triangles = [], [], []

    def surface(c):
        inner = [max(-(half[k] - r[k]), min(half[k] - r[k], c[k])) for k in range(3)]
        d = [(c[k] - inner[k]) / r[k] for k in range(3)]
        n = normalize(d)
        return [inner[k] + n[k] * r[k] for k in range(3)], n

    for axis in range(3):
        u, v = (axis + 1) % 3, (axis + 2) % 3
        for sign in (-1, 1):
            tu, tv = ticks[u], ticks[v]

            def point(i, j, axis=axis, u=u, v=v, sign=sign, tu=tu, tv=tv):
                c = [0, 0, 0]
                c[axis] = sign * half[axis]
                c[u] = tu[j]
                c[v] = tv[i]
                return surface(c)

            p, n, t = grid_mesh(len(tv) - 1, len(tu) - 1, point)
            if sign < 0:
                t = [(a, c, b) for a, b, c in t]
            base = len(positions)
            positions += p
            normals += n
            triangles += [(a + base, b + base, c + base) for a, b, c in t]
    return positions, normals, triangles


def box(size):
    """A plain box of `size`, flat-shaded."""
    positions, normals, triangles = [], [], []
    for axis in range(3):
        u, v = (axis + 1) % 3, (axis + 2) % 3
        for sign in (-1, 1):
            base = len(positions)
            for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0, 0, 0]
                p[axis], p[u], p[v] = sign * size[axis] / 2, cu * size[u] / 2, cv * size[v] / 2
                n = [0, 0, 0]
                n[axis] = sign
                positions.append(p)
                normals.append(n)
            quad = [(0, 1, 2), (0, 2, 3)] if sign > 0 else [(0, 2, 1), (0, 3, 2)]
            triangles += [tuple(base + i for i in t) for t in quad]
    return positions, normals, triangles


def split_by_normal(mesh, test):
    """Two meshes: the triangles whose mean normal passes `test`, and the rest."""
    positions, normals, triangles = mesh
    yes, no = [], []
    for t in triangles:
        n = [sum(normals[i][k] for i in t) / 3 for k in range(3)]
        (yes if test(n) else no).append(t)
    return (positions, normals, yes), (positions, normals, no)


def cylinder(radius, height, segments=20, centre=(0, 0, 0), caps=True, bevel=0.0, least=6):
    """An upright cylinder; with `bevel`, its top and bottom edges are rounded."""
    segments = lod(segments, least)
    cx, cy, cz = centre
    profile = []  # (radius, y, normal r, normal y) from the bottom centre up to the top centre
    if caps:
        profile.append((0.0, -height / 2, 0, -1))
    if bevel > 0:
        for k in range(3):
            a = math.pi / 2 * k / 2
            profile.append((radius - bevel + bevel * math.sin(a), -height / 2 + bevel - bevel * math.cos(a),
                            math.sin(a), -math.cos(a)))
        for k in range(3):
            a = math.pi / 2 * k / 2
            profile.append((radius - bevel * (1 - math.cos(a)), height / 2 - bevel + bevel * math.sin(a),
                            math.cos(a), math.sin(a)))
    else:
        if caps:
            profile.append((radius, -height / 2, 0, -1))
        profile += [(radius, -height / 2, 1, 0), (radius, height / 2, 1, 0)]
        if caps:
            profile.append((radius, height / 2, 0, 1))
    if caps:
        profile.append((0.0, height / 2, 0, 1))

    def point(i, j):
        pr, py, nr, ny = profile[len(profile) - 1 - i]
        phi = 2 * math.pi * j / segments
        s, c = math.sin(phi), math.cos(phi)
        return [cx + pr * s, cy + py, cz + pr * c], normalize([nr * s, ny, nr * c])

    return grid_mesh(len(profile) - 1, segments, point)


def ring(major, minor, segments=24, sides=8, centre=(0, 0, 0), least=6, arc=(0.0, 1.0), far=None):
    """A torus lying flat (around the y axis); `arc` is the part of the turn it covers (0 to 1); `far`
    (segments, sides) overrides the far copy's cut."""
    segments, sides = far if far and DETAIL != 1.0 else (lod(segments, least), lod(sides, 3))
    cx, cy, cz = centre

    def point(i, j):
        a = 2 * math.pi * i / sides
        phi = 2 * math.pi * (arc[0] + (arc[1] - arc[0]) * j / segments)
        s, c = math.sin(phi), math.cos(phi)
        n = [math.cos(a) * s, math.sin(a), math.cos(a) * c]
        rr = major + minor * math.cos(a)
        return [cx + rr * s, cy + minor * math.sin(a), cz + rr * c], n

    return grid_mesh(sides, segments, point)


def lathe(profile, segments, centre=(0, 0, 0), least=6):
    """A surface turned around the y axis from `profile`: (radius, y, normal r, normal y) points."""
    segments = lod(segments, least)
    cx, cy, cz = centre

    def point(i, j):
        pr, py, nr, ny = profile[i]
        phi = 2 * math.pi * j / segments
        s, c = math.sin(phi), math.cos(phi)
        return [cx + pr * s, cy + py, cz + pr * c], normalize([nr * s, ny, nr * c])

    return grid_mesh(len(profile) - 1, segments, point)


def zigzag(centre, facing, bottom, top, half_width, zigs, stroke):
    """A flat zig-zag stroke standing upright at `centre` (x, z) and facing out along the angle `facing`
    (radians about y, 0 facing +z): a coil spring drawn cheaply, for where it is small on the picture."""
    sx, sz = math.sin(facing), math.cos(facing)
    tx, tz = sz, -sx  # along the face, to the side
    rise = (top - bottom - stroke) / zigs
    points = [((-1 if k % 2 == 0 else 1) * half_width, bottom + stroke / 2 + rise * k) for k in range(zigs + 1)]
    positions, normals, triangles = [], [], []
    for (u0, y0), (u1, y1) in zip(points, points[1:]):
        du, dy = u1 - u0, y1 - y0
        length = math.hypot(du, dy)
        pu, py = -dy / length * stroke / 2, du / length * stroke / 2  # across the stroke
        base = len(positions)
        for u, y in ((u0 - pu, y0 - py), (u1 - pu, y1 - py), (u1 + pu, y1 + py), (u0 + pu, y0 + py)):
            positions.append([centre[0] + tx * u, y, centre[1] + tz * u])
            normals.append([sx, 0, sz])
        triangles += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return positions, normals, triangles


def helix(radius, wire, bottom, top, turns, centre=(0, 0, 0), steps=7, sides=4):
    """A coil spring standing upright from `bottom` to `top`: a tube of radius `wire` round a helix."""
    count = lod(round(turns * steps), 6)
    sides = lod(sides, 3)
    cx, cy, cz = centre
    rise = (top - bottom - 2 * wire) / count

    def point(i, j):
        phi = 2 * math.pi * turns * j / count
        s, c = math.sin(phi), math.cos(phi)
        a = 2 * math.pi * i / sides
        n = [math.cos(a) * s, math.sin(a), math.cos(a) * c]
        rr = radius + wire * math.cos(a)
        return [cx + rr * s, cy + bottom + wire + rise * j + wire * math.sin(a), cz + rr * c], n

    return grid_mesh(sides, count, point)


# ---------------------------------------------------------------------------------------------------
# The models.

WHITE = "Eye white"
BLACK = "Eye black"


def character():
    """A round racer: a ball body with a pale belly, two big eyes, ears and feet that show its front and
    a pale tail that shows its back."""
    m = Model()
    body_r = (0.42, 0.44, 0.40)
    body_y = 0.52
    # The body is most of the outline: round even in the far copy, which is what a phone shows of
    # every racer but the nearest.
    m.add("Racer", ellipsoid(body_r, 16, 10, (0, body_y, 0), far=(10, 6)))
    m.add("Belly", ellipsoid((0.30, 0.30, 0.12), 12, 7, (0, body_y - 0.08, 0.31)))
    for side in (-1, 1):
        # Eyes: white balls with black pupils, looking forward and a little out.
        ex = side * 0.16
        m.add(WHITE, ellipsoid((0.12, 0.14, 0.08), 10, 6, (ex, body_y + 0.14, 0.34)))
        m.add(BLACK, ellipsoid((0.06, 0.075, 0.04), 8, 5, (ex + side * 0.01, body_y + 0.13, 0.415)))
        if DETAIL == 1.0:  # the eyes' shine, too small to see where the far copy is drawn
            m.add(WHITE, ellipsoid((0.02, 0.02, 0.01), 5, 3, (ex + side * 0.03, body_y + 0.17, 0.45)))
        # Ears: rounded cones leaning out.
        m.add("Racer", transform(ellipsoid((0.09, 0.18, 0.07), 8, 5), (side * 0.25, body_y + 0.42, -0.02),
                                 roll=-side * 25))
        m.add("Ear", transform(ellipsoid((0.045, 0.11, 0.03), 6, 4), (side * 0.255, body_y + 0.42, 0.035),
                               roll=-side * 25))
        # Feet: flat ovals pointing forward.
        m.add("Feet", ellipsoid((0.12, 0.07, 0.17), 8, 5, (side * 0.18, 0.06, 0.08)))
        # Little arms.
        m.add("Racer", transform(ellipsoid((0.06, 0.14, 0.06), 6, 4), (side * 0.43, body_y - 0.05, 0.05),
                                 roll=side * 35))
    # A round pale tail: the back, which the camera sees most, reads as the back from afar too.
    m.add("Belly", ellipsoid((0.11, 0.1, 0.08), 8, 5, (0, 0.3, -0.39)))
    # A small smile, too thin to see where the far copy is drawn.
    if DETAIL == 1.0:
        m.add(BLACK, transform(ring(0.05, 0.012, 10, 3), (0, body_y - 0.02, 0.395), pitch=80))
    return m


def coin(radius, thickness):
    """A gold disc with a raised rim and a light star stamped on both faces, standing up to face the
    racers."""
    m = Model()
    # Round even from afar: at least 10 sides.
    face = transform(cylinder(radius * 0.86, thickness, 18, least=10), pitch=90)
    m.add("Gold", face)
    m.add("Gold rim", transform(ring(radius * 0.86, thickness * 0.62, 18, 4, least=10), pitch=90))
    if DETAIL == 1.0:  # too small to see where the far copy is drawn
        star = [(radius * (0.46 if k % 2 == 0 else 0.2) * math.sin(math.pi * k / 5),
                 radius * (0.46 if k % 2 == 0 else 0.2) * math.cos(math.pi * k / 5)) for k in range(10)]
        for facing in (-1, 1):
            m.add("Gold stamp", slab(star, facing * thickness / 2, thickness * 0.06, facing, edges=False))
    return m


def trampoline():
    """A springy pad on coil springs, 2 x 1.2 x 2 units; the game widens its middle.

    Seen low from behind and from afar it must read as a bouncy pad, not a table: a fat padded rim,
    light and bright in turn, a bright domed pad with a light bullseye rising above it, and light coil
    springs standing on a foot ring in front of a shadowed hub."""
    m = Model()
    rim_y, rim_r, rim_t = 0.99, 0.8, 0.2
    # The rim: a fat ring of eight padded segments, light and bright in turn; a light one lies across
    # the middle the game stretches.
    for k in range(8):
        m.add("_EdgeColor" if k % 2 == 0 else "_Color2",
              ring(rim_r, rim_t, 3, 6, (0, rim_y, 0), arc=((k - 0.5) / 8, (k + 0.5) / 8), far=(2, 6)))
    # The pad: a low dome rising above the rim, with a light bullseye.
    pad_r, top, rise = 0.82, 1.2, 0.14
    sphere = (pad_r ** 2 + rise ** 2) / (2 * rise)

    def dome(r0, r1):
        return [(r, top - sphere + math.sqrt(sphere ** 2 - r * r), r / sphere, math.sqrt(1 - (r / sphere) ** 2))
                for r in (r0, r1)]

    m.add("_EdgeColor", lathe(dome(0.0, 0.2), 20, least=10))
    m.add("_Color2", lathe(dome(0.2, 0.4), 20, least=10))
    m.add("_Color3", lathe(dome(0.4, 0.54), 20, least=10))
    m.add("_Color2", lathe(dome(0.54, pad_r), 20, least=10))
    # The hub under the pad, bright behind the light springs.
    m.add("_Color2", lathe([(0.5, 0.12, 1, 0), (0.6, rim_y, 1, 0)], 16, least=8))
    # The foot ring the springs stand on.
    m.add("_Color1", ring(0.76, 0.11, 20, 3, (0, 0.11, 0), least=10))
    # Coil springs from the foot ring up to the rim: around the round ends, and one in the middle of
    # the long side that the game copies along the width it stretches.
    spring_r = 0.76

    def spring(x, z, repeat=0.0):
        if DETAIL == 1.0:
            m.add("_EdgeColor", helix(0.085, 0.034, 0.16, rim_y - 0.12, 2.5, (x, 0, z), steps=4, sides=3), repeat)
        else:  # from afar a spring is a flat zig-zag facing out
            m.add("_EdgeColor", zigzag((x, z), math.atan2(x, z), 0.16, rim_y - 0.12, 0.09, 4, 0.07), repeat)

    for k in range(8):
        a = math.pi / 8 + k * math.pi / 4
        spring(spring_r * math.sin(a), spring_r * math.cos(a))
    # Only the long side the racers run up to: the camera follows them and never sees the other one.
    spring(0, -spring_r, repeat=0.6)
    return m


def exit_arch():
    """The finish: two posts, a beam and a chequered banner, 10 x 3 x 2 units."""
    m = Model()
    for side in (-1, 1):
        m.add("_EdgeColor", transform(rounded_box((0.7, 3.0, 0.7), 0.2), (side * 4.65, 1.5 - 1.5, 0)))
        m.add("_EdgeDarkColor", transform(rounded_box((0.9, 0.3, 0.9), 0.1), (side * 4.65, 0.15 - 1.5, 0)))
        m.add("Flag", transform(ellipsoid((0.18, 0.18, 0.18), 10, 6), (side * 4.65, 3.05 - 1.5, 0)))
    m.add("_EdgeColor", transform(rounded_box((10.0, 0.35, 0.5), 0.15), (0, 2.8 - 1.5, 0)))
    # The banner: two rows of squares hanging under the beam, on both faces (the scene paints the
    # chequers in two palette colours; these are their colours anywhere else).
    columns, rows = 14, 2
    width, cell = 8.6, 8.6 / 14
    for row in range(rows):
        for col in range(columns):
            material = "Chequer light" if (row + col) % 2 == 0 else "Chequer dark"
            x = -width / 2 + cell * (col + 0.5)
            y = 2.6 - cell * (row + 0.5) - 1.5
            m.add(material, transform(box((cell, cell, 0.12)), (x, y, 0)))
    return m


def two_tone_box(size, radius, segments, up, top_material, side_material):
    """A rounded box whose faces turned up more than `up` take one material, the rest another."""
    top, sides = split_by_normal(rounded_box(size, radius, segments), lambda n: n[1] > up)
    m = Model()
    m.add(top_material, top)
    m.add(side_material, sides)
    return m


def floor_piece():
    """A floor slab 2 x 1 x 2 units with rounded edges: light on top, dark on the sides."""
    return two_tone_box((2.0, 1.0, 2.0), 0.18, 1, 0.6, "_Color", "_DarkCol")


def rail():
    """A low side rail 0.5 x 0.6 x 2 units: a rounded bar with a light top stripe."""
    return two_tone_box((0.5, 0.6, 2.0), 0.2, 1, 0.5, "_EdgeColor", "_EdgeDarkColor")


def block():
    """A rounded block 2 x 2 x 2 units, for free-standing walls."""
    return two_tone_box((2.0, 2.0, 2.0), 0.3, 2, 0.6, "_BuildingColor", "_GradColor")


def clip_polygon(points, inside):
    """The part of a convex 2D polygon where inside(p) >= 0, for a linear inside()."""
    out = []
    for k, a in enumerate(points):
        b = points[(k + 1) % len(points)]
        fa, fb = inside(a), inside(b)
        if fa >= 0:
            out.append(a)
        if (fa >= 0) != (fb >= 0):
            t = fa / (fa - fb)
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


def slab(polygon, z, depth, facing, edges=True):
    """A thin flat slab: a polygon in x, y (convex, or a star around its centre) at depth z, `depth`
    thick towards `facing` (+1 or -1)."""
    positions, normals, triangles = [], [], []
    front = z + facing * depth
    n = len(polygon)
    cx, cy = sum(p[0] for p in polygon) / n, sum(p[1] for p in polygon) / n
    for x, y in polygon:
        positions.append([x, y, front])
        normals.append([0, 0, facing])
    positions.append([cx, cy, front])
    normals.append([0, 0, facing])
    triangles += [(n, k, (k + 1) % n) for k in range(n)]
    # The slab's edges, each a quad facing out (none: a decal standing just proud of its face).
    for k in range(n if edges else 0):
        (ax, ay), (bx, by) = polygon[k], polygon[(k + 1) % n]
        out = normalize([by - ay, -(bx - ax), 0])
        if out[0] * ((ax + bx) / 2 - cx) + out[1] * ((ay + by) / 2 - cy) < 0:
            out = [-out[0], -out[1], 0]
        base = len(positions)
        positions += [[ax, ay, front], [bx, by, front], [bx, by, z], [ax, ay, z]]
        normals += [out] * 4
        triangles += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return positions, normals, triangles


def obstacle():
    """The one-use bumper, 2 x 2 x 1 units: a padded warning block, yellow with dark diagonal stripes on
    both broad faces, bright from afar and unlike anything else on the course."""
    m = Model()
    size, radius = (2.0, 1.9, 0.9), 0.22
    m.add("Hazard", rounded_box(size, radius, 2))
    # The flat part of each broad face, striped corner to corner.
    hx, hy = size[0] / 2 - radius, size[1] / 2 - radius
    face = [(-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy)]
    width, pitch = 0.3, 0.62
    for k in range(-3, 4):
        c = k * pitch
        stripe = clip_polygon(face, lambda p, c=c: (p[0] + p[1]) - (c - width / 2))
        stripe = clip_polygon(stripe, lambda p, c=c: (c + width / 2) - (p[0] + p[1]))
        if len(stripe) < 3:
            continue
        for facing in (-1, 1):
            m.add("_EdgeDarkColor", slab(stripe, facing * size[2] / 2, 0.025, facing))
    return m


# Things a racer wears on its head (the wardrobe's head items), in the racer's own space: they are
# drawn as children of its body, so they hop and squash with it. The body's top is at y = 0.96 and
# its ears stand at x = +-0.25 up to y = 1.1; every hat is chunky enough to read on a racer far ahead.
HEAD_Y = 0.9


def cap():
    """A round cap with a brim over the eyes and a button on top."""
    m = Model()
    dome = [(0.27 * math.cos(a), HEAD_Y + 0.17 * math.sin(a), math.cos(a), math.sin(a))
            for a in (math.pi / 2 * (1 - k / 6) for k in range(7))]
    m.add("Cap", lathe(dome, 18, least=10))
    m.add("Cap brim", transform(ellipsoid((0.22, 0.03, 0.17), 14, 5), (0, HEAD_Y + 0.02, 0.27), pitch=-8))
    m.add("Cap button", ellipsoid((0.05, 0.04, 0.05), 8, 4, (0, HEAD_Y + 0.18, 0)))
    return m


def party_hat():
    """A tall striped cone with a white pompom, leaning back a little."""
    m = Model()
    bottom, top, radius, bands = HEAD_Y + 0.02, HEAD_Y + 0.5, 0.19, 4
    slope = radius / (top - bottom)
    n = normalize([1, slope])
    for k in range(bands):
        y0, y1 = bottom + (top - bottom) * k / bands, bottom + (top - bottom) * (k + 1) / bands
        r0, r1 = radius * (1 - k / bands), radius * (1 - (k + 1) / bands)
        cone = lathe([(r0, y0, n[0], n[1]), (r1, y1, n[0], n[1])], 16, least=8)
        m.add("Party pink" if k % 2 == 0 else "Party yellow", transform(cone, (0, 0, -0.04), pitch=-10))
    tip = transform(ellipsoid((0.075, 0.075, 0.075), 8, 5, (0, top, 0)), (0, 0, -0.04), pitch=-10)
    m.add("Pompom", tip)
    return m


def crown():
    """A gold crown: a band of five points with a red jewel at the front."""
    m = Model()
    m.add("Crown", cylinder(0.2, 0.12, 16, (0, HEAD_Y + 0.08, 0), bevel=0.03, least=10))
    for k in range(5):
        a = 2 * math.pi * k / 5
        x, z = 0.17 * math.sin(a), 0.17 * math.cos(a)
        m.add("Crown", ellipsoid((0.06, 0.13, 0.06), 8, 5, (x, HEAD_Y + 0.2, z)))
        m.add("Crown jewel", ellipsoid((0.035, 0.035, 0.035), 6, 4, (x, HEAD_Y + 0.33, z)))
    m.add("Crown jewel", ellipsoid((0.06, 0.06, 0.035), 8, 5, (0, HEAD_Y + 0.08, 0.2)))
    return m


def flower():
    """A big daisy tucked at the side of the head: white petals round a yellow heart."""
    m = Model()
    centre = (0.2, HEAD_Y + 0.03, 0.14)
    for k in range(6):
        a = 360 * k / 6
        petal = transform(ellipsoid((0.06, 0.12, 0.03), 8, 4), (0, 0.1, 0), roll=0)
        m.add("Petal", transform(transform(petal, roll=a), centre, yaw=30, pitch=-20))
    m.add("Flower heart", transform(ellipsoid((0.065, 0.065, 0.045), 8, 5), centre, yaw=30, pitch=-20))
    return m


def bow():
    """A fat ribbon bow between the ears: two round loops and a knot."""
    m = Model()
    y, z = HEAD_Y + 0.08, 0.06
    for side in (-1, 1):
        m.add("Bow", transform(ellipsoid((0.13, 0.085, 0.06), 10, 6), (side * 0.12, y, z), roll=side * 12))
    m.add("Bow knot", ellipsoid((0.055, 0.055, 0.055), 8, 5, (0, y, z + 0.01)))
    return m


def headphones():
    """Headphones: a band over the head between the ears and a round cup on each side."""
    m = Model()
    m.add("Phones band", transform(ring(0.42, 0.04, 20, 5, arc=(-0.25, 0.25)), (0, 0.56, 0), pitch=-90))
    for side in (-1, 1):
        cup = transform(cylinder(0.15, 0.1, 16, bevel=0.03, least=10), (side * 0.42, 0.6, 0), roll=90)
        m.add("Phones cup", cup)
    return m


MATERIALS = {
    WHITE: "#FFFFFF",
    BLACK: "#1E1E28",
    "Racer": "#F04B5A",
    "Belly": "#FFF1DC",
    "Ear": "#FFB7C5",
    "Feet": "#FF9F3A",
    "Gold": "#FFC82E",
    "Gold rim": "#FFA915",
    "Gold stamp": "#FFE27A",
    "Chequer light": "#FFFFFF",
    "Chequer dark": "#22222A",
    "Flag": "#FF5A5F",
    "Hazard": "#FFD23F",
    "Cap": "#2F7BFF",
    "Cap brim": "#1F5AD6",
    "Cap button": "#FFFFFF",
    "Party pink": "#FF4FA3",
    "Party yellow": "#FFE14D",
    "Pompom": "#FFFFFF",
    "Crown": "#FFC21F",
    "Crown jewel": "#E8203C",
    "Petal": "#FFFFFF",
    "Flower heart": "#FFC21F",
    "Bow": "#FF2E63",
    "Bow knot": "#D81E4E",
    "Phones band": "#2A2A35",
    "Phones cup": "#2EE88C",
}

MODELS = {
    "Character000": character,
    "Coin": lambda: coin(0.42, 0.12),
    "CoinBig": lambda: coin(0.58, 0.16),
    "Trampoline": trampoline,
    "Exit": exit_arch,
    "Floor": floor_piece,
    "Rail": rail,
    "Block": block,
    "Obstacle": obstacle,
    "HatCap": cap,
    "HatParty": party_hat,
    "HatCrown": crown,
    "HatFlower": flower,
    "HatBow": bow,
    "HatPhones": headphones,
}


# ---------------------------------------------------------------------------------------------------
# glTF 2.0 binary writer: one mesh per material under one node each, positions, normals and 16-bit
# indices in one buffer; the far copy's nodes make a second scene.

def to_glb(name, model, far):
    """The model as scene 0 and its coarser copy `far` as a second scene named "Far"."""
    blob = bytearray()
    views, accessors, meshes, nodes, materials = [], [], [], [], []
    material_index = {}

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    def add_nodes(source):
        added = []
        for (material, repeat), part in source.parts.items():
            if not part.indices:
                continue
            if len(part.positions) > 65535:
                raise ValueError(f"{name}/{material}: too many vertices for 16-bit indices")
            rounded = [[round(c, 5) for c in p] for p in part.positions]
            normals = [[round(c, 4) for c in n] for n in part.normals]
            pos = view(b"".join(struct.pack("<3f", *p) for p in rounded), 34962)
            nrm = view(b"".join(struct.pack("<3f", *n) for n in normals), 34962)
            idx = view(struct.pack(f"<{len(part.indices)}H", *part.indices), 34963)
            lo = [min(p[k] for p in rounded) for k in range(3)]
            hi = [max(p[k] for p in rounded) for k in range(3)]
            accessors.extend([
                {"bufferView": pos, "componentType": 5126, "count": len(rounded), "type": "VEC3", "min": lo,
                 "max": hi},
                {"bufferView": nrm, "componentType": 5126, "count": len(normals), "type": "VEC3"},
                {"bufferView": idx, "componentType": 5123, "count": len(part.indices), "type": "SCALAR"},
            ])
            if (material, repeat) not in material_index:
                colour = srgb(MATERIALS.get(material, "#FFFFFF"))
                materials.append({"name": material, "pbrMetallicRoughness": {
                    "baseColorFactor": colour, "metallicFactor": 0.0, "roughnessFactor": 0.8}})
                if repeat:
                    materials[-1]["extras"] = {"repeat": repeat}
                material_index[(material, repeat)] = len(materials) - 1
            a = len(accessors) - 3
            meshes.append({"name": material, "primitives": [
                {"attributes": {"POSITION": a, "NORMAL": a + 1}, "indices": a + 2,
                 "material": material_index[(material, repeat)]}]})
            nodes.append({"name": material, "mesh": len(meshes) - 1})
            added.append(len(nodes) - 1)
        return added

    near_nodes = add_nodes(model)
    far_nodes = add_nodes(far)
    while len(blob) % 4:
        blob.append(0)
    gltf = {
        "asset": {"version": "2.0", "generator": "Hop Race tools/make_models.py"},
        "scene": 0,
        "scenes": [{"name": name, "nodes": near_nodes}, {"name": "Far", "nodes": far_nodes}],
        "nodes": nodes, "meshes": meshes, "materials": materials,
        "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}],
    }
    text = json.dumps(gltf, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    length = 12 + 8 + len(text) + 8 + len(blob)
    return (struct.pack("<4sII", b"glTF", 2, length) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(blob), b"BIN\0") + bytes(blob))


def build(make, detail):
    global DETAIL
    DETAIL = detail
    try:
        return make()
    finally:
        DETAIL = 1.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only tell whether the files are current")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, make in MODELS.items():
        data = to_glb(name, build(make, 1.0), build(make, FAR_DETAIL))
        path = OUT / f"{name}.glb"
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(path.name)
        else:
            path.write_bytes(data)
            print(f"{path.relative_to(OUT.parent.parent)}: {len(data)} bytes")
    if stale:
        print("models out of date (run python3 tools/make_models.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
