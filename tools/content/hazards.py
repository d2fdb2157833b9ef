#!/usr/bin/env python3
"""Writes the templates of the hazards and mechanisms, with their materials, meshes and pictures.

Run from the repository root:

    tools/content/hazards.py assets/resources

Writes resources/Templates/Pieces/Hazards/<Name>.json, resources/Materials/Pieces/Hazards/*,
resources/Meshes/Pieces/Hazards/*, resources/Animation/Pieces/Hazards/* and
textures/pieces/hazards/*.png (beside resources/).

A course places a piece as {"kind": "piece", "template": "Templates/Pieces/Hazards/<Name>",
"at": [x, y], "rotation": degrees, "fields": {...}, "overrides": [...]}. "fields" reaches the
components on the template's root; for a component on a child, use an override with the child's
path: {"path": "Plate", "components": [{"type": "OpenWall", "fields": {"TimeToOpen": 1}}]}.
Every piece is 4 m deep (z), like the courses; x runs along the course, y is up.

City
  RotatingRoadBlock  anchor: the road surface below the hinge. A striped beam 3.4 m long on a
      motor hinge 0.6 m above the road, rocking like a see-saw: each time an end strikes an
      object tagged "Road" the motor turns the other way 0.5 s later, so the beam tilts about
      20 degrees each way. Needs a road (tagged "Road") under both ends, else it turns round and
      round. Tune: override "Beam" HingeJoint "motor": {"targetVelocity": 60 (degrees/s; 40..90
      reads well), "force": 4000}. RotatingRoadBlock on "Beam" has no number to tune.
  ParkingGate  anchor: the road surface below the gate's arm. An arm across the road on a post
      behind the course, raised and lowered by an animator (down 1.4 s, up 1.4 s, 4 s a cycle).
      A trigger 1.5 m before the arm freezes the arm for good in whatever pose it has when the
      barrel enters: the player must arrive while it is up. The down arm is at 1.3 m, above the
      barrel and at the rider's hips. Root component: ParkingGate (no numbers).
  OpenWall  anchor: the road surface at the wall. A pressure plate 3 m before a spiked wall 1 m
      high: while the barrel stands on the plate the wall sinks (TimeToOpen s per metre, 1.5),
      when it leaves the wall halts and rises again 0.5 s later (TimeToClose s per metre, 0.8).
      Fields on "Plate": OpenWall {"TimeToOpen": 1.5, "TimeToClose": 0.8}. The piece's root
      scale [1, 2, 1] makes a 2 m wall sinking 2 m.
  OpenWallAuto  anchor: the road surface at the wall. A spiked wall 1 m high sinking and rising
      on its own, each way taking Speed s, without a pause. Root fields: OpenWallAuto
      {"Speed": 1.0 (0.6 quick .. 1.5 slow)}.
  TwoSetsOpenClose  anchor: the road surface at the middle of the bridge. Five slabs 1.2 m wide
      bridging a 6 m pit, which must be a gap in the course's floor from at.x - 3 to at.x + 3
      (the piece brings the pit's walls and its floor, 4 m down, which hurts). Slabs 2 and 4 drop
      3.5 m and come back, then slabs 1, 3 and 5, taking turns; each half of a drop takes Time s.
      Root fields: TwoSetsOpenClose {"Time": 1.0 (0.7 .. 1.5)}.
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import sprites  # noqa: E402

DEPTH = 4.0  # of a course, along z
FAMILY = "Pieces/Hazards"
TEXTURE_FOLDER = "textures/pieces/hazards"

# Rigidbody constraint flags.
FREEZE_POSITION_X, FREEZE_POSITION_Y, FREEZE_POSITION_Z = 2, 4, 8
FREEZE_ROTATION_X, FREEZE_ROTATION_Y, FREEZE_ROTATION_Z = 16, 32, 64
FREEZE_ROTATION = FREEZE_ROTATION_X | FREEZE_ROTATION_Y | FREEZE_ROTATION_Z


def r(v):
    """A number or a list of them, rounded for the files."""
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    v = round(float(v), 4)
    return 0.0 if v == 0 else v


# --- what the generator writes: path below the assets root -> content

class Output:
    def __init__(self):
        self.json = {}
        self.png = {}

    def asset(self, kind, name, document):
        self.json[f"resources/{kind}/{FAMILY}/{name}.json"] = document
        return f"{kind}/{FAMILY}/{name}"

    def material(self, name, color, texture=None, tiling=None):
        fields = {"color": r(list(color) + [1.0] if len(color) == 3 else color)}
        if texture is not None:
            fields["mainTexture"] = texture
            if tiling is not None:
                fields["textureScales"] = {"_MainTex": r(tiling)}
        return self.asset("Materials", name, {"type": "Material", "fields": fields})

    def texture(self, name, size, shade):
        """A square picture; shade(u, v) gives (r, g, b) in 0..1 for u, v in 0..1."""
        raw = bytearray()
        for y in range(size):
            raw.append(0)
            for x in range(size):
                red, green, blue = shade((x + 0.5) / size, (y + 0.5) / size)
                raw += bytes((round(red * 255), round(green * 255), round(blue * 255), 255))
        path = f"{TEXTURE_FOLDER}/{name}.png"
        self.png[path] = sprites.encode_png(size, size, raw)
        return path

    def template(self, root):
        self.asset("Templates", root["name"], {"object": root})


# --- pictures

def noise(x, y, seed):
    """A repeatable value in 0..1 for integer lattice points."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def stripes(a, b, count=4):
    """Diagonal bands of a and b, seamless when tiled."""
    def shade(u, v):
        return a if math.floor((u + v) * count) % 2 == 0 else b
    return shade


