#!/usr/bin/env python3
"""Writes the templates of the magnet and the challenges, with their materials, meshes and pictures.

Run from the repository root:

    tools/content/challenges.py assets/resources

Writes resources/Templates/Pieces/Challenges/*.json, resources/Materials/Pieces/Challenges/*,
resources/Meshes/Pieces/Challenges/* and textures/pieces/challenges/*.png (beside resources/).

A course places a piece as {"kind": "piece", "template": "Templates/Pieces/Challenges/<Name>",
"at": [x, y], "rotation": degrees, "fields": {...}, "overrides": [...]}. "fields" reaches the
components on the template's root; for a component on a child, use an override with the child's
path. x runs along the course, y is up, courses are 4 m deep (z). The barrel (100 kg, 1 m across)
and the rider (40 kg, about 1.8 m tall on the barrel) weigh 1400 N together.

Magnet  anchor: the middle of the pole faces. A red horseshoe magnet 1.4 m wide and 1.2 m tall,
    its poles facing down (local -y), humming and sparking. While the barrel is inside its reach
    (a trigger 7 m along x, 6 m down from the poles, 4 m deep) it pulls the barrel towards Center,
    0.5 m beyond the poles, with strength / (|barrel.x - Center.x| + 1) newtons: the pull weakens
    along the course only. The rider touching the magnet dies at once; the barrel touching it
    silences it for 1.5 s. Hung over a floor at y, "at": [x, y + 3.4] leaves the poles 0.5 m over
    the rider's head: strength 2500 lifts the barrel within 0.8 m of the centre (its 1400 N
    weight), pulls it back from further away, and a rider lifted into it dies. "rotation": 180
    stands it in the floor, poles up: "at": [x, y + 0.15] shows its steel poles as a low bump
    (at [x, y] it lies hidden in the floor, poles flush); it sucks the barrel down and holds it
    (strength 1500..4000), and the barrel rolling onto it pauses it. "rotation": -90 faces it
    against the player as a wall ("at": [x, y + 1.3] spans 0.6 m to 2 m over the floor): the
    barrel strikes it, and a rider thrown on into it dies.
    Root fields: MagnetBehaviour {"strength": 2500 (1500 gentle .. 4000 fierce)}. The reach is the
    root's second BoxCollider: override {"path": "", "components": [{"type": "BoxCollider",
    "index": 1, "fields": {"size": [7, 6, 4], "center": [0, -3, 0]}}]}.

DownMoveChallenge  anchor: the top of its start platform, a 6 m slab whose left end is at "at".
    A stairway that builds itself: the first ground piece waits 2.5 m lower, 7 m on; each piece
    the barrel lands on raises the challenge's level, shown as "Level N"
    (on the left of the screen, under the coins) and shows the next piece, 2 or 3 m lower and 4 to
    6 m to one side, in runs towards +x and -x.
    Pieces grow narrower with the level (4..9 m wide up to level 10, 2..5 m from level 31); the
    piece before the one landed on goes away. It goes down without end: give it room below (a
    shaft, or the course's end). The level counts again from 0 at every spawn of the player. Field
    on "Pieces/Ground": ChallengeDownGroundScript {"Scale": [1, 0.5, 4]} (y the pieces' thickness,
    z their depth; x is drawn).

ThrowingStones  anchor: the surface point below the launcher. A small stone cannon on the course
    firing towards +x from its muzzle 1.1 m up: one stone at its first frame, then one every
    ThrowEvery seconds (0: no more of its own; CreateStone may be called from an event's response).
    Each stone (4 kg, 0.5 m across) leaves at 0.5 * force * 0.02 / 4 m/s along x and 0.1 .. 0.5 of
    force * 0.02 / 4 m/s upwards: force 3000 flies it 2 to 11 m. A stone that hits the rider hurts
    like any obstacle. Root fields: ThrowingStones {"ThrowEvery": 3 (1.5 .. 6)}; the stone's push:
    override {"path": "", "components": [{"type": "ThrowingStones", "fields": {"ThrowingStone":
    {"$template": "Templates/Pieces/Challenges/Stone"}}}]} picks the stone; its force is the Stone
    template's StoneBehaviour "force" (3000).

Stone  the launcher's stone: a rough rock with a body (4 kg) and StoneBehaviour {"force": 3000}.
    It knocks when it strikes the barrel (OnHitSound with Sounds/WoodImpact, pitch 0.7 .. 1.0, as
    loud as speed x impulse / DivideSoundBy 150; once per stone), and rumbles while it rolls
    (ObjectOnMovementSound with Sounds/Scrape pitched low, from 2 rad/s of turning).

The magnet hums (Sounds/MagnetHum, looping) while it is on; MagnetBehaviour silences it when paused.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import sprites  # noqa: E402
from course import write  # noqa: E402
from ui import MIDDLE_LEFT, rect, text  # noqa: E402

DEPTH = 4.0  # of a course, along z
FAMILY = "Pieces/Challenges"
TEXTURE_FOLDER = "textures/pieces/challenges"

MAGNET_STRENGTH = 2500
MAGNET_REACH = [7.0, 6.0, DEPTH]  # m: along the course, down from the poles, across
STONE_FORCE = 3000
STONE_MASS = 4.0
STONE_RADIUS = 0.25
THROW_EVERY = 3.0
PIECE_THICKNESS = 0.5


def r(v):
    """Rounded for stable output."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    return round(v, 4) + 0.0


