#!/usr/bin/env python3
"""Writes the templates of the breakables and falling props, whole and broken, with their materials,
meshes and pictures.

Run from the repository root:

    tools/content/breakables.py assets/resources

Writes resources/Templates/Pieces/Breakables/<Name>.json, resources/Materials/Pieces/Breakables/*,
resources/Meshes/Pieces/Breakables/* and textures/pieces/breakables/*.png (beside resources/).

A course places a piece as {"kind": "piece", "template": "Templates/Pieces/Breakables/<Name>",
"at": [x, y], "rotation": degrees, "fields": {...}, "overrides": [...]}. "fields" reaches the
components on the template's root; for a component on a child, use an override with the child's
path: {"path": "Pole", "components": [{"type": "Destroy3DObject", "fields": {"Force": 9000}}]}.
x runs along the course, y is up, the course is 4 m deep (z from -2 to 2); the camera looks along
+z. Nothing here is tagged "NoDamageItem": every prop hurts the rider through the contact rule.

Each prop that breaks comes with its broken version, <Name>Broken: loose pieces whose masses add
up to the whole's, spawned in its place by Destroy3DObject (the pieces carry on with the whole's
velocity). Destroy3DObject's "Force" is the impact force in N (impulse / 0.02 s) that breaks it.

Crate  anchor: the road surface under the crate. A wooden crate 0.8 m a side (12 kg, loose on the
    road) that the barrel knocks over gently and smashes into eight pieces when it hits hard.
    Root fields: Destroy3DObject {"Force": 1500 (N: the barrel at a walk pushes it, at a run of
    about 2 m/s or more smashes it; 800 .. 3000)}.
StreetLight  anchor: the road surface at the light's foot, level with it along the course. A lamp
    post 5 m high behind the course (z 2.4), kinematic until the barrel enters the trigger
    2 .. 4 m before the post; it then tips across the road (towards the camera) and breaks into
    four pieces where it lands. Root fields: FallingStreetLight {"force": -150 (N*m*s about the
    post's x: negative falls towards the camera, -100 .. -300 falls faster)}. Override "Pole"
    Destroy3DObject {"Force": 3000 (N: its landing strikes at about 6000; 1e9 keeps it whole)}. Move the trigger
    (root BoxCollider "center") to time the fall: it lands about 1.4 s after the release.
Bucket  anchor: the road surface under the bucket. A gantry over the road with a bucket hanging
    at 3.3 m, kinematic until the barrel enters the trigger 0.4 .. 1.6 m before it; it then drops
    on the rider (about 0.3 s to head height) and breaks into its staves when it lands hard.
    Root: BucketFall (no numbers). Override "Bucket" Destroy3DObject {"Force": 500 (N: landing on
    the rider or the road strikes at about 900; 1e9 keeps it whole)}.
BuildingLegs  anchor: the road surface at the foot of its stilts. A water tower (180 kg) on two
    stilts across the course, joined by a strut at the barrel's height, its tank overhanging
    0.35 m ahead; only its body's constraints hold it up. The first touch of anything frees
    them and it falls forward along the course, its tank landing 2 .. 4 m ahead of the anchor
    (a roof the rider must not meet, then rubble to ride over). It hovers 2 cm over the road, so
    that only a real touch frees it: place it on a flat road. Root: CriticalBuildingLegs (no
    numbers).
FactoryTank  anchor: the road surface under the tank. A tank 1.4 m across and 2 m high that
    explodes at the first touch: the barrel or the rider dies at once, a stone or a crate sets it
    off harmlessly; the wreck and its fire are gone 1.5 s later. Root fields: FactoryExplostion
    {"ExplodeEvent": {"$asset": "Events/<an event>"} (raised at the explosion; unset: none)}.
Balloon  anchor: the balloon's knot (floating: "at" [x, 1.6] meets the rider's chest). A balloon
    1.2 m across (3 kg, floating without gravity): a hit with an impulse over 10 N*s pops it (the
    burst skin drops), over 6 N*s makes it leak and whirl away, shrinking for 1 .. 3 s, when
    CanLeak. A hit gives at most the balloon's mass times the speed it is hit at (less, as the
    contact spreads over steps): the rolling barrel at 1.5 m/s does nothing, at 2.8 m/s leaks
    it, at 5 m/s pops it. Root fields: BalloonOnHit {"CanLeak": true}. Root Rigidbody "mass"
    (3 kg) scales the impulse a hit gives: a heavier balloon pops at a lower speed.
Boat  anchor: the surface the keel rests on, at the boat's middle. A rowing boat 3.2 m long along
    the course (120 kg, loose, held to the course plane), that the barrel can roll into and ride
    out of; a hard landing in it (an impact over "Force") breaks it into its planks. Root fields:
    Destroy3DObject {"Force": 60000 (N: the barrel dropped into it from 3 m; 1e9 keeps it whole)}.

Sounds (clips from tools/synth): each broken version plays its breaking as it appears (ObjectSound
RunOnStart: the crate's and the boat's Sounds/CrateBreak, the street light's Sounds/GlassCrash,
the bucket's Sounds/BucketClatter; clips under 1 s, the time ObjectSound keeps its source). The
crate scrapes while it slides (Sounds/Scrape, SlidingWoodSound) and knocks when the barrel bumps it
(Sounds/WoodImpact, OnHitSound); the boat's hull scrapes while it slides (Sounds/Scrape,
SurfboardSound); the light's pole groans as it tips over (Sounds/Hinge pitched low,
ObjectOnMovementSound), and it and the bucket clang as they land whole (Sounds/MetalImpact,
OnHitSound); the water tower's timbers creak while it topples (Sounds/Hinge, ObjectOnMovementSound)
and it crashes once it leans past about 41 degrees (Sounds/TowerFall, CriticalUpwardSound); the
tank's explosion is heard as it is shown (Sounds/Explosion playing on awake on "Explosion",
marked by SoundOnEnable); the balloon pops (Sounds/BalloonPop) or leaks (Sounds/BalloonLeak).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from hazards import (MeshBuilder, Output, body, box, comp, hit_sound, noise, obj, r, ref,  # noqa: E402
                     shown, sound, steel, stripes)

DEPTH = 4.0  # of a course, along z
FAMILY = "Pieces/Breakables"
TEXTURE_FOLDER = "textures/pieces/breakables"
TEMPLATES = f"Templates/{FAMILY}"

FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z = 2, 4, 8
FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z = 16, 32, 64
FREEZE_ALL = 126


# --- pictures

def planks(base, seed, count=4):
    """Boards along u with dark seams and a little grain."""
    def shade(u, v):
        board = int(v * count)
        seam = (v * count) % 1.0 < 0.06
        grain = noise(int(u * 48), board, seed) * 0.12 + noise(board, 0, seed + 3) * 0.1
        k = 0.55 if seam else 0.85 + grain
        return tuple(min(1.0, c * k) for c in base)
    return shade


def rusty(base, rust, seed):
    """Painted metal with rust blooming through in patches."""
    def shade(u, v):
        n = noise(int(u * 8), int(v * 8), seed) * 0.6 + noise(int(u * 32), int(v * 32), seed + 1) * 0.4
        t = max(0.0, (n - 0.62) / 0.38)
        return tuple(min(1.0, base[i] * (1 - t) + rust[i] * t) for i in range(3))
    return shade


# --- meshes

def lathe(profile, segments=20):
    """A solid of revolution about y: `profile` is a list of (radius, y) from bottom to top;
    zero radii close the ends."""
    mesh = MeshBuilder()
    rings = []
    for radius, y in profile:
        rings.append([[radius * math.cos(2 * math.pi * k / segments), y,
                       radius * math.sin(2 * math.pi * k / segments)] for k in range(segments)])
    for i in range(len(rings) - 1):
        lower, upper = rings[i], rings[i + 1]
        for k in range(segments):
            a, b = lower[k], lower[(k + 1) % segments]
            c, d = upper[(k + 1) % segments], upper[k]
            if profile[i][0] > 0:
                mesh.tri(a, d, b)
            if profile[i + 1][0] > 0:
                mesh.tri(b, d, c)
    return mesh


def lathe_points(profile, segments=20):
    """The distinct points of a lathe, for a convex collider."""
    points = []
    for radius, y in profile:
        if radius == 0:
            points.append(r([0, y, 0]))
            continue
        for k in range(segments):
            a = 2 * math.pi * k / segments
            points.append(r([radius * math.cos(a), y, radius * math.sin(a)]))
    return points


def hull_mesh(length, beam, depth):
    """An open rowing boat: a flat keel, flared sides and pointed ends, all facing outwards."""
    mesh = MeshBuilder()
    half, keel = length / 2, beam * 0.28
    # Gunwale and keel outlines, bow at +x.
    top = [[half, depth, 0], [half * 0.55, depth, beam / 2], [-half * 0.6, depth, beam / 2],
           [-half, depth, 0.25 * beam], [-half, depth, -0.25 * beam], [-half * 0.6, depth, -beam / 2],
           [half * 0.55, depth, -beam / 2]]
    bottom = [[half * 0.8, 0, 0], [half * 0.45, 0, keel], [-half * 0.5, 0, keel], [-half * 0.9, 0, 0.15 * beam],
              [-half * 0.9, 0, -0.15 * beam], [-half * 0.5, 0, -keel], [half * 0.45, 0, -keel]]
    n = len(top)
    for i in range(n):
        a, b = bottom[i], bottom[(i + 1) % n]
        c, d = top[(i + 1) % n], top[i]
        mesh.quad(a, d, c, b)  # outside
        mesh.quad(a, b, c, d)  # inside
    for i in range(1, n - 1):
        mesh.tri(bottom[0], bottom[i], bottom[i + 1])
        mesh.tri(bottom[0], bottom[i + 1], bottom[i])
    return mesh.document()


# --- pieces

def loose_box(name, size, position, material, mass, rotation=None, constraints=0):
    """A loose body of one box, showing as that box."""
    return obj(name, position, [body(r(mass), constraints=constraints), box(size)],
               [shown("Look", material, size)], rotation=rotation)


def broken_box(name, size, centre, grid, material, mass, gap=0.02, constraints=0):
    """The broken version of a box: grid[0] x grid[1] x grid[2] loose chunks filling it, a small gap
    between them, masses adding up to `mass`."""
    count = grid[0] * grid[1] * grid[2]
    step = [size[i] / grid[i] for i in range(3)]
    chunks = []
    for i in range(grid[0]):
        for j in range(grid[1]):
            for k in range(grid[2]):
                offset = [centre[a] - size[a] / 2 + ([i, j, k][a] + 0.5) * step[a] for a in range(3)]
                chunk = [s - gap for s in step]
                chunks.append(loose_box(f"Piece{len(chunks) + 1}", chunk, offset, material, mass / count,
                                        constraints=constraints))
    return obj(name, children=chunks)


def breaking(name, clip, pitch=None):
    """What a broken version carries: the sound of its breaking, played as it appears."""
    return [sound(clip, volume=0.8, pitch=pitch), comp("ObjectSound", audio=ref(name, "AudioSource"), RunOnStart=True)]


def sounding(document, components):
    """The broken version `document` (a template root) with `components` added to its root."""
    document["components"] = components + document.get("components", [])
    return document


def crate(out, look):
    side, mass = 0.8, 12.0
    out.template(obj("Crate", components=[
        body(mass), box([side] * 3, [0, side / 2, 0]),
        comp("Destroy3DObject", DestroyedObject={"$template": f"{TEMPLATES}/CrateBroken"}, Force=1500.0),
        # Scrapes while it slides along the road (SlidingWoodSound sets the loop's volume from its
        # speed) and knocks when the barrel bumps it.
        sound("Sounds/Scrape", loop=True, volume=0.0, play_on_awake=True),
        comp("SlidingWoodSound", audioSource=ref("Crate", "AudioSource", 0)),
        sound("Sounds/WoodImpact", volume=0.7),
        hit_sound("Crate", "Sounds/WoodImpact", 150.0, index=1)], children=[
        shown("Boards", look["crate"], [side] * 3, [0, side / 2, 0]),
        shown("BraceFront", look["crate_dark"], [side * 1.15, 0.1, 0.02], [0, side / 2, -side / 2 - 0.01], [0, 0, 45]),
        shown("BraceBack", look["crate_dark"], [side * 1.15, 0.1, 0.02], [0, side / 2, side / 2 + 0.01], [0, 0, 45])]))
    out.template(sounding(broken_box("CrateBroken", [side] * 3, [0, side / 2, 0], (2, 2, 2), look["crate"], mass),
                          breaking("CrateBroken", "Sounds/CrateBreak")))


def street_light(out, look):
    height, pole_z, arm = 5.0, DEPTH / 2 + 0.4, 1.4
    pole_mass = 40.0
    out.template(obj("StreetLight", components=[
        box([2.0, 3.0, DEPTH], [-3.0, 1.5, 0], trigger=True),
        comp("FallingStreetLight", rb=ref("StreetLight/Pole", "Rigidbody"), force=-150.0)], children=[
        obj("Base", [0, 0, pole_z], [box([0.5, 0.3, 0.5], [0, 0.15, 0])],
            [shown("Plinth", look["concrete"], [0.5, 0.3, 0.5], [0, 0.15, 0])]),
        obj("Pole", [0, 0.3, pole_z], [
            body(pole_mass, kinematic=True, angularDrag=0.1),
            box([0.18, height, 0.18], [0, height / 2, 0]),
            box([0.12, 0.12, arm], [0, height - 0.1, -arm / 2]),
            comp("Destroy3DObject", DestroyedObject={"$template": f"{TEMPLATES}/StreetLightBroken"}, Force=3000.0),
            # Clangs as it lands when it stays whole (a breaking landing is the broken version's crash).
            sound("Sounds/MetalImpact", volume=0.8, pitch=0.8),
            hit_sound("StreetLight/Pole", "Sounds/MetalImpact", 1000.0, barrel_only=False),
            # Its foot groans while it tips over (ObjectOnMovementSound: only a turning pole sounds).
            sound("Sounds/Hinge", loop=True, volume=0.4, pitch=0.5),
            comp("ObjectOnMovementSound", As=ref("StreetLight/Pole", "AudioSource", 1), minimumMagnitude=0.5)],
            [shown("Post", look["pole"], [0.18, height / 2, 0.18], [0, height / 2, 0], primitive="Cylinder"),
             shown("Arm", look["pole"], [0.12, 0.12, arm], [0, height - 0.1, -arm / 2]),
             shown("Lamp", look["lamp"], [0.3, 0.14, 0.45], [0, height - 0.22, -arm + 0.1]),
             shown("Stripe", look["stripes"], [0.2, 0.3, 0.2], [0, 1.0, 0], primitive="Cylinder")])]))
    # Broken where it lands: three lengths of the post and the arm with its lamp, masses adding up.
    third = height / 3
    pieces = [loose_box(f"Post{i + 1}", [0.18, third - 0.04, 0.18], [0, third * (i + 0.5), 0], look["pole"],
                        pole_mass * 0.8 / 3) for i in range(3)]
    pieces.append(obj("Head", [0, height - 0.1, -arm / 2], [body(pole_mass * 0.2), box([0.12, 0.12, arm])],
                      [shown("Arm", look["pole"], [0.12, 0.12, arm]),
                       shown("Lamp", look["lamp"], [0.3, 0.14, 0.45], [0, -0.12, -arm / 2 + 0.1])]))
    out.template(obj("StreetLightBroken", components=breaking("StreetLightBroken", "Sounds/GlassCrash"),
                     children=pieces))


def bucket(out, look):
    beam_y, hang_y, height, top_r, bottom_r, mass = 4.3, 3.3, 0.5, 0.28, 0.22, 6.0
    profile = [(0, 0), (bottom_r, 0), (top_r, height), (top_r * 0.92, height), (bottom_r * 0.92, 0.04), (0, 0.04)]
    shell = out.asset("Meshes", "Bucket", lathe(profile, 16).document())
    post_z = DEPTH / 2 + 0.3
    out.template(obj("Bucket", components=[
        box([1.2, 3.0, DEPTH], [-1.0, 1.5, 0], trigger=True),
        comp("BucketFall", bucket=ref("Bucket/Bucket", "Rigidbody"))], children=[
        obj("Gantry", children=[
            obj("PostBack", [0, 0, post_z], [box([0.2, beam_y, 0.2], [0, beam_y / 2, 0])],
                [shown("Wood", look["wood"], [0.2, beam_y, 0.2], [0, beam_y / 2, 0])]),
            obj("PostFront", [0, 0, -post_z], [box([0.2, beam_y, 0.2], [0, beam_y / 2, 0])],
                [shown("Wood", look["wood"], [0.2, beam_y, 0.2], [0, beam_y / 2, 0])]),
            obj("Beam", [0, beam_y, 0], [box([0.2, 0.2, 2 * post_z + 0.2])],
                [shown("Wood", look["wood"], [0.2, 0.2, 2 * post_z + 0.2])]),
            shown("Rope", look["rope"], [0.03, (beam_y - hang_y - height) / 2, 0.03],
                  [0, (beam_y + hang_y + height) / 2, 0], primitive="Cylinder")]),
        obj("Bucket", [0, hang_y, 0], [
            body(mass, kinematic=True),
            box([2 * bottom_r + 0.04, height, 2 * bottom_r + 0.04], [0, height / 2, 0]),
            comp("Destroy3DObject", DestroyedObject={"$template": f"{TEMPLATES}/BucketBroken"}, Force=500.0),
            sound("Sounds/MetalImpact", volume=0.7, pitch=1.7),
            hit_sound("Bucket/Bucket", "Sounds/MetalImpact", 200.0, barrel_only=False)],
            [shown("Shell", look["bucket"], [1, 1, 1], mesh=shell),
             shown("Handle", look["pole"], [0.5, 0.02, 0.02], [0, height + 0.05, 0])])]))
    # Six staves round the rim and the bottom.
    staves = []
    for i in range(6):
        a = 2 * math.pi * i / 6
        radius = (top_r + bottom_r) / 2
        staves.append(obj(f"Stave{i + 1}", [radius * math.cos(a), height / 2, radius * math.sin(a)],
                          [body(mass * 0.8 / 6), box([0.05, height, 0.2])],
                          [shown("Look", look["bucket"], [0.05, height, 0.2])], rotation=[0, -math.degrees(a), 0]))
    staves.append(loose_box("Bottom", [2 * bottom_r - 0.1, 0.04, 2 * bottom_r - 0.1], [0, 0.02, 0], look["bucket"],
                            mass * 0.2))
    out.template(obj("BucketBroken", components=breaking("BucketBroken", "Sounds/BucketClatter"), children=staves))


def building_legs(out, look):
    # Two stilts in a line across the course carry a tank whose weight sits ahead of them: only
    # the constraints hold it up, and once they are gone it falls forward along the course.
    hover, leg_h, leg_z, overhang = 0.02, 2.6, 1.2, 0.35
    tank = [2.2, 1.6, 2.8]
    parts, colliders = [], []
    for sz in (-1, 1):
        centre = [0, hover + leg_h / 2, sz * leg_z]
        colliders.append(box([0.16, leg_h, 0.16], centre))
        parts.append(shown(f"Leg{len(parts) + 1}", look["wood"], [0.16, leg_h, 0.16], centre))
    strut = [0, 0.6, 0]
    colliders.append(box([0.14, 0.14, 2 * leg_z], strut))
    parts.append(shown("Strut", look["stripes"], [0.14, 0.14, 2 * leg_z + 0.16], strut))
    for sz in (-1, 1):
        brace = [0, hover + leg_h * 0.6, sz * leg_z]
        parts.append(shown(f"Brace{len(parts)}", look["wood"], [0.08, 1.2, 0.08], brace, [0, 0, 35]))
    tank_centre = [overhang, hover + leg_h + tank[1] / 2, 0]
    colliders.append(box(tank, tank_centre))
    parts.append(shown("Tank", look["planks"], tank, tank_centre))
    parts.append(shown("Roof", look["rust"], [tank[0] + 0.2, 0.12, tank[2] + 0.2],
                       [overhang, hover + leg_h + tank[1] + 0.06, 0]))
    # Its timbers creak while it topples (ObjectOnMovementSound), and once it leans past about 41
    # degrees it gives way with a crash (CriticalUpwardSound).
    creaks = [sound("Sounds/Hinge", loop=True, volume=0.5, pitch=0.6),
              comp("ObjectOnMovementSound", As=ref("BuildingLegs", "AudioSource", 0), minimumMagnitude=0.3),
              sound("Sounds/TowerFall", volume=0.9),
              comp("CriticalUpwardSound", rb=ref("BuildingLegs", "Rigidbody"), As=ref("BuildingLegs", "AudioSource", 1))]
    out.template(obj("BuildingLegs", components=[body(180.0, constraints=FREEZE_ALL)] + colliders +
                     [comp("CriticalBuildingLegs")] + creaks, children=parts))


def factory_tank(out, look):
    radius, height = 0.7, 2.0
    profile = [(0, 0), (radius, 0), (radius, height - 0.3), (radius * 0.7, height - 0.08), (0, height)]
    mesh = out.asset("Meshes", "Tank", lathe(profile, 20).document())
    fire = [shown(f"Fireball{i + 1}", look["fire"], [s] * 3, p, primitive="Sphere")
            for i, (s, p) in enumerate([(1.8, [0, 1.0, 0]), (1.2, [0.6, 1.8, -0.3]), (1.0, [-0.5, 1.6, 0.4])])]
    fire.append(shown("Core", look["flash"], [1.0] * 3, [0, 1.0, 0], primitive="Sphere"))
    # The blast is heard as the effect is shown: its source plays on awake (SoundOnEnable marks it).
    explosion = obj("Explosion", components=[sound("Sounds/Explosion", volume=1.0, play_on_awake=True),
                                             comp("SoundOnEnable")], children=fire + [obj("Smoke", [0, 1.5, 0], [
        {"type": "ParticleSystem", "fields": {"emissionRateOverTime": 40, "startLifetime": 1.2, "startSize": 0.6,
                                              "startSpeed": 3.0, "gravityModifier": -0.2,
                                              "startColor": [0.25, 0.22, 0.2, 1.0],
                                              "material": {"$asset": look["smoke"]}}}])])
    explosion["active"] = False  # until the explosion
    out.template(obj("FactoryTank", components=[
        {"type": "MeshCollider", "fields": {"vertices": lathe_points(profile, 20), "triangles": [], "convex": True}},
        comp("FactoryExplostion", renderer=ref("FactoryTank/Shell", "MeshRenderer"),
             collider=ref("FactoryTank", "MeshCollider"), ExplostionObject=ref("FactoryTank/Explosion"))],
        children=[shown("Shell", look["tank"], [1, 1, 1], mesh=mesh), explosion]))


def balloon(out, look):
    profile = [(0, 0.05), (0.25, 0.12), (0.7, 0.45), (0.98, 0.95), (0.95, 1.4), (0.7, 1.8), (0.35, 1.98), (0, 2.02)]
    mesh = out.asset("Meshes", "Balloon", lathe(profile, 18).document())
    out.template(obj("Balloon", components=[
        body(3.0, gravity=False, drag=0.5, angularDrag=0.5),
        {"type": "SphereCollider", "fields": {"radius": 1.0, "center": [0, 1.0, 0]}},
        sound("Sounds/BalloonPop", volume=1.0),
        comp("BalloonOnHit", CanLeak=True, AS=ref("Balloon", "AudioSource"), PopSound1={"$asset": "Sounds/BalloonPop"},
             LeakSound={"$asset": "Sounds/BalloonLeak"})], children=[
        shown("Skin", look["balloon"], [1, 1, 1], mesh=mesh),
        shown("Knot", look["balloon"], [0.16, 0.12, 0.16], [0, 0.0, 0], primitive="Sphere"),
        shown("String", look["rope"], [0.02, 0.6, 0.02], [0, -0.6, 0], primitive="Cylinder")]))
    out.json[f"resources/{TEMPLATES}/Balloon.json"]["object"]["scale"] = [0.6, 0.6, 0.6]


def boat(out, look):
    length, beam, depth, mass = 3.2, 1.6, 0.6, 120.0
    hull = out.asset("Meshes", "Hull", hull_mesh(length, beam, depth))
    plane = FREEZE_POSITION_Z | FREEZE_ROTATION_X | FREEZE_ROTATION_Y
    floor = [length * 0.75, 0.1, beam * 0.5]
    out.template(obj("Boat", components=[
        body(mass, constraints=plane),
        box(floor, [-0.05, 0.05, 0]),
        box([0.1, depth, beam * 0.6], [length * 0.42, depth / 2 + 0.05, 0]),
        box([0.1, depth, beam * 0.6], [-length * 0.45, depth / 2 + 0.05, 0]),
        comp("BoatBehaviour"),
        comp("Destroy3DObject", DestroyedObject={"$template": f"{TEMPLATES}/BoatBroken"}, Force=60000.0),
        # Its hull scrapes while it slides over the ground (SurfboardSound sets the loop's volume and
        # pitch from its speed).
        sound("Sounds/Scrape", loop=True, volume=0.0, play_on_awake=True),
        comp("SurfboardSound", audioSource=ref("Boat", "AudioSource"))], children=[
        shown("Hull", look["boat"], [1, 1, 1], mesh=hull),
        shown("Seat", look["wood"], [0.3, 0.06, beam * 0.9], [0, depth * 0.7, 0]),
        shown("Rim", look["boat_trim"], [length * 0.6, 0.05, 0.05], [-0.1, depth, beam / 2 - 0.02])]))
    # Planks: the floor in three, the two ends and the two sides.
    plank = mass / 7
    out.template(obj("BoatBroken", components=breaking("BoatBroken", "Sounds/CrateBreak", pitch=0.9), children=[
        loose_box(f"Floor{i + 1}", [floor[0] / 3 - 0.03, 0.1, floor[2]], [-0.05 + (i - 1) * floor[0] / 3, 0.05, 0],
                  look["boat"], plank, constraints=FREEZE_POSITION_Z) for i in range(3)] + [
        loose_box("Bow", [0.1, depth, beam * 0.6], [length * 0.42, depth / 2 + 0.05, 0], look["boat"], plank),
        loose_box("Stern", [0.1, depth, beam * 0.6], [-length * 0.45, depth / 2 + 0.05, 0], look["boat"], plank),
        loose_box("SideNear", [length * 0.7, depth, 0.06], [0, depth / 2 + 0.05, -beam * 0.4], look["boat_trim"], plank),
        loose_box("SideFar", [length * 0.7, depth, 0.06], [0, depth / 2 + 0.05, beam * 0.4], look["boat_trim"], plank)]))


def looks(out):
    """The family's materials, each with its picture where one helps."""
    wood = (0.62, 0.45, 0.27)
    yellow, black = (0.95, 0.75, 0.1), (0.12, 0.12, 0.12)
    return {
        "crate": out.material("CrateBoards", (1, 1, 1), out.texture("crate_boards", 64, planks(wood, 3))),
        "crate_dark": out.material("CrateBrace", (0.42, 0.3, 0.18)),
        "wood": out.material("Wood", (0.5, 0.35, 0.2)),
        "planks": out.material("TowerPlanks", (1, 1, 1), out.texture("tower_planks", 64, planks((0.55, 0.4, 0.3), 7, 6))),
        "rust": out.material("RustRoof", (0.5, 0.28, 0.16)),
        "stripes": out.material("Stripes", (1, 1, 1), out.texture("stripes", 64, stripes(yellow, black))),
        "pole": out.material("PoleGrey", (1, 1, 1), out.texture("pole_grey", 64, steel((0.42, 0.45, 0.48), 5))),
        "lamp": out.material("LampGlass", (1.0, 0.95, 0.7)),
        "concrete": out.material("Concrete", (0.55, 0.55, 0.53)),
        "rope": out.material("Rope", (0.75, 0.68, 0.5)),
        "bucket": out.material("BucketTin", (1, 1, 1), out.texture("bucket_tin", 64, rusty((0.6, 0.64, 0.7),
                                                                                          (0.5, 0.3, 0.18), 9))),
        "tank": out.material("TankPaint", (1, 1, 1), out.texture("tank_paint", 64, rusty((0.75, 0.2, 0.15),
                                                                                        (0.35, 0.2, 0.12), 11))),
        "fire": out.material("Fire", (1.0, 0.55, 0.1, 0.85)),
        "flash": out.material("Flash", (1.0, 0.95, 0.6)),
        "smoke": out.material("Smoke", (0.3, 0.28, 0.26, 0.7)),
        "balloon": out.material("BalloonRed", (0.9, 0.12, 0.2)),
        "boat": out.material("BoatPlanks", (1, 1, 1), out.texture("boat_planks", 64, planks((0.3, 0.45, 0.6), 13, 5))),
        "boat_trim": out.material("BoatTrim", (0.92, 0.9, 0.85)),
    }


def build():
    out = Output(FAMILY, TEXTURE_FOLDER)
    look = looks(out)
    crate(out, look)
    street_light(out, look)
    bucket(out, look)
    building_legs(out, look)
    factory_tank(out, look)
    balloon(out, look)
    boat(out, look)
    return out


def main():
    build().save(__doc__)


if __name__ == "__main__":
    main()
