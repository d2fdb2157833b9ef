#!/usr/bin/env python3
"""Builds the ambient props: scenery that moves on its own and never touches play (no colliders).

    tools/content/ambient.py assets/resources

writes Templates/Pieces/Ambient/, Materials/Pieces/Ambient/ and Meshes/Pieces/Ambient/ under the
given resources folder and textures/pieces/ambient/ beside it. A course places a prop as
{"kind": "piece", "template": "Templates/Pieces/Ambient/<Name>", "at": [x, y] or [x, y, z],
 "fields": {...}, "overrides": [{"path": "<child>", ...}]}. The lane the barrel rolls in is z = 0;
the course is 4 m deep, the camera looks along +z from about z = -10. Props stand on the ground
(anchor: the ground under them) unless said otherwise; each motion sits on an unscaled group of
its own (ScaleUpDown starts its object from the unit scale), named below for overrides; the ones
meant for the background draw themselves behind the lane (at z +2.5 or more) so that "at" stays
the course's own x, y.

Foliage (material shader "Foliage"): bends away from the scene's FoliageInteractor within its
radius, measured across the ground (x, z), the more the higher a vertex stands above the object's
origin. The push is (1 - d / interactRadius) * interactStrength * height, so for these props
interactStrength 0.5 and interactRadius 1.6 on the rider's barrel give a brush of a few tens of
centimetres; the interactor's default strength 10 throws a 3 m palm about wildly.

GrassTuft    at: the ground, in the lane or beside it. A 0.6 m tuft of blades the barrel rolls
             through. Beach (dune grass), City (verge), Factory (weeds by the walls).
Palm         at: the ground at the lane's back edge: the trunk stands 1.5 m behind "at" (z +1.5)
             and leans over the lane, so its fronds reach the rider. 3.4 m tall. Beach.
Buoy         at: the water line. A red and white buoy with a lamp that bobs: ScaleUpDown
             {ScaleFacter [1, 1.12, 1] (its height rises by 12 %), time 1.1 (s each way),
             _ScalUpDown true}; the float is "Body" below the root, so tune it with an override
             with "path": "Body". 1.6 m tall; stands at z +3 (beyond the lane). Beach.
BeachBall    at: the sand under the ball. A striped 0.6 m ball that squashes and stretches in
             place: ScaleUpDown on "Ball" {ScaleFacter [1.1, 0.88, 1.1], time 0.45}. Put it
             beside the lane (z +2.2). Beach.
Windmill     at: the ground under the tower; drawn at z +5 on a mound of its own. A 5.5 m
             mill whose four lattice sails turn: RotationAnimation on "Tower/Hub" {rotationSpeed
             35 (degrees/s), direction 1 (-1 turns the other way)}. Beach, Factory's skyline.
VentFan      at: the centre of the fan, on a wall (it floats: give it a wall behind it); drawn
             at z +2.6. A 1.4 m housing with five blades: RotationAnimation on "Unit/Blades"
             {rotationSpeed 240, direction -1}. Whirs quietly for its life (Sounds/FanWhir). City,
             Factory.
Beacon       at: the top of a post or wall. A turning amber warning lamp: RotationAnimation on
             "Unit/Reflector" {rotationSpeed 270, direction 1}. Drawn at z +2.4. Factory.
BlinkingSign at: the ground under the pole; drawn at z +2.5. A 2.6 m sign whose lamp pulses:
             ScaleUpDown on "Pole/Lamp" {ScaleFacter [1.6, 1.6, 1.6], time 0.35, _ScalUpDown
             true}. City, Factory.
ArrowSign    at: the ground under the post; drawn at z +2.2. A chevron board pointing forward
             (+x) that pops as the level appears, dipping and overshooting on its way to 15 %
             larger: ScaleUpDown on "Stand/Board" {ScaleFacter [1.15, 1.15, 1], time 0.6,
             ScaleOnlyUp true}. Any theme, before jumps and drops.
Gulls        at: the middle of the circle they fly, in the sky; drawn at z +4. Three gulls
             circling 2.5 m round "at": RotationAnimation on "Flight/Circle" {rotationSpeed 40,
             direction 1}. Beach.
Pigeons      as Gulls, in pigeon grey ("Flight/Circle" the same). City.
Gears        at: the big wheel's axle, on a wall (give it one behind it); drawn at z +2.6. A 2 m
             iron wheel meshing with a 1.1 m steel one: RotationAnimation on "Wall/BigGear"
             {rotationSpeed 20, direction 1} and "Wall/SmallGear" {rotationSpeed 31, direction -1};
             keep their speeds in the ratio of the teeth (14 : 9) so they stay in mesh. The machine
             hums, its pitch sweeping slowly up and down (Sounds/FactoryHum, FactorySounds on the
             root). Factory.
Chimney      at: the ground under the stack; drawn at z +5 on its own footing. A 4.5 m brick stack
             whose smoke swells and settles: ScaleUpDown on "Stack/Smoke" {ScaleFacter
             [1.15, 1.25, 1.1], time 1.6}. Factory, City's skyline.
Cloud        at: the cloud's middle, high up (8 m or more); drawn at z +20. A 13 m wide,
             slow-breathing cloud: ScaleUpDown on "Puffs" {ScaleFacter [1.06, 1.08, 1], time 3}. Every theme.
PreviewCamera  at: where the preview starts. Not for levels: a rig with its own camera and sun
             for looking round a built scene on the keyboard (Flythrough {defaultFov 50,
             baseSpeed 0.07, runSpeed 0.3, dashSpeed 2 (m per frame), sunX 50, sunY -30, sunZ 0}).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pieces import Family, mix, noise_table, r4, ref, value_noise  # noqa: E402

TEMPLATES = "Templates/Pieces/Ambient"
MATERIALS = "Materials/Pieces/Ambient"
MESHES = "Meshes/Pieces/Ambient"
TEXTURES = "textures/pieces/ambient"  # relative to the assets root


# --- pictures ------------------------------------------------------------------------------------

BALL_COLOURS = [(0.95, 0.2, 0.2), (1, 1, 1), (0.2, 0.45, 0.95), (1, 1, 1), (1, 0.82, 0.15), (1, 1, 1)]


def beach_ball(u, v):
    # Six segments round the ball (u), white caps at the poles (v).
    if v < 0.1 or v > 0.9:
        return (1, 1, 1, 1)
    return BALL_COLOURS[int(u * 6) % 6] + (1,)


def buoy_bands(u, v):
    return (0.92, 0.15, 0.12, 1) if int(v * 4) % 2 == 0 else (0.96, 0.95, 0.92, 1)


def sail_lattice(u, v):
    # A wooden frame with a grid of laths and canvas between.
    x, y = (u * 4) % 1.0, (v * 8) % 1.0
    if u < 0.05 or u > 0.95 or x < 0.08 or y < 0.1:
        return (0.42, 0.27, 0.14, 1)
    return (0.93, 0.9, 0.82, 1)


BARK_NOISE = noise_table(21)


def palm_bark(u, v):
    # Rings of old frond bases up the trunk.
    ring = (v * 12) % 1.0
    n = value_noise(BARK_NOISE, u, v * 2)
    shade = mix((0.45, 0.32, 0.19), (0.6, 0.46, 0.3), n)
    if ring < 0.18:
        shade = mix(shade, (0.27, 0.18, 0.1), 0.7)
    return shade + (1,)


def frond(u, v):
    # A leaf along u: a pale midrib, darker towards the edges.
    edge = abs(v - 0.5) * 2
    shade = mix((0.3, 0.62, 0.2), (0.12, 0.38, 0.1), edge)
    if edge < 0.08:
        shade = (0.62, 0.7, 0.32)
    return shade + (1,)


def grass(u, v):
    # Blades darker at the root (v = 0), sunlit at the tip.
    return mix((0.18, 0.35, 0.12), (0.62, 0.78, 0.32), v) + (1,)


def chevrons(u, v):
    # Yellow chevrons on black pointing +u.
    x = (u * 3 + abs(v - 0.5)) % 1.0
    if 0.08 < v < 0.92 and x < 0.45:
        return (1, 0.8, 0.1, 1)
    return (0.08, 0.08, 0.09, 1)


def grille(u, v):
    x = (u * 10) % 1.0
    shade = 0.18 if x < 0.35 else 0.4
    return (shade, shade, shade * 1.05, 1)


PICTURES = {  # file name: (size, shade)
    "beach_ball.png": (64, beach_ball),
    "buoy_bands.png": (32, buoy_bands),
    "sail_lattice.png": (64, sail_lattice),
    "palm_bark.png": (64, palm_bark),
    "frond.png": (64, frond),
    "grass.png": (32, grass),
    "chevrons.png": (96, chevrons),
    "grille.png": (64, grille),
}


# --- materials -----------------------------------------------------------------------------------

def texture(name):
    return f"{TEXTURES}/{name}"


FOLIAGE = "Foliage"
MATERIAL_FIELDS = {
    "Grass": {"shader": FOLIAGE, "color": [1, 1, 1, 1], "mainTexture": texture("grass.png")},
    "PalmBark": {"shader": FOLIAGE, "color": [1, 1, 1, 1], "mainTexture": texture("palm_bark.png")},
    "PalmFrond": {"shader": FOLIAGE, "color": [1, 1, 1, 1], "mainTexture": texture("frond.png")},
    "BuoyBody": {"color": [1, 1, 1, 1], "mainTexture": texture("buoy_bands.png")},
    "BuoyMetal": {"color": [0.3, 0.32, 0.35, 1]},
    "BuoyLamp": {"shader": "Unlit", "color": [1, 0.85, 0.3, 1]},
    "BeachBall": {"color": [1, 1, 1, 1], "mainTexture": texture("beach_ball.png")},
    "Stone": {"color": [0.62, 0.6, 0.56, 1]},
    "Timber": {"color": [0.45, 0.3, 0.17, 1]},
    "Sail": {"color": [1, 1, 1, 1], "mainTexture": texture("sail_lattice.png")},
    "Roof": {"color": [0.55, 0.2, 0.15, 1]},
    "FanHousing": {"color": [1, 1, 1, 1], "mainTexture": texture("grille.png")},
    "FanBlade": {"color": [0.72, 0.75, 0.78, 1]},
    "FanDuct": {"color": [0.08, 0.08, 0.09, 1]},
    "Grassland": {"color": [0.42, 0.6, 0.3, 1]},
    "BeaconGlass": {"shader": "Transparent", "color": [1, 0.6, 0.1, 0.55]},
    "BeaconLight": {"shader": "Unlit", "color": [1, 0.72, 0.2, 1]},
    "Post": {"color": [0.35, 0.37, 0.4, 1]},
    "SignFace": {"color": [1, 1, 1, 1], "mainTexture": texture("chevrons.png")},
    "SignLamp": {"shader": "Unlit", "color": [1, 0.25, 0.2, 1]},
    "Gull": {"color": [0.95, 0.95, 0.95, 1]},
    "GullTip": {"color": [0.15, 0.15, 0.16, 1]},
    "Cloud": {"shader": "Unlit", "color": [0.96, 0.97, 1, 1]},
    "GearIron": {"color": [0.55, 0.42, 0.25, 1]},
    "GearSteel": {"color": [0.5, 0.53, 0.57, 1]},
    "Brick": {"color": [0.55, 0.25, 0.18, 1]},
    "Smoke": {"shader": "Transparent", "color": [0.55, 0.55, 0.58, 0.6]},
    "Pigeon": {"color": [0.5, 0.52, 0.58, 1]},
}


# --- meshes --------------------------------------------------------------------------------------

class MeshBuilder:
    """Vertices, uv and triangles of a mesh; normals are left to the engine."""

    def __init__(self):
        self.vertices, self.uv, self.triangles = [], [], []

    def vertex(self, p, uv):
        self.vertices.append(r4(p))
        self.uv.append(r4(uv))
        return len(self.vertices) - 1

    def quad(self, a, b, c, d, two_sided=False):
        self.triangles += [a, b, c, a, c, d]
        if two_sided:
            self.two_sided_copy([a, b, c, d])

    def two_sided_copy(self, indices):
        """The same quad facing the other way, with vertices of its own (their normals differ)."""
        copy = [self.vertex(self.vertices[i], self.uv[i]) for i in indices]
        a, b, c, d = copy
        self.triangles += [a, c, b, a, d, c]

    def document(self):
        return {"type": "Mesh", "fields": {"vertices": self.vertices, "uv": self.uv, "triangles": self.triangles}}


def ribbon(builder, points, widths, side, two_sided=True):
    """A strip along `points` (the midline), `widths[i]` across at each, spread along `side`(i)."""
    rows = []
    n = len(points)
    for i, (p, w) in enumerate(zip(points, widths)):
        sx, sy, sz = side(i)
        v = i / (n - 1)
        left = builder.vertex([p[0] - sx * w / 2, p[1] - sy * w / 2, p[2] - sz * w / 2], [v, 0])
        right = builder.vertex([p[0] + sx * w / 2, p[1] + sy * w / 2, p[2] + sz * w / 2], [v, 1])
        rows.append((left, right))
    for (l0, r0), (l1, r1) in zip(rows, rows[1:]):
        builder.quad(l0, l1, r1, r0, two_sided)


def grass_tuft():
    b = MeshBuilder()
    blades = 11
    for k in range(blades):
        angle = k * 2.399963  # the golden angle spreads the blades evenly round the tuft
        radius = 0.05 + 0.1 * ((k * 0.618) % 1.0)
        height = 0.4 + 0.22 * ((k * 0.382) % 1.0)
        lean = 0.12 + 0.1 * ((k * 0.71) % 1.0)
        ox, oz = radius * math.cos(angle), radius * math.sin(angle)
        dx, dz = math.cos(angle), math.sin(angle)
        points = [[ox + dx * lean * t * t, height * t, oz + dz * lean * t * t] for t in (0, 0.35, 0.7, 1.0)]
        ribbon(b, points, [0.05, 0.04, 0.025, 0.004], lambda i, dx=dx, dz=dz: (-dz, 0, dx))
        # The blade's uv runs up it (v along the length: the picture is dark at the root).
        for i in range(len(b.uv) - 16, len(b.uv)):
            b.uv[i] = [b.uv[i][1], b.uv[i][0]]
    return b.document()


PALM_HEIGHT = 3.4
PALM_LEAN = 0.9  # metres the crown leans over the lane (towards -z)


def palm_axis(t):
    """The trunk's midline at t in [0, 1]: up and curving towards the lane."""
    return [0.15 * math.sin(t * math.pi), PALM_HEIGHT * t, -PALM_LEAN * t * t]


