#!/usr/bin/env python3
"""Builds the force pads and moving platforms: their templates, materials, meshes and pictures.

    tools/content/platforms.py assets/resources

writes Templates/Pieces/Platforms/, Materials/Pieces/Platforms/ and Meshes/Pieces/Platforms/ under
the given resources folder and textures/pieces/platforms/ beside it. A course places a piece as
{"kind": "piece", "template": "Templates/Pieces/Platforms/<Name>", "at": [x, y], "rotation": deg,
 "fields": {"<Component>": {...}}, "overrides": [...]}; "fields" reach the components on the
piece's root, "overrides" (with a "path") the ones inside it. Sizes: the barrel is 1 m across and
weighs 100 kg, the rider 40 kg more; pieces are 3 m deep (z), the course 4 m.

JumpPad      at: the ground under the pad's middle. A 1.8 m plate in a low steel housing with a
             ramp on each side; a post behind it guides the plate, which can rise 0.4 m. Root:
             JumpPad {force 1800 (N*s: a resting player leaves at about 6 m/s, 2 m up), time 2
             (s of rest between the plate settling and the kick)}; JumpPadSound is the root's
             AudioSource, Pad is "Plate" (150 kg). Works turned up to about 40 degrees (gravity
             brings the plate back). Keep force at or below 2500 with this plate: an empty pad
             kicked much harder throws its plate out through the post.
BouncePad    at: the ground under the pad's middle. A 2 m rubber pad, 0.3 m high, that kicks
             itself up when the barrel touches it and is put back 0.1 s later. Root: BouncePad
             {force 1300 (N*s: the player leaves at about 7 m/s)}, As its AudioSource; the root is
             the pad's body (40 kg, moving up and down only). Turned, it throws along its tilt.
WindArea     at: the ground under the fan. A 3 m wide, 6 m high up-draught. Root: WindArea
             {strength 1200 (N level with the centre; the barrel alone weighs 981 N), direction
             [0, 1, 0] (world axes, not turned with the piece: give a turned fan its own),
             Center = "Center", the middle of the column}. Fall-off: strength / (|dx| + 1) with
             dx the barrel's distance from Center along the course.
Treadmill    at: the ground at the belt's middle; the belt's top is 4 cm above it. A 6 m belt.
             Root: Treadmill {ForceVector [-300, 0, 0] (N on each touching body, world axes: it
             pushes back), scrollSpeedX 0.8 (texture widths, 1 m each, per second; positive
             moves the belt's pattern towards -x)}. TreadmillForward is the same belt pushing
             forward ([300, 0, 0], -0.8) with a material of its own: every belt of one material
             scrolls at the speed of the last one to set it, so keep one speed per material.
Elevator     at: the ground where the deck rests; the 3 m deck's top is 4 cm above it. Root:
             Elevator {DistanceUp 4 (m), TimeUp 3 (s each way, then 0.5 s at each stop)}; Pad is
             "Platform" (kinematic), As the root's AudioSource (the motor). Rises along the
             piece's own up axis. The guide posts are drawn for DistanceUp 4.
FlyingPlatform  at: the deck's top at waypoint 0. A 3 m deck that waits until something first
             touches it, then travels its waypoints to and fro for ever. The component sits on
             "Platform", so set it through an override with "path": "Platform":
             FlyingPlatform {VerticalVelocity 2, HorizontalVelocity 2.5 (m/s, up to 5),
             WaitToGoDown 1 (s before every leg)}. Waypoints are the template's own, under
             "Waypoints": FlyingPlatform goes up 4 m then 6 m forward (P0, P1, P2);
             FlyingPlatformLift goes 5 m up (P0, P1); FlyingPlatformFerry 8 m forward (P0, P1).
             Each leg changes height or x, not both; do not turn these pieces.
DropGround   at: the top of the slab's middle. A 3 m stone slab, 0.4 m thick, that falls 0.2 s
             after anything touches it. Place it in a 3 m gap of the floor: its collider stops
             3 cm short of its look at each side so that the floors beside it do not touch it
             (anything touching it, a floor too, sets it off). No designer fields.
MoveUp       at: the top of the block's middle. A 3 m stone block that starts climbing 2 s after
             the level appears, at 1 m/s, for good (kinematic: it lifts what stands on it). No
             designer fields.

Sounds: the pads thump (Sounds/PadThump) at each kick; the lift's motor (Sounds/MotorHum) runs
while it travels; belts, fans and the flying decks' propellers hum for the life of the piece
(Sounds/MotorHum, looping, pitched 0.7, 1.7 and 2.2); the drop slab knocks as it lands
(OnHitSound with Sounds/WoodImpact: any contact, at most one knock per contact, as loud as
speed x impulse / DivideSoundBy 1500, silent in the first second after a spawn).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pieces import Family, box_collider, box_mesh, mix, noise_table, r4, ref, value_noise  # noqa: E402

TEMPLATES = "Templates/Pieces/Platforms"
MATERIALS = "Materials/Pieces/Platforms"
MESHES = "Meshes/Pieces/Platforms"
TEXTURES = "textures/pieces/platforms"  # relative to the assets root
DEPTH = 3.0  # of every piece along z

# Rigidbody constraint flags (engine::RigidbodyConstraints)
FREEZE_X, FREEZE_Y, FREEZE_Z = 2, 4, 8
FREEZE_ROTATION = 16 | 32 | 64
FREEZE_ALL = FREEZE_X | FREEZE_Y | FREEZE_Z | FREEZE_ROTATION


# --- pictures ------------------------------------------------------------------------------------

def hazard_stripes(u, v):
    stripe = ((u + v) * 4) % 1.0 < 0.5
    return (0.95, 0.72, 0.1, 1) if stripe else (0.12, 0.12, 0.13, 1)


RUBBER_NOISE = noise_table(11)


def rubber(u, v):
    base = mix((0.1, 0.55, 0.25), (0.16, 0.68, 0.32), value_noise(RUBBER_NOISE, u, v))
    # Studs in a square grid, darker rings round lighter tops.
    du, dv = (u * 4) % 1.0 - 0.5, (v * 4) % 1.0 - 0.5
    d = math.hypot(du, dv)
    if d < 0.22:
        base = mix(base, (0.3, 0.85, 0.45), 0.6)
    elif d < 0.28:
        base = mix(base, (0.03, 0.25, 0.1), 0.7)
    return base + (1,)


BELT_NOISE = noise_table(12)


def belt(u, v):
    # Cleats across the belt (constant u), four per texture width, so the belt is seen to run.
    phase = (u * 4) % 1.0
    shade = 0.16 + 0.05 * value_noise(BELT_NOISE, u, v)
    if phase < 0.18:
        shade += 0.16
    elif phase < 0.24:
        shade -= 0.06
    return (shade, shade, shade * 1.05, 1)


def diamond_plate(u, v):
    x, y = (u * 6) % 1.0, (v * 6) % 1.0
    # Raised diamonds in two directions, alternating.
    if (int(u * 6) + int(v * 6)) % 2:
        x = 1 - x
    ridge = abs((x - 0.5) + (y - 0.5)) < 0.09 and abs((x - 0.5) - (y - 0.5)) < 0.5
    base = 0.5 + 0.04 * math.sin(u * 40)
    shade = base + (0.18 if ridge else 0)
    return (shade, shade * 1.01, shade * 1.04, 1)


PLANK_NOISE = noise_table(13)


def planks(u, v):
    # Boards running along u, five per texture height, each its own tone, with grain.
    board = int(v * 5)
    within = (v * 5) % 1.0
    tone = (0.55, 0.36, 0.18) if board % 2 else (0.6, 0.4, 0.2)
    grain = value_noise(PLANK_NOISE, u * 0.5, v * 4 + board * 0.3)
    shade = mix(tone, (0.42, 0.26, 0.12), grain * 0.6)
    if within < 0.06 or within > 0.95:
        shade = (0.2, 0.12, 0.06)
    # Nails near the board ends.
    for nail_u in (0.06, 0.94):
        if math.hypot((u - nail_u) * 5, within - 0.5) < 0.07:
            shade = (0.3, 0.3, 0.32)
    return shade + (1,)


STONE_NOISE = noise_table(14)
CRACKS = [(0.1, 0.2, 0.5, 0.55), (0.5, 0.55, 0.9, 0.35), (0.5, 0.55, 0.62, 0.95), (0.3, 0.0, 0.36, 0.38)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def cracked_stone(u, v):
    n = value_noise(STONE_NOISE, u, v) * 0.7 + value_noise(STONE_NOISE, u * 3, v * 3) * 0.3
    shade = mix((0.48, 0.45, 0.42), (0.66, 0.62, 0.56), n)
    if min(segment_distance(u, v, *c) for c in CRACKS) < 0.012:
        shade = (0.16, 0.14, 0.13)
    return shade + (1,)


BLOCK_NOISE = noise_table(15)


def stone_blocks(u, v):
    row = int(v * 2)
    x = (u * 2 + (0.5 if row % 2 else 0)) % 1.0
    y = (v * 2) % 1.0
    n = value_noise(BLOCK_NOISE, u * 2, v * 2)
    shade = mix((0.42, 0.44, 0.47), (0.58, 0.6, 0.62), n)
    if x < 0.04 or y < 0.06:
        shade = (0.25, 0.25, 0.27)
    return shade + (1,)


WIND_NOISE = noise_table(16)


def wind(u, v):
    # Streaks running up (along v), thin and uneven.
    streak = (math.sin(u * math.pi * 2 * 7) * 0.5 + 0.5) ** 8
    gust = value_noise(WIND_NOISE, u * 2, v)
    alpha = 0.25 + 0.75 * streak * gust
    return (1, 1, 1, alpha)


PICTURES = {  # file name: (size, shade)
    "hazard_stripes.png": (64, hazard_stripes),
    "rubber.png": (64, rubber),
    "belt.png": (64, belt),
    "diamond_plate.png": (96, diamond_plate),
    "planks.png": (128, planks),
    "cracked_stone.png": (128, cracked_stone),
    "stone_blocks.png": (128, stone_blocks),
    "wind.png": (64, wind),
}


# --- materials -----------------------------------------------------------------------------------

def texture(name):
    return f"{TEXTURES}/{name}"


MATERIAL_FIELDS = {
    "Steel": {"color": [0.35, 0.37, 0.4, 1]},
    "PadPlate": {"color": [1, 1, 1, 1], "mainTexture": texture("hazard_stripes.png")},
    "PadPost": {"color": [0.92, 0.72, 0.12, 1]},
    "Rubber": {"color": [1, 1, 1, 1], "mainTexture": texture("rubber.png")},
    "BounceBase": {"color": [0.2, 0.22, 0.25, 1]},
    "FanMetal": {"color": [0.25, 0.27, 0.3, 1]},
    "FanBlade": {"color": [0.75, 0.78, 0.8, 1]},
    "Wind": {"shader": "Transparent", "color": [0.72, 0.88, 1, 0.35], "mainTexture": texture("wind.png")},
    "BeltBack": {"color": [1, 1, 1, 1], "mainTexture": texture("belt.png")},
    "BeltForward": {"color": [1, 1, 1, 1], "mainTexture": texture("belt.png")},
    "Roller": {"color": [0.55, 0.57, 0.6, 1]},
    "Frame": {"color": [0.92, 0.72, 0.12, 1]},
    "TreadPlate": {"color": [1, 1, 1, 1], "mainTexture": texture("diamond_plate.png")},
    "Planks": {"color": [1, 1, 1, 1], "mainTexture": texture("planks.png")},
    "Propeller": {"color": [0.3, 0.3, 0.32, 1]},
    "CrackedStone": {"color": [1, 1, 1, 1], "mainTexture": texture("cracked_stone.png")},
    "RiserStone": {"color": [1, 1, 1, 1], "mainTexture": texture("stone_blocks.png")},
}


# --- meshes --------------------------------------------------------------------------------------

RAMP_LENGTH = 1.05
RAMP_HEIGHT = 0.35


def ramp_points():
    """A wedge rising from the ground at x = RAMP_LENGTH to RAMP_HEIGHT at x = 0, DEPTH deep."""
    hz = DEPTH / 2
    profile = [(0, 0), (0, RAMP_HEIGHT), (RAMP_LENGTH, 0)]
    return [[x, y, z] for z in (-hz, hz) for x, y in profile]


def ramp_mesh():
    p = ramp_points()  # 0..2 front (z -), 3..5 back (z +): foot-in, top-in, toe
    # Faces with outward winding: front, back, slope, inner wall, bottom.
    quads = [(1, 4, 5, 2), (0, 3, 4, 1), (0, 2, 5, 3)]
    vertices, uv, triangles = [], [], []

    def add(indices):
        first = len(vertices)
        for i in indices:
            vertices.append(r4(p[i]))
            uv.append(r4([p[i][0] + p[i][2], p[i][1] + p[i][2]]))
        for k in range(1, len(indices) - 1):
            triangles.extend([first, first + k, first + k + 1])

    add((0, 1, 2))
    add((3, 5, 4))
    for quad in quads:
        add(quad)
    return {"type": "Mesh", "fields": {"vertices": vertices, "uv": uv, "triangles": triangles}}


def ramp_collider():
    p = ramp_points()
    triangles = [0, 1, 2, 3, 5, 4, 1, 4, 5, 1, 5, 2, 0, 3, 4, 0, 4, 1, 0, 2, 5, 0, 5, 3]
    return {"type": "MeshCollider", "fields": {"vertices": [r4(v) for v in p], "triangles": triangles,
                                                "convex": True}}


PAD_PLATE = (1.8, 0.15, 2.6)
BELT_SIZE = (6.0, 0.34, DEPTH)
BELT_CENTER = (0, -0.13, 0)  # the top 4 cm above the anchor
DECK = (3.0, 0.3, DEPTH)
DECK_CENTER = (0, -0.11, 0)
FLYING_DECK = (3.0, 0.4, DEPTH)
DROP_LOOK = (3.0, 0.4, DEPTH)
DROP_COLLIDER = (2.94, 0.4, DEPTH)
RISER = (3.0, 0.5, DEPTH)

MESH_DOCUMENTS = {
    "PadPlate": box_mesh(PAD_PLATE, tile=0.5),
    "Belt": box_mesh(BELT_SIZE, BELT_CENTER, tile=1.0),
    "Deck": box_mesh(DECK, DECK_CENTER, tile=1.0),
    "FlyingDeck": box_mesh(FLYING_DECK, (0, -0.2, 0), tile=1.5),
    "DropSlab": box_mesh(DROP_LOOK, (0, -0.2, 0), tile=1.5),
    "RiserBlock": box_mesh(RISER, (0, -0.25, 0), tile=1.5),
    "Ramp": ramp_mesh(),
}

FAMILY = Family(TEMPLATES, MATERIALS, MESHES, TEXTURES, MATERIAL_FIELDS, MESH_DOCUMENTS, PICTURES)
material, mesh, renderer, shape = FAMILY.material, FAMILY.mesh, FAMILY.renderer, FAMILY.shape


# --- objects -------------------------------------------------------------------------------------


def solid(name, size, center, mat=None, position=None):
    """A static box that shows as itself (or not at all without a material)."""
    obj = {"name": name, "position": r4(position or center),
           "components": [{"type": "BoxCollider", "fields": {"size": r4(size)}}]}
    if mat is not None:
        obj["components"] += [{"type": "MeshFilter", "fields": {"primitive": "Cube"}}, renderer(mat)]
        obj["scale"] = r4(size)
        obj["components"][0]["fields"]["size"] = [1, 1, 1]
    return obj


def body(mass=1.0, constraints=0, kinematic=False, gravity=True, **more):
    fields = {"mass": mass}
    if constraints:
        fields["constraints"] = constraints
    if kinematic:
        fields["isKinematic"] = True
    if not gravity:
        fields["useGravity"] = False
    fields.update(more)
    return {"type": "Rigidbody", "fields": fields}


def sound(clip, volume=1.0, pitch=1.0, loop=False, play_on_awake=False):
    fields = {"clip": {"$asset": clip}, "volume": volume}
    if pitch != 1.0:
        fields["pitch"] = pitch
    if loop:
        fields["loop"] = True
    if play_on_awake:
        fields["playOnAwake"] = True
    return {"type": "AudioSource", "fields": fields}


def hum(pitch, volume):
    """A motor's hum that runs for the life of the piece (belts, fans, propellers)."""
    return sound("Sounds/MotorHum", volume=volume, pitch=pitch, loop=True, play_on_awake=True)