class Output:
    """Collects the generated files by their path below the assets folder."""

    def __init__(self):
        self.files = {}  # path below assets/ -> JSON document or PNG bytes

    def asset(self, kind, name, document):
        path = f"{kind}/{FAMILY}/{name}"
        self.files[f"resources/{path}.json"] = document
        return path

    def material(self, name, color, texture=None):
        fields = {"color": color}
        if texture is not None:
            fields["mainTexture"] = texture
        return self.asset("Materials", name, {"type": "Material", "fields": fields})

    def texture(self, name, size, shade):
        """A size x size picture, shade(u, v) -> (r, g, b) in 0..1."""
        raw = bytearray()
        for y in range(size):
            raw.append(0)
            for x in range(size):
                c = shade(x / size, y / size)
                raw += bytes([max(0, min(255, round(v * 255))) for v in c] + [255])
        path = f"{TEXTURE_FOLDER}/{name}.png"
        self.files[path] = sprites.encode_png(size, size, raw)
        return path

    def template(self, root):
        return self.asset("Templates", root["name"], {"object": root})

    def save(self, assets):
        for path, document in sorted(self.files.items()):
            full = os.path.join(assets, path)
            if isinstance(document, bytes):
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, "wb") as f:
                    f.write(document)
            else:
                write(full, document)


# --- pictures ----------------------------------------------------------------------------------
def noise(x, y, seed):
    """Smooth value noise in 0..1, repeating every 8 cells."""
    def lattice(i, j):
        h = (i % 8) * 374761393 + (j % 8) * 668265263 + seed * 2147483647
        h = (h ^ (h >> 13)) * 1274126177
        return ((h ^ (h >> 16)) & 0xFFFF) / 0xFFFF

    i, j = math.floor(x), math.floor(y)
    fx, fy = x - i, y - j
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = lattice(i, j) * (1 - fx) + lattice(i + 1, j) * fx
    bottom = lattice(i, j + 1) * (1 - fx) + lattice(i + 1, j + 1) * fx
    return top * (1 - fy) + bottom * fy


def mix(a, b, t):
    return [x + (y - x) * t for x, y in zip(a, b)]


def worn_paint(base, seed):
    """Paint with darker scuffs and bright scratches."""
    def shade(u, v):
        n = noise(u * 8, v * 8, seed) * 0.6 + noise(u * 16, v * 16, seed + 1) * 0.4
        c = mix(base, [x * 0.6 for x in base], max(0.0, n - 0.55) * 2.2)
        if abs(math.sin((u * 3 + v * 11) * math.pi * 2)) > 0.995:
            c = mix(c, [0.85, 0.85, 0.85], 0.5)
        return c
    return shade