def palm_trunk():
    b = MeshBuilder()
    rings, sides = 8, 8
    rows = []
    for r in range(rings + 1):
        t = r / rings
        cx, cy, cz = palm_axis(t)
        radius = 0.2 - 0.08 * t
        row = []
        for s in range(sides + 1):
            a = 2 * math.pi * s / sides
            row.append(b.vertex([cx + radius * math.cos(a), cy, cz + radius * math.sin(a)], [s / sides, t * 3]))
        rows.append(row)
    for lower, upper in zip(rows, rows[1:]):
        for s in range(sides):
            b.quad(lower[s], upper[s], upper[s + 1], lower[s + 1])
    return b.document()


def palm_fronds():
    b = MeshBuilder()
    crown = palm_axis(1.0)
    leaves = 8
    for k in range(leaves):
        angle = 2 * math.pi * k / leaves + 0.3
        dx, dz = math.cos(angle), math.sin(angle)
        length = 1.5 + 0.3 * (k % 2)
        points = []
        for i in range(6):
            t = i / 5
            # Rising a little from the crown, then drooping.
            points.append([crown[0] + dx * length * t, crown[1] + 0.35 * t - 1.1 * t * t, crown[2] + dz * length * t])
        widths = [0.06, 0.42, 0.5, 0.42, 0.26, 0.02]
        ribbon(b, points, widths, lambda i, dx=dx, dz=dz: (-dz, 0, dx))
    return b.document()