# --- the pieces ----------------------------------------------------------------------------------

def jump_pad():
    name = "JumpPad"
    base_top = 0.2
    plate_y = base_top + PAD_PLATE[1] / 2
    travel = 0.4
    slot = 0.4  # the post's slot, x
    tab = (0.36, PAD_PLATE[1], 0.5)
    post_z, post_depth = 1.45, 0.2
    post_top = base_top + PAD_PLATE[1] + travel + 0.5  # the bridge over the slot is 0.5 thick
    bridge_bottom = base_top + PAD_PLATE[1] + travel
    post_half = 0.5
    block_width = post_half - slot / 2
    hz = DEPTH / 2
    plate = {"name": "Plate", "position": [0, round(plate_y, 4), 0],
             "components": [body(150, FREEZE_ROTATION | FREEZE_Z), box_collider(PAD_PLATE),
                            {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("PadPlate")}}},
                            renderer("PadPlate")],
             # The tab runs in the post's slot: it keeps the plate square to the housing when the pad
             # is turned, and the slot's top stops it.
             "children": [{"name": "Tab", "position": [0, 0, post_z + 0.05],
                           "components": [box_collider(tab)],
                           "children": [shape("Look", "Steel", tab)]}]}
    housing = [
        solid("Base", (1.9, base_top, DEPTH), (0, base_top / 2, 0), "Steel"),
        solid("PostLeft", (block_width, post_top - base_top, post_depth),
              (-(slot / 2 + block_width / 2), (post_top + base_top) / 2, post_z), "PadPost"),
        solid("PostRight", (block_width, post_top - base_top, post_depth),
              (slot / 2 + block_width / 2, (post_top + base_top) / 2, post_z), "PadPost"),
        solid("PostBridge", (slot, post_top - bridge_bottom, post_depth),
              (0, (post_top + bridge_bottom) / 2, post_z), "PadPost"),
    ]
    ramps = []
    for side, sign in (("RampRight", 1), ("RampLeft", -1)):
        ramp = {"name": side, "position": [round(sign * 0.95, 4), 0, 0],
                "components": [ramp_collider(), {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("Ramp")}}},
                               renderer("Steel")]}
        if sign < 0:
            ramp["rotation"] = [0, 180, 0]
        ramps.append(ramp)
    root = {"name": name,
            "components": [sound("Sounds/PadThump", volume=0.8),
                           {"type": "JumpPad", "fields": {"Pad": ref(f"{name}/Plate"), "force": 1800, "time": 2,
                                                          "JumpPadSound": ref(name, "AudioSource")}}],
            "children": housing + ramps + [plate]}
    assert plate_y - PAD_PLATE[1] / 2 >= base_top and hz > post_z
    return name, root