def rock(base, seed):
    def shade(u, v):
        n = noise(u * 8, v * 8, seed) * 0.5 + noise(u * 16, v * 16, seed + 3) * 0.3 + \
            noise(u * 32 % 8, v * 32 % 8, seed + 5) * 0.2
        return [x * (0.7 + 0.5 * n) for x in base]
    return shade


def tiles(base, seed):
    """Flagstones: four to a side, with dark joints."""
    def shade(u, v):
        n = noise(u * 8, v * 8, seed)
        c = [x * (0.8 + 0.3 * n) for x in base]
        if min((u * 4) % 1, (v * 4) % 1) < 0.05:
            c = [x * 0.45 for x in base]
        return c
    return shade


def planks(base, seed):
    def shade(u, v):
        grain = noise(u * 2, v * 24, seed)
        c = [x * (0.75 + 0.35 * grain) for x in base]
        if (u * 5) % 1 < 0.04:
            c = [x * 0.5 for x in base]
        return c
    return shade


# --- meshes ------------------------------------------------------------------------------------
class MeshBuilder:
    """Flat-shaded triangles: every face gets its own vertices and normal."""

    def __init__(self):
        self.vertices, self.normals, self.uv, self.triangles = [], [], [], []

    def tri(self, a, b, c, outward=None):
        n = cross(sub(b, a), sub(c, a))
        if outward is not None and dot(n, outward) < 0:
            b, c = c, b
            n = scale(n, -1)
        n = normalise(n)
        base = len(self.vertices)
        for p in (a, b, c):
            self.vertices.append(r(p))
            self.normals.append(r(n))
            self.uv.append(r([p[0] + p[2] * 0.5, p[1] + p[2] * 0.5]))
        self.triangles += [base, base + 1, base + 2]

    def quad(self, a, b, c, d, outward):
        self.tri(a, b, c, outward)
        self.tri(a, c, d, outward)

    def document(self):
        return {"type": "Mesh", "fields": {"vertices": self.vertices, "normals": self.normals, "uv": self.uv,
                                           "triangles": self.triangles}}


def add(a, b):
    return [x + y for x, y in zip(a, b)]


def sub(a, b):
    return [x - y for x, y in zip(a, b)]


def scale(a, k):
    return [x * k for x in a]


def dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalise(a):
    length = math.sqrt(dot(a, a)) or 1.0
    return [x / length for x in a]


def horseshoe(outer, inner, leg, depth, segments=12):
    """A U open towards -y: a half ring of radii outer/inner round (0, leg) over two straight legs
    reaching down to y = 0, the pole faces. Returned without the pole faces, which are separate."""
    mesh = MeshBuilder()
    half = depth / 2

    def ring_point(radius, angle, z):
        return [radius * math.cos(angle), leg + radius * math.sin(angle), z]

    # The outline as a loop of (outer, inner) point pairs from the right pole round to the left.
    outline = [([outer, 0, 0], [inner, 0, 0])]
    for k in range(segments + 1):
        a = math.pi * k / segments
        outline.append((ring_point(outer, a, 0), ring_point(inner, a, 0)))
    outline.append(([-outer, 0, 0], [-inner, 0, 0]))
    def f(p):
        return add(p, [0, 0, half])

    def b(p):
        return add(p, [0, 0, -half])

    centre = [0, leg, 0]
    for (o0, i0), (o1, i1) in zip(outline, outline[1:]):
        # Front and back faces.
        mesh.quad(f(o0), f(o1), f(i1), f(i0), [0, 0, 1])
        mesh.quad(b(o0), b(o1), b(i1), b(i0), [0, 0, -1])
        # The outer rim faces away from the ring's middle, the inner rim towards it.
        out_dir = sub(scale(add(o0, o1), 0.5), centre) if o0[1] >= leg or o1[1] >= leg else [o0[0], 0, 0]
        mesh.quad(f(o0), b(o0), b(o1), f(o1), out_dir)
        in_dir = scale(sub(scale(add(i0, i1), 0.5), centre), -1) if i0[1] >= leg or i1[1] >= leg else [-i0[0], 0, 0]
        mesh.quad(f(i0), f(i1), b(i1), b(i0), in_dir)
    return mesh