def cone(radius, height, sides=12, base_y=0.0):
    b = MeshBuilder()
    tip = b.vertex([0, base_y + height, 0], [0.5, 1])
    ring = [b.vertex([radius * math.cos(2 * math.pi * s / sides), base_y, radius * math.sin(2 * math.pi * s / sides)],
                     [s / sides, 0]) for s in range(sides + 1)]
    for s in range(sides):
        b.triangles += [ring[s], tip, ring[s + 1]]
    return b.document()


def tapered_tower(bottom, top, height, sides=8):
    b = MeshBuilder()
    rows = []
    for y, r in ((0.0, bottom), (height, top)):
        rows.append([b.vertex([r * math.cos(2 * math.pi * s / sides + math.pi / sides), y,
                               r * math.sin(2 * math.pi * s / sides + math.pi / sides)], [s / sides * 2, y / 2])
                     for s in range(sides + 1)])
    for s in range(sides):
        b.quad(rows[0][s], rows[1][s], rows[1][s + 1], rows[0][s + 1])
    return b.document()


def gull_wings():
    """A gull seen from anywhere: two wings in a shallow M, spanning x, the body along z."""
    b = MeshBuilder()
    span, chord = 0.8, 0.22
    profile = [(-span, 0.2), (-span * 0.45, 0.16), (0, 0), (span * 0.45, 0.16), (span, 0.2)]
    for (x0, y0), (x1, y1) in zip(profile, profile[1:]):
        a = b.vertex([x0, y0, -chord / 2], [0, 0])
        c = b.vertex([x1, y1, -chord / 2], [1, 0])
        d = b.vertex([x1, y1, chord / 2], [1, 1])
        e = b.vertex([x0, y0, chord / 2], [0, 1])
        b.quad(a, e, d, c, two_sided=True)
    return b.document()