def bounce_pad():
    name = "BouncePad"
    height = 0.3
    size = (2.0, height, 2.6)
    root = {"name": name,
            "components": [body(40, FREEZE_ROTATION | FREEZE_X | FREEZE_Z), box_collider(size, (0, height / 2, 0)),
                           sound("Sounds/PadThump", volume=0.9, pitch=1.5),
                           {"type": "BouncePad", "fields": {"force": 1300, "As": ref(name, "AudioSource")}}],
            "children": [shape("Base", "BounceBase", (2.0, 0.12, 2.6), (0, 0.06, 0)),
                         shape("Cushion", "Rubber", (1.9, 0.18, 2.5), (0, 0.21, 0))]}
    return name, root


def wind_area():
    name = "WindArea"
    width, height = 3.0, 6.0
    blades = [shape(f"Blade{i}", "FanBlade", (0.3, 0.04, 1.1), (0, 0.22, 0), (0, i * 60, 0)) for i in range(3)]
    root = {"name": name,
            "components": [box_collider((width, height, DEPTH), (0, height / 2, 0), trigger=True), hum(1.7, 0.08),
                           {"type": "WindArea", "fields": {"strength": 1200, "direction": [0, 1, 0],
                                                           "Center": ref(f"{name}/Center")}}],
            "children": [{"name": "Center", "position": [0, height / 2, 0]},
                         shape("Fan", "FanMetal", (2.6, 0.1, 2.6), (0, 0.1, 0), primitive="Cylinder"),
                         shape("Hub", "FanBlade", (0.4, 0.06, 0.4), (0, 0.24, 0), primitive="Cylinder")] + blades +
                        [shape("Column", "Wind", (width, height, DEPTH), (0, height / 2, 0))]}
    return name, root