def boulder(radius, seed):
    """A rough rock: an icosahedron split once, its corners pushed in and out a little."""
    t = (1 + math.sqrt(5)) / 2
    corners = [normalise(p) for p in [[-1, t, 0], [1, t, 0], [-1, -t, 0], [1, -t, 0], [0, -1, t], [0, 1, t],
                                      [0, -1, -t], [0, 1, -t], [t, 0, -1], [t, 0, 1], [-t, 0, -1], [-t, 0, 1]]]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5),
             (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    points = list(corners)
    middles = {}

    def middle(i, j):
        key = (min(i, j), max(i, j))
        if key not in middles:
            middles[key] = len(points)
            points.append(normalise(scale(add(points[i], points[j]), 0.5)))
        return middles[key]

    split = []
    for a, b, c in faces:
        ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
        split += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    bumped = [scale(p, radius * (0.85 + 0.25 * noise(p[0] * 3 + 4, p[1] * 3 + p[2] * 2 + 4, seed)))
              for p in points]
    mesh = MeshBuilder()
    for a, b, c in split:
        mesh.tri(bumped[a], bumped[b], bumped[c], outward=scale(add(add(points[a], points[b]), points[c]), 1 / 3))
    return mesh


# --- scene pieces ------------------------------------------------------------------------------
def ref(path, component=None):
    reference = {"$ref": path}
    if component is not None:
        reference["component"] = component
    return reference


def box(size, center=None, trigger=False):
    fields = {"size": r(size)}
    if center is not None:
        fields["center"] = r(center)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def shown(name, material, size, position=None, rotation=None, primitive="Cube", mesh=None):
    """A child that only shows."""
    filt = {"mesh": {"$asset": mesh}} if mesh is not None else {"primitive": primitive}
    obj = {"name": name, "scale": r(size), "components": [
        {"type": "MeshFilter", "fields": filt},
        {"type": "MeshRenderer", "fields": {"materials": [{"$asset": material}]}}]}
    if position is not None:
        obj["position"] = r(position)
    if rotation is not None:
        obj["rotation"] = r(rotation)
    return obj


def listener(name, event, calls):
    return {"name": name, "components": [{"type": "GameEventListener", "fields": {
        "Event": {"$asset": event}, "Response": {"calls": calls}}}]}


def magnet(look):
    name = "Magnet"
    outer, inner, leg = 0.7, 0.3, 0.5
    body_height = leg + outer
    return {"name": name, "components": [
        # The solid body, the rider's and the barrel's to touch, then the reach.
        box([2 * outer, body_height, 1.0], [0, body_height / 2, 0]),
        box(MAGNET_REACH, [0, -MAGNET_REACH[1] / 2, 0], trigger=True),
        # Quiet: a level's magnets hum together, in step, wherever the rider is.
        {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/MagnetHum"}, "loop": True, "playOnAwake": True,
                                           "volume": 0.025}},
        {"type": "MagnetBehaviour", "fields": {
            "strength": MAGNET_STRENGTH,
            "Center": ref(f"{name}/Center"),
            "As": ref(name, "AudioSource"),
            "PS": ref(f"{name}/Sparks")}}],
        "children": [
            shown("Body", look["magnet_red"], [1, 1, 1], mesh=look["horseshoe"]),
            # The bare steel of the poles, the part that grips.
            shown("PoleRight", look["magnet_steel"], [outer - inner, 0.16, 1.0], [(outer + inner) / 2, 0.08, 0]),
            shown("PoleLeft", look["magnet_steel"], [outer - inner, 0.16, 1.0], [-(outer + inner) / 2, 0.08, 0]),
            {"name": "Center", "position": [0, -0.5, 0]},
            {"name": "Sparks", "position": [0, -0.1, 0], "components": [
                {"type": "ParticleSystem", "fields": {
                    "emissionRateOverTime": 18, "startLifetime": 0.5, "startSize": 0.07, "startSpeed": 1.2,
                    "gravityModifier": 0, "startColor": [0.55, 0.8, 1.0, 1.0],
                    "material": {"$asset": look["spark"]}}}]}]}