def blade(length, width, twist_deg):
    """A fan blade in the x-z plane from the hub outwards along x, pitched about x."""
    b = MeshBuilder()
    t = math.radians(twist_deg)
    rows = []
    for i, (x, w) in enumerate(((0.08, width * 0.5), (length * 0.6, width), (length, width * 0.8))):
        dy, dz = math.sin(t) * w / 2, math.cos(t) * w / 2
        rows.append((b.vertex([x, -dy, -dz], [i / 2, 0]), b.vertex([x, dy, dz], [i / 2, 1])))
    for (a0, b0), (a1, b1) in zip(rows, rows[1:]):
        b.quad(a0, a1, b1, b0, two_sided=True)
    return b.document()


def gear(radius, teeth, thickness, hole):
    """A toothed wheel in the x-z plane, `thickness` along y (its axle), with a square-ish hole."""
    b = MeshBuilder()
    outline = []
    for k in range(teeth):
        base = 2 * math.pi * k / teeth
        step = 2 * math.pi / teeth
        # Root, flank up, tip, flank down: four points per tooth.
        for fraction, r in ((0.0, radius * 0.82), (0.18, radius), (0.5, radius), (0.68, radius * 0.82)):
            a = base + fraction * step
            outline.append((r * math.cos(a), r * math.sin(a)))
    hy = thickness / 2
    n = len(outline)
    inner = [(hole * math.cos(2 * math.pi * i / n), hole * math.sin(2 * math.pi * i / n)) for i in range(n)]
    for y, flip in ((hy, False), (-hy, True)):
        rim = [b.vertex([x, y, z], [x / radius / 2 + 0.5, z / radius / 2 + 0.5]) for x, z in outline]
        core = [b.vertex([x, y, z], [x / radius / 2 + 0.5, z / radius / 2 + 0.5]) for x, z in inner]
        for i in range(n):
            j = (i + 1) % n
            quad = [rim[i], core[i], core[j], rim[j]]
            if flip:
                quad.reverse()
            b.quad(*quad)
    # The toothed edge and the hole's wall.
    for ring, outward in ((outline, True), (inner, False)):
        for i in range(n):
            (x0, z0), (x1, z1) = ring[i], ring[(i + 1) % n]
            q = [b.vertex([x0, hy, z0], [0, 0]), b.vertex([x1, hy, z1], [1, 0]),
                 b.vertex([x1, -hy, z1], [1, 1]), b.vertex([x0, -hy, z0], [0, 1])]
            if not outward:
                q.reverse()
            b.quad(*q)
    return b.document()