def steel(base, seed, grain=12):
    """Brushed metal: fine streaks along u with a little speckle."""
    def shade(u, v):
        streak = noise(0, int(v * 64), seed) * 0.08 + noise(int(u * grain), int(v * 64), seed + 1) * 0.04
        return tuple(min(1.0, max(0.0, c * (0.9 + streak))) for c in base)
    return shade


def tread(base, seed):
    """A chequer plate: raised diagonal ridges on metal."""
    def shade(u, v):
        cu, cv = (u * 4) % 1.0, (v * 4) % 1.0
        ridge = abs((cu - 0.5) + ((cv - 0.5) if (int(u * 4) + int(v * 4)) % 2 else -(cv - 0.5))) < 0.12
        k = 1.15 if ridge else 0.92 + noise(int(u * 32), int(v * 32), seed) * 0.06
        return tuple(min(1.0, c * k) for c in base)
    return shade


# --- meshes: flat-shaded triangles, each with its own three vertices

class MeshBuilder:
    def __init__(self):
        self.vertices, self.normals, self.triangles = [], [], []

    def tri(self, a, b, c):
        """A triangle facing the side of cross(b - a, c - a)."""
        u = [b[i] - a[i] for i in range(3)]
        w = [c[i] - a[i] for i in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / length for x in n]
        for p in (a, b, c):
            self.triangles.append(len(self.vertices))
            self.vertices.append(r(p))
            self.normals.append(r(n))

    def quad(self, a, b, c, d):
        """Corners in order around the face; faces the side of cross(b - a, c - a)."""
        self.tri(a, b, c)
        self.tri(a, c, d)

    def pyramid(self, base_centre, axis, side, height, up_hint=(0, 0, 1)):
        """A four-sided spike standing on base_centre along `axis` (unit)."""
        ax = axis
        t = cross(ax, up_hint)
        if sum(x * x for x in t) < 1e-6:
            t = cross(ax, (1, 0, 0))
        t = normalise(t)
        s = cross(ax, t)
        h = side / 2
        corners = [add(base_centre, add(scale(t, h * i), scale(s, h * j))) for i, j in ((1, 1), (-1, 1), (-1, -1), (1, -1))]
        apex = add(base_centre, scale(ax, height))
        for i in range(4):
            a, b = corners[i], corners[(i + 1) % 4]
            # Outward: the side away from the spike's axis.
            mid = scale(add(a, b), 0.5)
            out = sub(mid, base_centre)
            if dot(cross(sub(b, a), sub(apex, a)), out) >= 0:
                self.tri(a, b, apex)
            else:
                self.tri(b, a, apex)

    def document(self):
        return {"type": "Mesh", "fields": {"vertices": self.vertices, "normals": self.normals,
                                           "triangles": self.triangles}}


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def scale(a, k):
    return [x * k for x in a]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def normalise(a):
    length = math.sqrt(dot(a, a))
    return [x / length for x in a]