def down_move_challenge(look, added):
    name = "DownMoveChallenge"
    start_length = 6.0
    prototype = f"{name}/Prototype"

    def ground(piece_name, position, active=True):
        piece = {"name": piece_name, "tag": "Road", "position": r(position), "scale": [6, PIECE_THICKNESS, DEPTH],
                 "components": [
                     box([1, 1, 1]),
                     {"type": "ChallengeDownGroundScript", "fields": {
                         # Every piece is copied from the one that never shows, which outlives them.
                         "Ground": ref(prototype),
                         "Scale": [1, PIECE_THICKNESS, DEPTH],
                         "AddLevel": {"$asset": added}}}],
                 "children": [shown("Visual", look["ground"], [1, 1, 1])]}
        if not active:
            piece["active"] = False
        return piece

    start = {"name": "Start", "tag": "Road", "position": [start_length / 2, -PIECE_THICKNESS / 2, 0],
             "components": [box([start_length, PIECE_THICKNESS, DEPTH])],
             "children": [shown("Visual", look["start"], [start_length, PIECE_THICKNESS, DEPTH])]}
    label = {"name": "LevelLabel", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5,
                                      "sortingOrder": 5}}],
        "children": [{"name": "Text", "components": [
            # Under the HUD's coin counters, clear of its level time and buttons.
            rect((0, 1), (50, -440), (800, 130)), text("Level 0", 100, MIDDLE_LEFT),
            {"type": "ChallengeProgess"}]}]}
    return {"name": name, "components": [{"type": "DownMoveChallenge"}], "children": [
        # The pieces' parent: its first child stays, the rest are the pieces, oldest first.
        {"name": "Pieces", "children": [
            start, ground("Ground", [start_length + 4.0, -2.5 - PIECE_THICKNESS / 2, 0])]},
        ground("Prototype", [0, -PIECE_THICKNESS / 2, 0], active=False),
        label,
        listener("CountsLevels", added, [{"target": ref(f"{name}/LevelLabel/Text", "ChallengeProgess"),
                                          "method": "OnLevelIncrease"}]),
        # Every spawn of the player is a new attempt: the count starts again.
        listener("RestartsOnSpawn", "Events/GameSpawning", [
            {"target": ref(prototype, "ChallengeDownGroundScript"), "method": "Restart"}])]}


def throwing_stones(look):
    name = "ThrowingStones"
    tilt = 25  # degrees the muzzle is raised
    muzzle_length = 0.9
    pivot = [0, 0.75, 0]
    tip = add(pivot, [muzzle_length * math.cos(math.radians(tilt)), muzzle_length * math.sin(math.radians(tilt)), 0])
    return {"name": name, "components": [
        box([1.0, 0.6, 1.2], [0, 0.3, 0]),
        {"type": "ThrowingStones", "fields": {
            "ThrowingStone": {"$template": f"Templates/{FAMILY}/Stone"},
            "Position": ref(f"{name}/Muzzle"),
            "ThrowEvery": THROW_EVERY}}],
        "children": [
            shown("Base", look["wood"], [1.0, 0.6, 1.2], [0, 0.3, 0]),
            shown("WheelBack", look["iron"], [0.7, 0.08, 0.7], [0, 0.3, -0.64], rotation=[90, 0, 0],
                  primitive="Cylinder"),
            shown("WheelFront", look["iron"], [0.7, 0.08, 0.7], [0, 0.3, 0.64], rotation=[90, 0, 0],
                  primitive="Cylinder"),
            # The tube, raised towards +x.
            shown("Tube", look["iron"], [0.42, muzzle_length, 0.42],
                  add(pivot, scale(sub(tip, pivot), 0.5)), rotation=[0, 0, tilt - 90], primitive="Cylinder"),
            # Just beyond the tube's mouth, so that a stone leaves clear of the launcher.
            {"name": "Muzzle", "position": r(add(tip, [0.45, 0.2, 0]))}]}