MESH_DOCUMENTS = {
    "GrassTuft": grass_tuft(),
    "PalmTrunk": palm_trunk(),
    "PalmFronds": palm_fronds(),
    "BuoyTop": cone(0.34, 0.45),
    "WindmillTower": tapered_tower(1.0, 0.65, 4.6),
    "WindmillCap": cone(0.9, 0.9),
    "GullWings": gull_wings(),
    "FanBlade": blade(0.6, 0.26, 28),
    "Gear": gear(1.0, 14, 0.25, 0.3),
    "SmallGear": gear(0.55, 9, 0.22, 0.15),
}

FAMILY = Family(TEMPLATES, MATERIALS, MESHES, TEXTURES, MATERIAL_FIELDS, MESH_DOCUMENTS, PICTURES)
material, mesh, renderer, shape = FAMILY.material, FAMILY.mesh, FAMILY.renderer, FAMILY.shape


# --- objects -------------------------------------------------------------------------------------


def group(name, children, position=None, rotation=None, components=()):
    obj = {"name": name}
    if position is not None:
        obj["position"] = r4(position)
    if rotation is not None:
        obj["rotation"] = r4(rotation)
    if components:
        obj["components"] = list(components)
    obj["children"] = children
    return obj


def scale_up_down(factor, seconds, pulse=True, only_up=False, only_down=False):
    return {"type": "ScaleUpDown", "fields": {"ScaleFacter": r4(factor), "time": seconds, "_ScalUpDown": pulse,
                                              "ScaleOnlyUp": only_up, "ScaleOnlyDown": only_down}}