def spike_row(length, side, height, count):
    """Spikes along z, standing on y = 0, pointing up: the crown of a spiked wall."""
    mesh = MeshBuilder()
    for i in range(count):
        z = -length / 2 + (i + 0.5) * length / count
        mesh.pyramid([0, 0, z], [0, 1, 0], side, height)
    return mesh.document()


# --- objects

def ref(path, component=None):
    out = {"$ref": path}
    if component is not None:
        out["component"] = component
    return out


def comp(kind, **fields):
    return {"type": kind, "fields": fields} if fields else {"type": kind}


def box(size, center=None, trigger=False):
    fields = {"size": r(size)}
    if center is not None:
        fields["center"] = r(center)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def body(mass=1.0, kinematic=False, gravity=True, constraints=0, **extra):
    fields = {"mass": mass}
    if kinematic:
        fields["isKinematic"] = True
    if not gravity:
        fields["useGravity"] = False
    if constraints:
        fields["constraints"] = constraints
    fields.update(extra)
    return {"type": "Rigidbody", "fields": fields}


def sound(clip, loop=False, volume=None):
    fields = {"clip": {"$asset": clip}, "playOnAwake": False}
    if loop:
        fields["loop"] = True
    if volume is not None:
        fields["volume"] = volume
    return {"type": "AudioSource", "fields": fields}


def shown(name, material, scale_, position=None, rotation=None, primitive="Cube", mesh=None):
    """A child that only shows: a primitive (or a mesh asset) with one material."""
    filt = {"mesh": {"$asset": mesh}} if mesh is not None else {"primitive": primitive}
    obj = {"name": name, "scale": r(scale_), "components": [
        {"type": "MeshFilter", "fields": filt},
        {"type": "MeshRenderer", "fields": {"materials": [{"$asset": material}]}}]}
    if position is not None:
        obj["position"] = r(position)
    if rotation is not None:
        obj["rotation"] = r(rotation)
    return obj


def obj(name, position=None, components=None, children=None, rotation=None, tag=None):
    out = {"name": name}
    if tag is not None:
        out["tag"] = tag
    if position is not None:
        out["position"] = r(position)
    if rotation is not None:
        out["rotation"] = r(rotation)
    if components:
        out["components"] = components
    if children:
        out["children"] = children
    return out


# --- the city pieces

def spiked_wall(out, name, look):
    """A wall 1 m high across the course, its spikes included, as a kinematic body at local 0."""
    return obj(name, [0, 0, 0], [
        body(20.0, kinematic=True),
        box([0.4, 0.8, DEPTH], [0, 0.4, 0]),
        box([0.3, 0.2, DEPTH], [0, 0.9, 0])],
        [shown("Slab", look["wall"], [0.4, 0.8, DEPTH], [0, 0.4, 0]),
         shown("Band", look["stripes"], [0.42, 0.12, DEPTH + 0.02], [0, 0.7, 0]),
         shown("Spikes", look["spikes"], [1, 1, 1], [0, 0.8, 0], mesh=look["spike_row"])])


