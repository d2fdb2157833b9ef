#!/usr/bin/env python3
"""Builds the water and sea pieces: their templates, materials, meshes and pictures.

    tools/content/water.py assets/resources

writes Templates/Pieces/Water/, Materials/Pieces/Water/ and Meshes/Pieces/Water/ under the given
resources folder and textures/pieces/water/ beside it. A course places a piece as
{"kind": "piece", "template": "Templates/Pieces/Water/<Name>", "at": [x, y], "rotation": deg,
 "fields": {"<Component>": {...}}, "overrides": [...]}; "fields" reach the components on the
piece's root, "overrides" (with a "path") the ones inside it. Sizes: the barrel is 1 m across, the
course 4 m deep (z). None of these pieces is meant to be turned.

Sea          at: the middle of the sea's surface at rest. A 40 m strip of live sea, 6 m deep (z),
             with 3 m of water below it. The component sits on "Water" (override "path": "Water"):
             SeaMovement {Dimension 32 (cells per side; the grid is squeezed to 40 x 6 m, so the
             cells are 1.25 m along x; keep it at or below 64), UVScale 4 (cells per texture
             repeat), Octaves: a drifting swell [speed [1.5, 0.4] cells/s, scale [6, 1.5] noise
             cells across the sea, height 1.2 (about +-0.4 m)] and a pulsing chop [speed [2, 0],
             phase rad/s = its length, scale [14, 3], height 0.08, alternate]}. Anything entering
             its water splashes (Sounds/Splash); the rider's bones or the barrel lose the run. For
             a calmer sea halve the swell's height; above a height of 2 the troughs show the
             water's dark front. A wider sea: scale "Water" along x and raise Dimension with it.
Canal        at: the street's level at the canal's middle. A 10 m gap between two stone quays with
             water 0.8 to 1.6 m below the street. The component sits on "Water" (override "path":
             "Water"): MyWaterScript {Top [0, -0.8, 0] and Bottom [0, -1.6, 0] (the water's top
             face, relative to the anchor: TideRelativeToParent true; set it false to give world
             positions instead), _Time 0.5 (1/s: the share of the remaining way covered per second;
             0.5 gives a tide of about 8 s each way), IsGoingDown true, scrollSpeedX 0.02,
             scrollSpeedY 0.01 (texture widths, 2 m each, per second), Animations "Splash",
             WaterSplashClip Sounds/Splash}. The barrel falling in loses the run; other bodies
             sink and are removed 1 s after touching the water; objects tagged "NoSound" splash
             silently. The splash is shown at world height 52.5.
Tank         at: the factory floor's level at the tank's middle. A 6 m steel tank sunk in the
             floor, its murky water 0.6 to 1.4 m below the rim. As Canal (override "path":
             "Water"), with Top [0, -0.6, 0], Bottom [0, -1.4, 0], _Time 0.8 (about 5 s each way),
             scrollSpeedX 0.05, scrollSpeedY 0.
Fish         at: the fish's starting point, under the water. A 0.7 m fish that leaps out. The
             component sits on "Fish" (override "path": "Fish"): FishMovement {axis [0.35, 0.94,
             0] (world; the leap's direction), Force 12 (N*s per unit of axis: the 2 kg fish leaves
             at 6 m/s and rises about 1.6 m), ResetTime 3 (s between leaps; keep it above the
             flight of about 1.2 s), Turret "Turret" (the fish faces directly away from it; the
             template's sits 2 m back along -axis, so the fish leaves head first)}. It touches
             nothing: its collider is a trigger. Place it below a sea's surface.
SandDust     at: the top of the sand's middle. A 6 m bank of sand, 0.4 m thick, that throws dust
             up under the barrel while it spins faster than 5 rad/s. Root: DustOnSand
             {BarrelAngularSpeed: the Variables/BarrelAngularSpeed variable}; the dust is "Dust".
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
from pieces import Family, box_collider, box_mesh, mix, noise_table, r4, ref, value_noise  # noqa: E402

TEMPLATES = "Templates/Pieces/Water"
MATERIALS = "Materials/Pieces/Water"
MESHES = "Meshes/Pieces/Water"
TEXTURES = "textures/pieces/water"  # relative to the assets root
COURSE_DEPTH = 4.0

FREEZE_Z = 8


# --- pictures ------------------------------------------------------------------------------------

SEA_NOISE = noise_table(41)


def sea(u, v):
    # Deep blue with lighter crests and a few foam flecks.
    n = value_noise(SEA_NOISE, u, v) * 0.6 + value_noise(SEA_NOISE, u * 4, v * 4) * 0.4
    colour = mix((0.05, 0.25, 0.45), (0.2, 0.55, 0.75), n)
    if n > 0.78:
        colour = mix(colour, (0.92, 0.97, 1.0), (n - 0.78) * 4)
    return colour + (0.92,)


CANAL_NOISE = noise_table(42)


def canal(u, v):
    # Grey-green water with ripples: thin bright lines where the noise crosses its contours.
    n = value_noise(CANAL_NOISE, u, v) * 0.7 + value_noise(CANAL_NOISE, u * 3, v * 3) * 0.3
    colour = mix((0.12, 0.3, 0.32), (0.22, 0.42, 0.42), n)
    if abs((n * 8) % 1.0 - 0.5) < 0.05:
        colour = mix(colour, (0.7, 0.85, 0.85), 0.5)
    return colour + (0.85,)


TANK_NOISE = noise_table(43)


def murky(u, v):
    # Oily factory water: dark olive with swirls of sheen.
    n = value_noise(TANK_NOISE, u, v)
    swirl = math.sin((u + n) * math.pi * 6) * 0.5 + 0.5
    colour = mix((0.16, 0.2, 0.1), (0.3, 0.34, 0.16), n)
    colour = mix(colour, (0.45, 0.35, 0.55), swirl ** 6 * 0.4)
    return colour + (0.9,)


SAND_NOISE = noise_table(44)


def sand(u, v):
    grain = random.Random(int(u * 997) * 1009 + int(v * 991)).random()
    n = value_noise(SAND_NOISE, u * 2, v * 2)
    # Wind ripples across the bank.
    ripple = math.sin((u * 10 + n * 2) * math.pi * 2) * 0.5 + 0.5
    colour = mix((0.78, 0.66, 0.44), (0.9, 0.8, 0.58), n * 0.6 + ripple * 0.4)
    return mix(colour, (0.6, 0.5, 0.32), grain * 0.25) + (1,)


QUAY_NOISE = noise_table(45)


def quay_stone(u, v):
    # Dressed stone blocks in courses, with a green tide line low down.
    row = int(v * 4)
    x = (u * 2 + (0.5 if row % 2 else 0)) % 1.0
    y = (v * 4) % 1.0
    n = value_noise(QUAY_NOISE, u * 2, v * 4)
    colour = mix((0.46, 0.44, 0.4), (0.6, 0.57, 0.52), n)
    if x < 0.03 or y < 0.06:
        colour = (0.28, 0.27, 0.25)
    return colour + (1,)


def tank_steel(u, v):
    # Riveted plates.
    x, y = (u * 2) % 1.0, (v * 2) % 1.0
    colour = (0.38, 0.42, 0.45)
    if x < 0.02 or y < 0.02:
        colour = (0.22, 0.24, 0.26)
    for rx in (0.06, 0.94):
        for ry in (0.06, 0.94):
            if math.hypot(x - rx, y - ry) < 0.025:
                colour = (0.55, 0.58, 0.6)
    return colour + (1,)


def fish_scales(u, v):
    # Silver-blue scales, darker on the back (v near 0) than on the belly.
    du, dv = (u * 12) % 1.0, (v * 12 + (0.5 if int(u * 12) % 2 else 0)) % 1.0
    edge = math.hypot(du - 0.5, dv) < 0.5 and math.hypot(du - 0.5, dv) > 0.42
    colour = mix((0.2, 0.35, 0.55), (0.82, 0.86, 0.9), v)
    if edge:
        colour = mix(colour, (0.1, 0.15, 0.25), 0.4)
    return colour + (1,)


PICTURES = {  # file name: (size, shade)
    "sea.png": (128, sea),
    "canal.png": (128, canal),
    "murky.png": (96, murky),
    "sand.png": (128, sand),
    "quay_stone.png": (128, quay_stone),
    "tank_steel.png": (64, tank_steel),
    "fish_scales.png": (64, fish_scales),
}


# --- materials -----------------------------------------------------------------------------------

def texture(name):
    return f"{TEXTURES}/{name}"


MATERIAL_FIELDS = {
    "Sea": {"shader": "Transparent", "color": [1, 1, 1, 0.92], "mainTexture": texture("sea.png")},
    "SeaDepth": {"shader": "Transparent", "color": [0.04, 0.2, 0.38, 0.8]},
    "CanalWater": {"shader": "Transparent", "color": [1, 1, 1, 0.85], "mainTexture": texture("canal.png")},
    "TankWater": {"shader": "Transparent", "color": [1, 1, 1, 0.9], "mainTexture": texture("murky.png")},
    "QuayStone": {"color": [1, 1, 1, 1], "mainTexture": texture("quay_stone.png")},
    "Kerb": {"color": [0.7, 0.68, 0.64, 1]},
    "TankSteel": {"color": [1, 1, 1, 1], "mainTexture": texture("tank_steel.png")},
    "TankRim": {"color": [0.92, 0.72, 0.12, 1]},
    "Splash": {"shader": "Transparent", "color": [0.85, 0.93, 1, 0.8]},
    "FishBody": {"color": [1, 1, 1, 1], "mainTexture": texture("fish_scales.png")},
    "FishFin": {"color": [0.25, 0.4, 0.6, 1]},
    "FishEye": {"color": [0.05, 0.05, 0.05, 1]},
    "Sand": {"color": [1, 1, 1, 1], "mainTexture": texture("sand.png")},
    "Dust": {"shader": "Transparent", "color": [0.86, 0.76, 0.55, 0.7]},
}


# --- meshes --------------------------------------------------------------------------------------

def fish_mesh():
    """A spindle along +z (the head), 0.7 m long, flattened sideways, in rings of eight."""
    length, ring = 0.7, 8
    stations = [(-0.35, 0.02), (-0.25, 0.07), (-0.1, 0.12), (0.05, 0.13), (0.2, 0.1), (0.3, 0.06), (0.35, 0.0)]
    vertices, uv, triangles = [], [], []
    for i, (z, radius) in enumerate(stations):
        for k in range(ring + 1):
            angle = 2 * math.pi * k / ring
            vertices.append(r4([math.sin(angle) * radius * 0.55, math.cos(angle) * radius, z]))
            uv.append(r4([(z + length / 2) / length, k / ring]))
    for i in range(len(stations) - 1):
        for k in range(ring):
            a, b = i * (ring + 1) + k, i * (ring + 1) + k + 1
            c, d = a + ring + 1, b + ring + 1
            triangles += [a, c, b, b, c, d]
    return {"type": "Mesh", "fields": {"vertices": vertices, "uv": uv, "triangles": triangles}}


CANAL = {"gap": 10.0, "wall": 1.5, "depth": 3.0, "top": -0.8, "bottom": -1.6}
TANK = {"gap": 6.0, "wall": 0.4, "depth": 2.4, "top": -0.6, "bottom": -1.4}
WATER_THICKNESS = 1.4  # of a basin's water body below its top face
SAND = (6.0, 0.4, COURSE_DEPTH)

MESH_DOCUMENTS = {
    "CanalWater": box_mesh((CANAL["gap"], WATER_THICKNESS, COURSE_DEPTH), (0, -WATER_THICKNESS / 2, 0), tile=2.0),
    "TankWater": box_mesh((TANK["gap"], WATER_THICKNESS, COURSE_DEPTH), (0, -WATER_THICKNESS / 2, 0), tile=2.0),
    "Quay": box_mesh((CANAL["wall"], CANAL["depth"], COURSE_DEPTH), (0, -CANAL["depth"] / 2, 0), tile=2.0),
    "CanalBed": box_mesh((CANAL["gap"], 0.4, COURSE_DEPTH), (0, -0.2, 0), tile=2.0),
    "TankWall": box_mesh((TANK["wall"], TANK["depth"], COURSE_DEPTH), (0, -TANK["depth"] / 2, 0), tile=1.0),
    "TankFloor": box_mesh((TANK["gap"], 0.3, COURSE_DEPTH), (0, -0.15, 0), tile=1.0),
    "SandBank": box_mesh(SAND, (0, -SAND[1] / 2, 0), tile=2.0),
    "Fish": fish_mesh(),
}

FAMILY = Family(TEMPLATES, MATERIALS, MESHES, TEXTURES, MATERIAL_FIELDS, MESH_DOCUMENTS, PICTURES)
material, mesh, renderer, shape = FAMILY.material, FAMILY.mesh, FAMILY.renderer, FAMILY.shape


# --- objects -------------------------------------------------------------------------------------


def meshed_solid(name, mesh_name, mat, size, center, position):
    """A static piece of the basin that shows as its own box mesh."""
    return {"name": name, "position": r4(position),
            "components": [box_collider(size, center),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh(mesh_name)}}}, renderer(mat)]}


def splash(name):
    """The splash a basin shows at each entry: a burst of spray and its sound, hidden until then."""
    return {"name": "Splash", "active": False,
            "components": [{"type": "ParticleSystem", "fields": {
                "emissionRateOverTime": 0, "playOnAwake": False, "startLifetime": 0.7, "startSize": 0.25,
                "startSpeed": 4.5, "shapeAngle": 35, "gravityModifier": 1.2, "maxParticles": 200,
                "material": {"$asset": material("Splash")}, "randomSeed": 7}},
                           {"type": "AudioSource", "fields": {"volume": 0.9}}],
            "rotation": [-90, 0, 0]}


# --- the pieces ----------------------------------------------------------------------------------

SEA_LENGTH, SEA_WIDTH, SEA_DEEP = 40.0, 6.0, 3.0
SEA_DIMENSION = 32


def sea_piece():
    name = "Sea"
    d = SEA_DIMENSION
    sx, sz = SEA_LENGTH / d, SEA_WIDTH / d
    water = {"name": "Water", "position": r4([-SEA_LENGTH / 2, 0, -SEA_WIDTH / 2]), "scale": r4([sx, 1, sz]),
             "components": [
                 renderer("Sea"),
                 # The water under the grid, in its cells (the object's scale makes them metres).
                 box_collider((d, SEA_DEEP, d), (d / 2, -SEA_DEEP / 2, d / 2), trigger=True),
                 {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Splash"}, "volume": 0.8}},
                 {"type": "SeaMovement", "fields": {
                     "Dimension": d, "UVScale": 4,
                     "Octaves": [{"speed": [1.5, 0.4], "scale": [6, 1.5], "height": 1.2, "alternate": False},
                                 {"speed": [2, 0], "scale": [14, 3], "height": 0.08, "alternate": True}]}}]}
    # The water's body as the side view sees it, just under the troughs.
    depth = shape("Depth", "SeaDepth", (SEA_LENGTH, SEA_DEEP, SEA_WIDTH), (0, -0.3 - SEA_DEEP / 2, 0))
    return name, {"name": name, "children": [water, depth]}


def basin(name, measures, water_material, wall_mesh, wall_material, floor_mesh, floor_material, rim_material,
          time, scroll):
    gap, wall, depth = measures["gap"], measures["wall"], measures["depth"]
    half = gap / 2
    walls = [meshed_solid(f"Wall{side}", wall_mesh, wall_material, (wall, depth, COURSE_DEPTH), (0, -depth / 2, 0),
                          (sign * (half + wall / 2), 0, 0))
             for side, sign in (("Left", -1), ("Right", 1))]
    floor_thickness = 0.4 if floor_mesh == "CanalBed" else 0.3
    bed = meshed_solid("Bed", floor_mesh, floor_material, (gap, floor_thickness, COURSE_DEPTH),
                       (0, -floor_thickness / 2, 0), (0, -depth, 0))
    rims = [shape(f"Rim{side}", rim_material, (wall + 0.1, 0.12, COURSE_DEPTH), (sign * (half + wall / 2), 0.06, 0))
            for side, sign in (("Left", -1), ("Right", 1))]
    water = {"name": "Water", "position": [0, measures["top"], 0],
             "components": [
                 {"type": "Rigidbody", "fields": {"mass": 1000, "isKinematic": True}},
                 box_collider((gap - 0.02, WATER_THICKNESS, COURSE_DEPTH), (0, -WATER_THICKNESS / 2, 0), trigger=True),
                 {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh(water_material)}}},
                 renderer(water_material),
                 {"type": "MyWaterScript", "fields": {
                     "scrollSpeedX": scroll[0], "scrollSpeedY": scroll[1],
                     "Top": [0, measures["top"], 0], "Bottom": [0, measures["bottom"], 0], "_Time": time,
                     "IsGoingDown": True, "TideRelativeToParent": True, "Animations": ref(f"{name}/Splash"),
                     "WaterSplashClip": {"$asset": "Sounds/Splash"}}}]}
    return name, {"name": name, "children": walls + [bed] + rims + [water, splash(name)]}


def fish():
    name = "Fish"
    axis = (0.35, 0.94, 0.0)
    body = {"name": "Fish",
            "components": [{"type": "Rigidbody", "fields": {"mass": 2, "constraints": FREEZE_Z}},
                           {"type": "CapsuleCollider", "fields": {"radius": 0.12, "height": 0.7, "direction": 2,
                                                                  "isTrigger": True}},
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("Fish")}}},
                           renderer("FishBody"),
                           {"type": "FishMovement", "fields": {
                               "Turret": ref(f"{name}/Turret"), "axis": list(axis), "Force": 12, "ResetTime": 3}}],
            "children": [shape("Tail", "FishFin", (0.02, 0.22, 0.14), (0, 0, -0.4), (35, 0, 0)),
                         shape("TailLower", "FishFin", (0.02, 0.22, 0.14), (0, 0, -0.4), (-35, 0, 0)),
                         shape("Dorsal", "FishFin", (0.02, 0.1, 0.2), (0, 0.13, 0.0), (-20, 0, 0)),
                         shape("EyeLeft", "FishEye", (0.035, 0.035, 0.035), (-0.06, 0.03, 0.25), primitive="Sphere"),
                         shape("EyeRight", "FishEye", (0.035, 0.035, 0.035), (0.06, 0.03, 0.25), primitive="Sphere")]}
    turret = {"name": "Turret", "position": r4([-2 * axis[0], -2 * axis[1], 0])}
    return name, {"name": name, "children": [body, turret]}


def sand_dust():
    name = "SandDust"
    dust = {"name": "Dust",
            "components": [{"type": "ParticleSystem", "fields": {
                "emissionRateOverTime": 0, "playOnAwake": False, "startLifetime": 0.9, "startSize": 0.3,
                "startSpeed": 2.2, "shapeAngle": 30, "gravityModifier": 0.3, "maxParticles": 300,
                "material": {"$asset": material("Dust")}, "randomSeed": 3}}]}
    root = {"name": name,
            "components": [box_collider(SAND, (0, -SAND[1] / 2, 0)),
                           {"type": "MeshFilter", "fields": {"mesh": {"$asset": mesh("SandBank")}}},
                           renderer("Sand"),
                           {"type": "DustOnSand", "fields": {"BarrelAngularSpeed": {
                               "UseConstant": False, "Variable": {"$asset": "Variables/BarrelAngularSpeed"}}}}],
            "children": [dust]}
    return name, root


def pieces():
    return [sea_piece(),
            basin("Canal", CANAL, "CanalWater", "Quay", "QuayStone", "CanalBed", "QuayStone", "Kerb",
                  0.5, (0.02, 0.01)),
            basin("Tank", TANK, "TankWater", "TankWall", "TankSteel", "TankFloor", "TankSteel", "TankRim",
                  0.8, (0.05, 0.0)),
            fish(), sand_dust()]


if __name__ == "__main__":
    FAMILY.main(pieces, __doc__)