def rotation_animation(speed, direction):
    return {"type": "RotationAnimation", "fields": {"rotationSpeed": speed, "direction": direction}}


# Turns a spinner so that its local y (the axis RotationAnimation turns about) points along the view
# axis: what it carries in its local x-z plane then turns in the picture's plane.
FACING_THE_VIEW = (90, 0, 0)


# --- the props -----------------------------------------------------------------------------------

def grass_tuft_prop():
    name = "GrassTuft"
    return name, shape(name, "Grass", mesh_name="GrassTuft")


def palm():
    name = "Palm"
    # The trunk and the fronds share the palm's origin at the ground, so that the foliage shader
    # bends the whole tree by height above the ground, fronds most.
    tree = group("Tree", [shape("Trunk", "PalmBark", mesh_name="PalmTrunk"),
                          shape("Fronds", "PalmFrond", mesh_name="PalmFronds")], position=(0, 0, 1.5))
    return name, group(name, [tree])


def buoy():
    name = "Buoy"
    # ScaleUpDown sets its object's scale to (1, 1, 1) and stretches it from there, so it sits on an
    # unscaled group: the float and its mast stretch up together from the water line.
    float_parts = [shape("Float", "BuoyBody", (0.8, 0.3, 0.8), (0, 0.1, 0), primitive="Cylinder"),
                   shape("Cone", "BuoyBody", position=(0, 0.4, 0), mesh_name="BuoyTop"),
                   shape("Mast", "BuoyMetal", (0.06, 0.3, 0.06), (0, 1.1, 0), primitive="Cylinder"),
                   shape("Cage", "BuoyMetal", (0.3, 0.04, 0.3), (0, 1.4, 0), primitive="Cylinder"),
                   shape("Lamp", "BuoyLamp", (0.2, 0.2, 0.2), (0, 1.5, 0), primitive="Sphere")]
    body = group("Body", float_parts, position=(0, 0, 3.0), components=[scale_up_down((1, 1.12, 1), 1.1)])
    return name, group(name, [body])


def beach_ball_prop():
    name = "BeachBall"
    # Squashes about the point it rests on: the group's origin is the ball's foot.
    ball = group("Ball", [shape("Skin", "BeachBall", (0.6, 0.6, 0.6), (0, 0.3, 0), (20, 30, 0), primitive="Sphere")],
                 position=(0, 0, 2.2), components=[scale_up_down((1.1, 0.88, 1.1), 0.45)])
    return name, group(name, [ball])


def windmill():
    name = "Windmill"
    sails = []
    for i in range(4):
        a = math.radians(i * 90)
        # Each sail hangs out from the hub along its own local z (the hub's x-z plane faces the view).
        sails.append(shape(f"Sail{i}", "Sail", (0.7, 0.03, 2.4), (1.4 * math.sin(a), 0, 1.4 * math.cos(a)),
                           (0, i * 90, 0)))
    hub = group("Hub", [shape("Boss", "Timber", (0.45, 0.25, 0.45), primitive="Cylinder")] + sails,
                position=(0, 4.85, -0.85), rotation=FACING_THE_VIEW, components=[rotation_animation(35, 1)])
    tower = group("Tower", [shape("Walls", "Stone", mesh_name="WindmillTower"),
                            shape("Cap", "Roof", position=(0, 4.6, 0), mesh_name="WindmillCap"),
                            shape("Door", "Timber", (0.6, 1.1, 0.05), (0, 0.55, -0.98)),
                            # Beyond the course's floor the mill would float: it stands on a mound
                            # that reaches well below the anchor.
                            shape("Mound", "Grassland", (7, 5, 4), (0, -2.3, 0.6), primitive="Sphere"),
                            hub], position=(0, 0, 5))
    return name, group(name, [tower])