def city(out, look):
    # RotatingRoadBlock: a see-saw beam on a motor hinge.
    hinge_height, beam_length = 0.6, 3.4
    out.template(obj("RotatingRoadBlock", children=[
        obj("Stand", [0, 0, DEPTH / 2 + 0.25], [box([0.4, hinge_height + 0.2, 0.4], [0, (hinge_height + 0.2) / 2, 0])],
            [shown("Post", look["dark_steel"], [0.4, hinge_height + 0.2, 0.4], [0, (hinge_height + 0.2) / 2, 0])]),
        obj("Beam", [0, hinge_height, 0], [
            body(40.0, gravity=False, angularDrag=0.0),
            box([beam_length, 0.3, DEPTH - 0.2]),
            {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "useMotor": True,
                                              "motor": {"targetVelocity": 60, "force": 4000}}},
            comp("RotatingRoadBlock", Rb=ref("RotatingRoadBlock/Beam", "Rigidbody"))],
            [shown("Board", look["red_white"], [beam_length, 0.3, DEPTH - 0.2]),
             # The axle out to the stand behind the course (a cylinder is 2 long).
             shown("Axle", look["dark_steel"], [0.25, (DEPTH / 2 + 0.25) / 2, 0.25], [0, 0, (DEPTH / 2 + 0.25) / 2],
                   [90, 0, 0], "Cylinder")])]))

    # ParkingGate: an arm across the road, raised and lowered by its animator.
    clip = out.asset("Animation", "ParkingGateArm", {"type": "AnimationClip", "fields": {
        "length": 4.0, "loop": True, "curves": [{"path": "Pivot", "rotationKeys": [
            {"time": 0.0, "value": [0, 0, 0]}, {"time": 1.4, "value": [0, 0, 0]},
            {"time": 2.0, "value": [85, 0, 0]}, {"time": 3.4, "value": [85, 0, 0]},
            {"time": 4.0, "value": [0, 0, 0]}]}]}})
    controller = out.asset("Animation", "ParkingGateController", {"type": "AnimatorController", "fields": {
        "states": [{"name": "Cycle", "clip": {"$asset": clip}}], "defaultState": "Cycle"}})
    arm_length, arm_height, post_z = DEPTH + 0.4, 1.3, DEPTH / 2 + 0.3
    out.template(obj("ParkingGate", components=[
        box([1.0, 2.5, DEPTH], [-1.5, 1.25, 0], trigger=True),
        {"type": "Animator", "fields": {"controller": {"$asset": controller}}},
        comp("ParkingGate", Animator=ref("ParkingGate", "Animator"))], children=[
        obj("Post", [0, 0, post_z], [box([0.5, 1.6, 0.5], [0, 0.8, 0])],
            [shown("Housing", look["yellow"], [0.5, 1.6, 0.5], [0, 0.8, 0])]),
        obj("Pivot", [0, arm_height, post_z], children=[
            obj("Arm", [0, 0, -arm_length / 2], [body(5.0, kinematic=True), box([0.16, 0.16, arm_length])],
                [shown("Bar", look["red_white"], [0.16, 0.16, arm_length])])])]))

    # OpenWall: a pressure plate before a spiked wall.
    plate_x = -3.0
    out.template(obj("OpenWall", children=[
        obj("Plate", [plate_x, 0, 0], [
            body(10.0, kinematic=True), box([1.4, 0.12, DEPTH - 0.4]),
            sound("Sounds/Squeal", loop=True, volume=0.6),
            comp("OpenWall", SharpWall=ref("OpenWall/Wall"), As=ref("OpenWall/Plate", "AudioSource"),
                 TimeToOpen=1.5, TimeToClose=0.8)], tag="Road",
            children=[shown("Top", look["tread"], [1.4, 0.12, DEPTH - 0.4]),
                      shown("Rim", look["stripes"], [1.5, 0.08, DEPTH - 0.3], [0, -0.03, 0])]),
        spiked_wall(out, "Wall", look)]))

    # OpenWallAuto: a spiked wall on a timer.
    out.template(obj("OpenWallAuto", components=[
        sound("Sounds/Squeal", volume=0.6),
        comp("OpenWallAuto", SharpWall=ref("OpenWallAuto/Wall"), Speed=1.0,
             As=ref("OpenWallAuto", "AudioSource"))], children=[spiked_wall(out, "Wall", look)]))

    # TwoSetsOpenClose: a bridge of five slabs over a pit, dropping in two sets.
    slabs, slab_width, rest, pit_depth = 5, 1.2, 1.16, 4.0
    span = slabs * slab_width
    frame = obj("Frame", children=[
        obj("PitFloor", [0, -pit_depth - 0.25, 0], [box([span + 0.4, 0.5, DEPTH])],
            [shown("Rubble", look["rust"], [span + 0.4, 0.5, DEPTH])]),
        obj("WallBack", [-span / 2 - 0.1, -pit_depth / 2, 0], [box([0.2, pit_depth, DEPTH])],
            [shown("Face", look["concrete"], [0.2, pit_depth, DEPTH])]),
        obj("WallFront", [span / 2 + 0.1, -pit_depth / 2, 0], [box([0.2, pit_depth, DEPTH])],
            [shown("Face", look["concrete"], [0.2, pit_depth, DEPTH])])])
    stairs = []
    for i in range(slabs):
        x = -span / 2 + (i + 0.5) * slab_width
        stairs.append(obj(f"Stair{i + 1}", [x, -rest, 0], [
            body(15.0, kinematic=True), box([slab_width - 0.04, 0.4, DEPTH], [0, rest - 0.2, 0])],
            [shown("Slab", look["tread"], [slab_width - 0.04, 0.4, DEPTH], [0, rest - 0.2, 0]),
             shown("Edge", look["stripes"], [slab_width - 0.02, 0.06, DEPTH + 0.02], [0, rest - 0.37, 0])],
            tag="Road"))
    out.template(obj("TwoSetsOpenClose", components=[
        sound("Sounds/Squeal", volume=0.5),
        comp("TwoSetsOpenClose", Time=1.0, As=ref("TwoSetsOpenClose", "AudioSource"))], children=[frame] + stairs))