def stone(look):
    return {"name": "Stone", "components": [
        {"type": "SphereCollider", "fields": {"radius": STONE_RADIUS}},
        {"type": "Rigidbody", "fields": {"mass": STONE_MASS}},
        {"type": "StoneBehaviour", "fields": {"force": STONE_FORCE}},
        # A knock when it strikes the barrel, as hard as the hit; each stone knocks once.
        {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/WoodImpact"}, "pitch": 0.8}},
        {"type": "OnHitSound", "fields": {"audioSource": ref("Stone", "AudioSource"),
                                          "audioClip": {"$asset": "Sounds/WoodImpact"},
                                          "RandomPitch": True, "minPitch": 0.7, "maxPitch": 1.0,
                                          "DivideSoundBy": 150}},
        # A low rumble while it rolls (turning at 2 rad/s or faster: a 0.5 m stone at 0.5 m/s).
        {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Scrape"}, "loop": True, "volume": 0.35,
                                           "pitch": 0.35}},
        {"type": "ObjectOnMovementSound", "fields": {"As": {"$ref": "Stone", "component": "AudioSource", "index": 1},
                                                     "minimumMagnitude": 2.0}}],
        "children": [shown("Visual", look["stone"], [1, 1, 1], mesh=look["boulder"])]}


def build():
    out = Output()
    look = {
        "magnet_red": out.material("MagnetRed", [1, 1, 1, 1],
                                   out.texture("magnet_paint", 64, worn_paint([0.82, 0.12, 0.1], 11))),
        "magnet_steel": out.material("MagnetSteel", [0.78, 0.8, 0.84, 1]),
        "spark": out.material("Spark", [0.6, 0.85, 1.0, 1]),
        "ground": out.material("ChallengeGround", [1, 1, 1, 1],
                               out.texture("flagstones", 64, tiles([0.62, 0.6, 0.66], 21))),
        "start": out.material("ChallengeStart", [1, 1, 1, 1],
                              out.texture("start_stripes", 32, lambda u, v: [0.95, 0.78, 0.2]
                                          if ((u + v) * 4) % 1 < 0.5 else [0.18, 0.18, 0.2])),
        "wood": out.material("LauncherWood", [1, 1, 1, 1], out.texture("launcher_wood", 64,
                                                                       planks([0.55, 0.36, 0.2], 31))),
        "iron": out.material("LauncherIron", [0.28, 0.29, 0.32, 1]),
        "stone": out.material("Stone", [1, 1, 1, 1], out.texture("stone", 64, rock([0.55, 0.52, 0.48], 41))),
        "horseshoe": out.asset("Meshes", "Horseshoe", horseshoe(0.7, 0.3, 0.5, 1.0).document()),
        "boulder": out.asset("Meshes", "Boulder", boulder(STONE_RADIUS * 1.1, 7).document()),
    }
    added = out.asset("Templates", "Events/ChallengeLevelAdded", {"type": "GameEvent"})
    out.template(magnet(look))
    out.template(down_move_challenge(look, added))
    out.template(throwing_stones(look))
    out.template(stone(look))
    return out


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    resources = sys.argv[1].rstrip("/")
    if os.path.basename(resources) != "resources":
        raise SystemExit("give the assets' resources folder (assets/resources)")
    build().save(os.path.dirname(resources) or ".")


if __name__ == "__main__":
    main()