def vent_fan():
    name = "VentFan"
    blades = [shape(f"Blade{i}", "FanBlade", position=(0, 0, 0), rotation=(0, i * 72, 0), mesh_name="FanBlade")
              for i in range(5)]
    spinner = group("Blades", [shape("Hub", "Post", (0.22, 0.06, 0.22), primitive="Cylinder")] + blades,
                    position=(0, 0, -0.12), rotation=FACING_THE_VIEW, components=[rotation_animation(240, -1)])
    housing = shape("Housing", "FanHousing", (1.4, 1.4, 0.15), (0, 0, 0.05))
    # The duct's dark mouth, a thin disc just in front of the grille and behind the blades.
    duct = shape("Duct", "FanDuct", (1.3, 0.01, 1.3), (0, 0, -0.04), FACING_THE_VIEW, primitive="Cylinder")
    # It whirs for its life, quietly: every sound is heard alike wherever its prop stands.
    whir = {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/FanWhir"}, "loop": True, "playOnAwake": True,
                                              "volume": 0.04}}
    return name, group(name, [group("Unit", [housing, duct, spinner], position=(0, 0, 2.6))], components=[whir])


def beacon():
    name = "Beacon"
    reflector = group("Reflector", [shape("Light", "BeaconLight", (0.2, 0.32, 0.46), (0.08, 0, 0)),
                                    shape("Mirror", "Post", (0.04, 0.38, 0.5), (-0.06, 0, 0))],
                      position=(0, 0.32, 0), components=[rotation_animation(270, 1)])
    unit = group("Unit", [shape("Base", "Post", (0.56, 0.06, 0.56), (0, 0.06, 0), primitive="Cylinder"),
                          reflector,
                          shape("Dome", "BeaconGlass", (0.5, 0.54, 0.5), (0, 0.32, 0), primitive="Sphere")],
                 position=(0, 0, 2.4))
    return name, group(name, [unit])


def blinking_sign():
    name = "BlinkingSign"
    lamp = group("Lamp", [shape("Bulb", "SignLamp", (0.22, 0.22, 0.22), primitive="Sphere")],
                 position=(0, 2.55, -0.08), components=[scale_up_down((1.6, 1.6, 1.6), 0.35)])
    pole = group("Pole", [shape("Shaft", "Post", (0.1, 2.2, 0.1), (0, 1.1, 0), primitive="Cube"),
                          shape("Board", "SignFace", (1.3, 0.6, 0.05), (0, 2.0, -0.08)),
                          lamp], position=(0, 0, 2.5))
    return name, group(name, [pole])


def arrow_sign():
    name = "ArrowSign"
    board = group("Board", [shape("Face", "SignFace", (1.2, 0.55, 0.05), (0, 0, 0)),
                            shape("Frame", "Post", (1.3, 0.65, 0.03), (0, 0, 0.04))],
                  position=(0, 1.2, 0), components=[scale_up_down((1.15, 1.15, 1), 0.6, pulse=False, only_up=True)])
    post = shape("Post", "Post", (0.08, 1.0, 0.08), (0, 0.5, 0.06))
    return name, group(name, [group("Stand", [post, board], position=(0, 0, 2.2))])


def gulls():
    name = "Gulls"
    birds = []
    for i, (radius, height, heading) in enumerate(((2.5, 0.0, 0), (2.1, 0.4, 120), (2.8, -0.3, 240))):
        a = math.radians(heading)
        # Each gull flies round the circle: its body (local z) along the circle's tangent.
        birds.append(group(f"Gull{i}", [shape("Wings", "Gull", mesh_name="GullWings"),
                                        shape("Body", "Gull", (0.14, 0.14, 0.5), (0, 0.02, 0), primitive="Sphere"),
                                        shape("Tips", "GullTip", (0.16, 0.03, 0.14), (0.74, 0.2, 0)),
                                        shape("TipsLeft", "GullTip", (0.16, 0.03, 0.14), (-0.74, 0.2, 0))],
                           position=(radius * math.cos(a), height, radius * math.sin(a)),
                           rotation=(0, -heading, 0)))
    circle = group("Circle", birds, components=[rotation_animation(40, 1)])
    return name, group(name, [group("Flight", [circle], position=(0, 0, 4))])