def treadmill(name, force, scroll, belt_material):
    length = BELT_SIZE[0]
    top = BELT_CENTER[1] + BELT_SIZE[1] / 2
    rollers = [shape(f"Roller{side}", "Roller", (BELT_SIZE[1], DEPTH / 2 + 0.05, BELT_SIZE[1]),
                     (sign * length / 2, BELT_CENTER[1], 0), (90, 0, 0), primitive="Cylinder")
               for side, sign in (("Back", -1), ("Front", 1))]
    rails = [shape(f"Rail{side}", "Frame", (length, 0.2, 0.08), (0, top - 0.12, sign * (DEPTH / 2 + 0.04)))
             for side, sign in (("Near", -1), ("Far", 1))]
    root = {"name": name,
            "components": [box_collider(BELT_SIZE, BELT_CENTER),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("Belt")}}},
                           renderer(belt_material), hum(0.7, 0.08),
                           {"type": "Treadmill", "fields": {"ForceVector": [force, 0, 0], "scrollSpeedX": scroll}}],
            "children": rollers + rails}
    return name, root


def elevator():
    name = "Elevator"
    distance = 4.0
    post_height = distance + 0.6
    posts = [shape(f"Post{side}", "Frame", (0.2, post_height, 0.2),
                   (sign * (DECK[0] / 2 + 0.15), post_height / 2, DEPTH / 2 - 0.1))
             for side, sign in (("Left", -1), ("Right", 1))]
    deck = {"name": "Platform",
            "components": [body(200, kinematic=True), box_collider(DECK, DECK_CENTER),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("Deck")}}},
                           renderer("TreadPlate")]}
    root = {"name": name,
            "components": [sound("Sounds/MotorHum", volume=0.15, loop=True),
                           {"type": "Elevator", "fields": {"Pad": ref(f"{name}/Platform"), "DistanceUp": distance,
                                                           "TimeUp": 3, "As": ref(name, "AudioSource")}}],
            "children": posts + [shape("Beam", "Frame", (DECK[0] + 0.5, 0.2, 0.2), (0, post_height, DEPTH / 2 - 0.1)),
                                 deck]}
    return name, root