def looks(out):
    """The family's materials, each with its picture where one helps."""
    yellow, black = (0.95, 0.75, 0.1), (0.12, 0.12, 0.12)
    red, white = (0.85, 0.12, 0.1), (0.95, 0.95, 0.95)
    look = {
        "stripes": out.material("HazardStripes", (1, 1, 1), out.texture("hazard_stripes", 64, stripes(yellow, black))),
        "red_white": out.material("RedWhite", (1, 1, 1), out.texture("red_white", 64, stripes(red, white, 3)),
                                  [2, 1]),
        "wall": out.material("WallSteel", (0.55, 0.57, 0.6), out.texture("wall_steel", 64, steel((1, 1, 1), 3))),
        "spikes": out.material("Spikes", (0.82, 0.84, 0.88)),
        "tread": out.material("TreadPlate", (0.62, 0.64, 0.66), out.texture("tread_plate", 64, tread((1, 1, 1), 5))),
        "dark_steel": out.material("DarkSteel", (0.25, 0.26, 0.28)),
        "yellow": out.material("Yellow", yellow),
        "rust": out.material("Rust", (0.45, 0.25, 0.15)),
        "concrete": out.material("Concrete", (0.55, 0.55, 0.53)),
    }
    look["spike_row"] = out.asset("Meshes", "SpikeRow", spike_row(DEPTH, 0.22, 0.2, 18))
    return look


def build():
    out = Output()
    look = looks(out)
    city(out, look)
    return out


def dumps(document):
    """Indented JSON with short arrays of numbers kept on one line."""
    text = json.dumps(document, indent=2)
    return re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    resources = sys.argv[1].rstrip("/")
    assets_root = os.path.dirname(os.path.abspath(resources))
    out = build()
    for path, document in out.json.items():
        target = os.path.join(assets_root, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write(dumps(document))
    for path, data in out.png.items():
        target = os.path.join(assets_root, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