def cloud():
    name = "Cloud"
    puffs = [shape(f"Puff{i}", "Cloud", (2 * s, 1.4 * s, 1.2 * s), (2 * x, 2 * y, 0), primitive="Sphere")
             for i, (x, y, s) in enumerate(((0, 0, 3.2), (-2.0, -0.4, 2.4), (2.1, -0.3, 2.6), (0.9, 0.8, 2.2),
                                            (-1.0, 0.6, 2.0)))]
    return name, group(name, [group("Puffs", puffs, position=(0, 0, 20),
                                    components=[scale_up_down((1.06, 1.08, 1), 3.0)])])


def gears():
    name = "Gears"
    # Two wheels in mesh: the small one turns the other way, faster by the ratio of their teeth.
    big = group("BigGear", [shape("Wheel", "GearIron", mesh_name="Gear"),
                            shape("Axle", "GearSteel", (0.3, 0.2, 0.3), primitive="Cylinder")],
                rotation=FACING_THE_VIEW, components=[rotation_animation(20, 1)])
    small = group("SmallGear", [shape("Wheel", "GearSteel", mesh_name="SmallGear"),
                                shape("Axle", "GearIron", (0.16, 0.18, 0.16), primitive="Cylinder")],
                  position=(1.41, 0.33, 0), rotation=FACING_THE_VIEW, components=[rotation_animation(31, -1)])
    # The machine hall's hum, wavering (FactorySounds starts the loop and sweeps its pitch).
    hum = [{"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/FactoryHum"}, "loop": True, "volume": 0.06}},
           {"type": "FactorySounds", "fields": {"AS": ref(name, "AudioSource")}}]
    return name, group(name, [group("Wall", [big, small], position=(0, 0, 2.6))], components=hum)


def chimney():
    name = "Chimney"
    puffs = [shape(f"Puff{i}", "Smoke", (0.9 + 0.35 * i,) * 3, (0.25 * i, 0.7 * i, 0), primitive="Sphere")
             for i in range(4)]
    smoke = group("Smoke", puffs, position=(0, 4.9, 0), components=[scale_up_down((1.15, 1.25, 1.1), 1.6)])
    stack = group("Stack", [shape("Shaft", "Brick", (1.2, 2.2, 1.2), (0, 2.2, 0), primitive="Cylinder"),
                            shape("Lip", "Post", (1.4, 0.1, 1.4), (0, 4.45, 0), primitive="Cylinder"),
                            shape("Mound", "Stone", (4, 3, 3), (0, -1.2, 0), primitive="Sphere"),
                            smoke], position=(0, 0, 5))
    return name, group(name, [stack])


def pigeons():
    _, root = gulls()
    text = json.dumps(root).replace(f'"{material("Gull")}"', f'"{material("Pigeon")}"').replace('"Gulls"', '"Pigeons"')
    return "Pigeons", json.loads(text)


def preview_camera():
    name = "PreviewCamera"
    root = {"name": name,
            "components": [{"type": "Camera", "fields": {"fieldOfView": 50}},
                           {"type": "Flythrough", "fields": {
                               "mycamera": ref(name, "Camera"), "sun": ref(f"{name}/Sun"),
                               "sunX": 50, "sunY": -30, "sunZ": 0, "defaultFov": 50,
                               "baseSpeed": 0.07, "runSpeed": 0.3, "dashSpeed": 2}}],
            "children": [{"name": "Sun", "rotation": [50, -30, 0],
                          "components": [{"type": "Light", "fields": {"intensity": 1.0}}]}]}
    return name, root


def props():
    return [grass_tuft_prop(), palm(), buoy(), beach_ball_prop(), windmill(), vent_fan(), beacon(),
            blinking_sign(), arrow_sign(), gulls(), pigeons(), cloud(), gears(), chimney(), preview_camera()]


if __name__ == "__main__":
    FAMILY.main(props, __doc__)