def flying_platform(name, waypoints):
    propellers = [shape(f"Propeller{i}", "Propeller", (0.7, 0.05, 0.7), (x, -0.45, z), primitive="Cylinder")
                  for i, (x, z) in enumerate([(-1.1, -1.1), (1.1, -1.1), (-1.1, 1.1), (1.1, 1.1)])]
    deck = {"name": "Platform",
            "components": [body(400, FREEZE_ALL, gravity=False, angularDrag=1),
                           box_collider(FLYING_DECK, (0, -0.2, 0)),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("FlyingDeck")}}},
                           renderer("Planks"), hum(2.2, 0.07),
                           {"type": "FlyingPlatform", "fields": {
                               "positions": [ref(f"{name}/Waypoints/P{i}") for i in range(len(waypoints))],
                               "VerticalVelocity": 2, "HorizontalVelocity": 2.5, "WaitToGoDown": 1}}],
            "children": propellers}
    points = {"name": "Waypoints",
              "children": [{"name": f"P{i}", "position": r4(p)} for i, p in enumerate(waypoints)]}
    return name, {"name": name, "children": [deck, points]}


def drop_ground():
    name = "DropGround"
    root = {"name": name,
            "components": [body(80, FREEZE_ALL), box_collider(DROP_COLLIDER, (0, -0.2, 0)),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("DropSlab")}}},
                           renderer("CrackedStone"), {"type": "DropGround"},
                           # The slab's thud when it lands below (and each knock on the way).
                           sound("Sounds/WoodImpact", pitch=0.55),
                           {"type": "OnHitSound", "fields": {
                               "audioSource": ref(name, "AudioSource"), "audioClip": {"$asset": "Sounds/WoodImpact"},
                               "TriggerOnlyOnBarrelHit": False, "destroyOnFirstRun": False,
                               "DivideSoundBy": 1500}}]}
    return name, root


def move_up():
    name = "MoveUp"
    root = {"name": name,
            "components": [body(200, kinematic=True), box_collider(RISER, (0, -0.25, 0)),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("RiserBlock")}}},
                           renderer("RiserStone"), {"type": "MoveUp"}]}
    return name, root


def pieces():
    return [jump_pad(), bounce_pad(), wind_area(),
            treadmill("Treadmill", -300, 0.8, "BeltBack"), treadmill("TreadmillForward", 300, -0.8, "BeltForward"),
            elevator(),
            flying_platform("FlyingPlatform", [(0, 0, 0), (0, 4, 0), (6, 4, 0)]),
            flying_platform("FlyingPlatformLift", [(0, 0, 0), (0, 5, 0)]),
            flying_platform("FlyingPlatformFerry", [(0, 0, 0), (8, 0, 0)]),
            drop_ground(), move_up()]


if __name__ == "__main__":
    FAMILY.main(pieces, __doc__)
