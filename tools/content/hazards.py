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
Every piece is 4 m deep (z), like the courses; x runs along the course, y is up. Moving parts are
kinematic bodies moved through the physics (they push the barrel rather than jump into it), and
hurt the rider through the contact rule like any obstacle; none is tagged "NoDamageItem".
"rotation" turns a piece about the view axis: walls, plates, stairs, the road block and the gate
work along the piece's own axes; the wrench is always thrown along the world -z, the spiked ball
pushed along the world axes of its "force", the buzzer bobs on the world vertical, a robot patrols
along the level's x or y, and the fork-lift is meant to stand upright.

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

Factory
  Saw  anchor: the road surface at the middle of the saw's path. A toothed blade 1.4 m across,
      its hub 1.3 m up (the rider's legs and hips), sliding from the back of the course to the
      front and back (3.2 m each way) and spinning. Fields on "Rail/Slide": SawBehaviour
      {"positionZ": -3.2 (the travel, along the piece's z), "TimeToMove": 1.5 (s each way; 1 .. 2.5),
      "axis": [0, 0, 1], "add": -360 (degrees per period), "time": 0.4 (s per period)}.
  Wrench  not placed itself: what WrenchThrower spawns (a 1 kg tumbling body).
  WrenchThrower  anchor: the road surface on the line of the throws. A machine behind the course
      hurling a wrench (Templates/Pieces/Hazards/Wrench) across it at chest height every 1.1 s;
      its lamp turns red 0.1 s before each throw. Stops once the run is lost. Root fields:
      WrenchThrower {"Force": 8 (N*s on the 1 kg wrench: 8 crosses the course in 0.3 s; 6 .. 10)}.
      The template has exactly two children (the machine and the start position): the wrench
      spawned at run time is the third, and a checkpoint's copy of the level replaces it.
  SpikeBall  anchor: the road surface at the middle of the ball's channel. A spiked ball 1.6 m
      across rolling to and fro between two bumps 0.45 m high (their outer slopes start 4.6 m
      either side of the anchor), pushed off 0.2 s after the level appears and nudged towards the
      middle whenever it stalls. After a checkpoint the restored ball lies still. Root fields:
      SpikeBallBehaviour {"force": [60, 0, 0] (N*s, world axes, on a 20 kg ball; 40 .. 100),
      "DivideBy": 6 (m/s of full rolling volume)}.
  CircularSticks  anchor: the wheel's hub (floating: "at" [x, 2] sweeps the barrel and the rider).
      Four sticks 3.2 m long crossing at a hub turned by a motor hinge; a stick struck hard
      rattles. Tune: override "Wheel" HingeJoint "motor": {"targetVelocity": -90 (degrees/s,
      negative turns clockwise as seen; 45 .. 120), "force": 1500}; CircularSticks on "Wheel"
      {"magnitudeToMakeSound": 10 (N*s; a stick striking a 50 kg body gives about 18)}.
  ForkLoader  anchor: the road surface under the lift. A platform 2.4 m long (300 kg, tagged
      "Road") pushed up between a mast's posts until above YTop, then let fall below YBottom.
      Root fields: ForkLoaderBehaviour {"YBottom": 0.1, "YTop": 2.4 (m above the anchor; the lift
      overshoots YTop by about half a metre), "speed": 4800 (N; above the 4300 N a lift carrying
      the player weighs, or it cannot lift the player)}.
  FlyingRobot  anchor: the robot's centre (floating; "at" [x, 1.8] meets the rider). A hovering
      robot patrolling Postion m along the course (Horizontal) or up (Vertical) and back, Time s
      each way. Root fields: FlyingRobot {"_Direction": 1 (0 vertical, 1 horizontal), "Postion":
      4.0 (negative goes back or down), "Time": 2.0, "position": [0, 0, 0] (a world start other
      than zero moves it there first)}.
  MoveBuzzer  anchor: its centre (floating; "at" [x, 1.8]). A spiked buzzer bobbing factor m up
      and down (period 2 pi s, from the level's game time). Root fields: MoveBuzzer {"factor": 1
      (a whole number of metres)}.

Sounds (clips from tools/synth; every sound is heard alike wherever its piece stands, so the loops
that run for a piece's life are quiet): the road block creaks as an end strikes (Sounds/Creak,
WoodenGateRotateSound) and its hinge creaks while it turns (Sounds/Hinge, Hing_Ground_Sound); the
parking gate's motor (Sounds/MotorHum, ParkingGateSOund watching "Pivot/Motor") runs while the arm
moves; the spiked walls grind (Sounds/WallGrind) while they move; the bridge's slabs clunk and hiss
as a set drops (Sounds/StairsDrop); the saw whines (Sounds/SawWhine), the robot buzzes
(Sounds/RobotBuzz) and the buzzer crackles (Sounds/BuzzerZap) for their life; the thrower fires
with a thunk and a whoosh (Sounds/WrenchThrow) and its wrench clangs on whatever it hits
(Sounds/MetalImpact, OnHitSound); the spiked ball rumbles as it rolls (Sounds/SpikeRoll, louder
with its speed) and thuds when it strikes (Sounds/HeavyThud, OnHitSound); the sticks knock when
struck (Sounds/WoodImpact) and their motor hums while the wheel turns (Sounds/MotorHum,
ObjectOnMovementSound); the fork-lift whines as it takes the load (Sounds/LiftUp) and hisses as it
lets go (Sounds/LiftDown).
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
    """A family's files (the hazards' unless told another family and its pictures' folder)."""

    def __init__(self, family=None, texture_folder=None):
        self.json = {}
        self.png = {}
        self.family = family or FAMILY
        self.texture_folder = texture_folder or TEXTURE_FOLDER

    def save(self, usage):
        """The generator's command: `<generator>.py assets/resources` writes every file below the
        assets root (the folder holding resources/)."""
        if len(sys.argv) != 2:
            raise SystemExit(usage)
        assets_root = os.path.dirname(os.path.abspath(sys.argv[1].rstrip("/")))

        def put(path, mode, content):
            target = os.path.join(assets_root, path)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, mode) as f:
                f.write(content)

        for path, document in self.json.items():
            put(path, "w", dumps(document))
        for path, data in self.png.items():
            put(path, "wb", data)

    def asset(self, kind, name, document):
        self.json[f"resources/{kind}/{self.family}/{name}.json"] = document
        return f"{kind}/{self.family}/{name}"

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
        path = f"{self.texture_folder}/{name}.png"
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

def ref(path, component=None, index=None):
    out = {"$ref": path}
    if component is not None:
        out["component"] = component
    if index is not None:
        out["index"] = index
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


def sound(clip, loop=False, volume=None, play_on_awake=False, pitch=None):
    """An audio source. Every sound is heard at the listener wherever its piece is, so the loops
    that run for a piece's whole life stay quiet: a level holds several of them at once."""
    fields = {"clip": {"$asset": clip}, "playOnAwake": play_on_awake}
    if loop:
        fields["loop"] = True
    if volume is not None:
        fields["volume"] = volume
    if pitch is not None:
        fields["pitch"] = pitch
    return {"type": "AudioSource", "fields": fields}


def hit_sound(path, clip, divide_by, barrel_only=True, index=None):
    """OnHitSound on the source `index` of `path`: a knock as loud as relative speed x impulse /
    divide_by, every time (its source is kept), silent in the first second after a spawn."""
    return comp("OnHitSound", audioSource=ref(path, "AudioSource", index), audioClip={"$asset": clip},
                TriggerOnlyOnBarrelHit=barrel_only, DivideSoundBy=divide_by, destroyOnFirstRun=False)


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
            comp("RotatingRoadBlock", Rb=ref("RotatingRoadBlock/Beam", "Rigidbody")),
            # A creak each time an end strikes (WoodenGateRotateSound), and the hinge creaking
            # while the beam turns (Hing_Ground_Sound sets its volume and pitch from the turn).
            sound("Sounds/Creak"),
            comp("WoodenGateRotateSound", audioSource=ref("RotatingRoadBlock/Beam", "AudioSource", 0)),
            sound("Sounds/Hinge", loop=True, volume=0.0, play_on_awake=True),
            comp("Hing_Ground_Sound", audioSource=ref("RotatingRoadBlock/Beam", "AudioSource", 1))],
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
        comp("ParkingGate", Animator=ref("ParkingGate", "Animator")),
        sound("Sounds/MotorHum", loop=True, volume=0.3, pitch=1.4),
        comp("ParkingGateSOund", transform=ref("ParkingGate/Pivot/Motor"), As=ref("ParkingGate", "AudioSource"))],
        children=[
        obj("Post", [0, 0, post_z], [box([0.5, 1.6, 0.5], [0, 0.8, 0])],
            [shown("Housing", look["yellow"], [0.5, 1.6, 0.5], [0, 0.8, 0])]),
        obj("Pivot", [0, arm_height, post_z], children=[
            obj("Arm", [0, 0, -arm_length / 2], [body(5.0, kinematic=True), box([0.16, 0.16, arm_length])],
                [shown("Bar", look["red_white"], [0.16, 0.16, arm_length])]),
            # What the gate's motor watches: the arm turns about x, and this point, a quarter turn
            # about the vertical, shows that as the z angle ParkingGateSOund reads (0 when down).
            obj("Motor", rotation=[0, -90, 0])])]))

    # OpenWall: a pressure plate before a spiked wall.
    plate_x = -3.0
    out.template(obj("OpenWall", children=[
        obj("Plate", [plate_x, 0, 0], [
            body(10.0, kinematic=True), box([1.4, 0.12, DEPTH - 0.4]),
            sound("Sounds/WallGrind", loop=True, volume=0.35),
            comp("OpenWall", SharpWall=ref("OpenWall/Wall"), As=ref("OpenWall/Plate", "AudioSource"),
                 TimeToOpen=1.5, TimeToClose=0.8)], tag="Road",
            children=[shown("Top", look["tread"], [1.4, 0.12, DEPTH - 0.4]),
                      shown("Rim", look["stripes"], [1.5, 0.08, DEPTH - 0.3], [0, -0.03, 0])]),
        spiked_wall(out, "Wall", look)]))

    # OpenWallAuto: a spiked wall on a timer.
    out.template(obj("OpenWallAuto", components=[
        sound("Sounds/WallGrind", loop=True, volume=0.03),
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
        sound("Sounds/StairsDrop", volume=0.4),
        comp("TwoSetsOpenClose", Time=1.0, As=ref("TwoSetsOpenClose", "AudioSource"))], children=[frame] + stairs))


def slab(name, x0, y0, x1, y1, material, thickness=0.3, depth=DEPTH, tag="Road"):
    """A solid box whose top face runs from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length, dx / length
    cx = (x0 + x1) / 2 - nx * thickness / 2
    cy = (y0 + y1) / 2 - ny * thickness / 2
    return obj(name, [cx, cy, 0], [box([length, thickness, depth])],
               [shown("Face", material, [length, thickness, depth])],
               rotation=[0, 0, math.degrees(math.atan2(dy, dx))], tag=tag)


def saw_blade(outer, inner, thickness, teeth):
    """A disc in the x-y plane with hooked teeth round its rim, faces towards -z and +z."""
    mesh = MeshBuilder()
    rim = []
    for i in range(teeth):
        a0 = 2 * math.pi * i / teeth
        a1 = 2 * math.pi * (i + 0.8) / teeth
        rim.append((inner, a0))
        rim.append((outer, a1))
    points = [[rad * math.cos(a), rad * math.sin(a)] for rad, a in rim]
    front, back = -thickness / 2, thickness / 2
    centre_f, centre_b = [0, 0, front], [0, 0, back]
    for i in range(len(points)):
        p, q = points[i], points[(i + 1) % len(points)]
        pf, qf = [p[0], p[1], front], [q[0], q[1], front]
        pb, qb = [p[0], p[1], back], [q[0], q[1], back]
        mesh.tri(centre_f, qf, pf)  # towards -z, the camera
        mesh.tri(centre_b, pb, qb)
        mesh.quad(pf, qf, qb, pb)
    return mesh.document()


def spiked_ball(radius, spike, count=20):
    """Spikes standing out of a ball of `radius`, spread evenly (the ball itself is a sphere)."""
    mesh = MeshBuilder()
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(count):
        y = 1 - 2 * (i + 0.5) / count
        ring = math.sqrt(1 - y * y)
        a = golden * i
        d = [ring * math.cos(a), y, ring * math.sin(a)]
        mesh.pyramid(scale(d, radius * 0.92), d, radius * 0.35, spike, up_hint=(0, 1, 0.3))
    return mesh.document()


# --- the factory pieces

def factory(out, look):
    # SawBehaviour: a toothed blade on a slide, crossing the course at the rider's legs.
    blade = out.asset("Meshes", "SawBlade", saw_blade(0.7, 0.58, 0.05, 24))
    hub_height, travel = 1.3, DEPTH - 0.8
    out.template(obj("Saw", children=[
        obj("Rail", [0, hub_height, travel / 2], children=[
            shown("Beam", look["dark_steel"], [0.12, 0.12, travel + 0.4], [0, 0.85, -travel / 2]),
            obj("Slide", [0, 0, 0], [
                body(20.0, kinematic=True),
                {"type": "CylinderCollider", "fields": {"radius": 0.7, "height": 0.08, "direction": 2}},
                comp("SawBehaviour", positionZ=-travel, TimeToMove=1.5, axis=[0, 0, 1], add=-360, time=0.4),
                sound("Sounds/SawWhine", loop=True, volume=0.06, play_on_awake=True)],
                [obj("Blade", children=[shown("Disc", look["saw"], [1, 1, 1], mesh=blade)]),
                 shown("Hub", look["dark_steel"], [0.22, 0.06, 0.22], rotation=[90, 0, 0], primitive="Cylinder"),
                 shown("Hanger", look["yellow"], [0.08, 0.85, 0.08], [0, 0.45, 0.06])])])]))

    # The wrench the thrower hurls: a tumbling body with a handle and an open head.
    out.template(obj("Wrench", components=[
        body(1.0, angularDrag=0.5), box([0.08, 0.5, 0.04], [0, 0, 0]), box([0.26, 0.1, 0.05], [0, 0.3, 0]),
        sound("Sounds/MetalImpact", volume=0.6, pitch=1.3),
        hit_sound("Wrench", "Sounds/MetalImpact", 100.0, barrel_only=False)],
        children=[shown("Handle", look["chrome"], [0.08, 0.5, 0.04]),
                  shown("Jaw1", look["chrome"], [0.07, 0.14, 0.05], [-0.1, 0.34, 0]),
                  shown("Jaw2", look["chrome"], [0.07, 0.14, 0.05], [0.1, 0.34, 0]),
                  shown("Head", look["chrome"], [0.26, 0.08, 0.05], [0, 0.27, 0]),
                  shown("Grip", look["red"], [0.1, 0.22, 0.06], [0, -0.14, 0])]))

    # WrenchThrower: a machine behind the course throwing across it at the rider's chest; exactly
    # two children, the spawned wrench becoming the third.
    machine_z = DEPTH / 2 + 0.7
    out.template(obj("WrenchThrower", components=[
        sound("Sounds/WrenchThrow", volume=0.7),
        comp("WrenchThrower", Wrench={"$template": f"Templates/{FAMILY}/Wrench"},
             StartPosition=ref("WrenchThrower/StartPosition"), Force=8.0, arch=ref("WrenchThrower/Machine/Lamp"),
             WrenchThrowerSound=ref("WrenchThrower", "AudioSource"))], children=[
        obj("Machine", [0, 0, machine_z], [box([1.2, 1.4, 1.0], [0, 0.7, 0])], [
            shown("Body", look["factory_green"], [1.2, 1.4, 1.0], [0, 0.7, 0]),
            shown("Chute", look["dark_steel"], [0.5, 0.4, 0.8], [0, 1.6, -0.5]),
            shown("Stripes", look["stripes"], [1.22, 0.15, 1.02], [0, 1.2, 0]),
            {"name": "Lamp", "position": [0.4, 1.55, 0], "scale": [0.25, 0.25, 0.25], "components": [
                {"type": "MeshFilter", "fields": {"primitive": "Sphere"}},
                {"type": "MeshRenderer", "fields": {"materials": [{"$asset": look["lamp"]}]}}]}]),
        obj("StartPosition", [0, 1.6, machine_z - 0.95])]))

    # SpikeBallBehaviour: a spiked ball rolling to and fro between two bumps on the road.
    ball_radius, bump_in, bump_out, bump_height = 0.8, 3.0, 4.6, 0.45
    peak = (bump_in + bump_out) / 2
    spikes = out.asset("Meshes", "SpikedBall", spiked_ball(ball_radius, 0.3))
    out.template(obj("SpikeBall", components=[
        sound("Sounds/SpikeRoll", loop=True, play_on_awake=True),
        comp("SpikeBallBehaviour", rb=ref("SpikeBall/Track/Ball", "Rigidbody"), force=[60, 0, 0],
             As=ref("SpikeBall", "AudioSource"), DivideBy=6.0)], children=[
        slab("BumpBackOut", -bump_out, 0, -peak, bump_height, look["concrete"]),
        slab("BumpBackIn", -peak, bump_height, -bump_in, 0, look["concrete"]),
        slab("BumpFrontIn", bump_in, 0, peak, bump_height, look["concrete"]),
        slab("BumpFrontOut", peak, bump_height, bump_out, 0, look["concrete"]),
        # The ball's parent sits one metre back, so that the channel's middle is its local x = 1.
        obj("Track", [-1, 0, 0], children=[
            obj("Ball", [1, ball_radius, 0], [
                body(20.0, angularDrag=0.05, constraints=FREEZE_POSITION_Z | FREEZE_ROTATION_X | FREEZE_ROTATION_Y),
                {"type": "SphereCollider", "fields": {"radius": ball_radius}},
                sound("Sounds/HeavyThud", volume=0.8),
                hit_sound("SpikeBall/Track/Ball", "Sounds/HeavyThud", 400.0, barrel_only=False)],
                [shown("Core", look["dark_steel"], [2 * ball_radius] * 3, primitive="Sphere"),
                 shown("Spikes", look["spikes"], [1, 1, 1], mesh=spikes)])])]))

    # CircularSticks: a wheel of sticks turning on a motor hinge, rattling when struck.
    reach = 1.6
    sticks = [obj(f"Stick{i + 1}", rotation=[0, 0, 45 * i], components=[box([0.16, 2 * reach, 0.3])],
                  children=[shown("Wood", look["wood"], [0.16, 2 * reach, 0.3])]) for i in range(4)]
    out.template(obj("CircularSticks", children=[
        obj("Axle", [0, 0, DEPTH / 2 + 0.3], children=[
            shown("Shaft", look["dark_steel"], [0.2, (DEPTH / 2 + 0.3) / 2, 0.2], [0, 0, -(DEPTH / 2 + 0.3) / 2],
                  [90, 0, 0], "Cylinder"),
            shown("Post", look["dark_steel"], [0.3, 4.0, 0.3], [0, -2.0, 0])]),
        obj("Wheel", components=[
            body(30.0, gravity=False, angularDrag=0.0),
            {"type": "HingeJoint", "fields": {"axis": [0, 0, 1], "useMotor": True,
                                              "motor": {"targetVelocity": -90, "force": 1500}}},
            sound("Sounds/WoodImpact", volume=0.7),
            comp("CircularSticks", StickHitSoundSource=ref("CircularSticks/Wheel", "AudioSource", 0),
                 clip={"$asset": "Sounds/WoodImpact"}, magnitudeToMakeSound=10.0),
            sound("Sounds/MotorHum", loop=True, volume=0.05, pitch=0.6),
            comp("ObjectOnMovementSound", As=ref("CircularSticks/Wheel", "AudioSource", 1), minimumMagnitude=1.0)],
            children=sticks + [shown("Hub", look["red"], [0.5, 0.2, 0.5], rotation=[90, 0, 0],
                                     primitive="Cylinder")])]))

    # ForkLoaderBehaviour: a fork-lift platform pushed up between its mast's posts.
    lift_width = 2.4
    out.template(obj("ForkLoader", components=[
        # ForkLoaderBehaviour starts a turn clip again in every physics step the lift spends
        # beyond a turn, so the voices pile up: the source is quiet.
        sound("Sounds/LiftUp", volume=0.15),
        comp("ForkLoaderBehaviour", Lift=ref("ForkLoader/Lift"), YBottom=0.1, YTop=2.4, speed=4800.0,
             ForkLoaderSound=ref("ForkLoader", "AudioSource"), ForkLoaderUp={"$asset": "Sounds/LiftUp"},
             ForkLoaderDown={"$asset": "Sounds/LiftDown"})], children=[
        obj("Mast", [0, 0, DEPTH / 2 + 0.3], [box([0.2, 3.6, 0.2], [-1.0, 1.8, 0]), box([0.2, 3.6, 0.2], [1.0, 1.8, 0])],
            [shown("PostBack", look["factory_green"], [0.2, 3.6, 0.2], [-1.0, 1.8, 0]),
             shown("PostFront", look["factory_green"], [0.2, 3.6, 0.2], [1.0, 1.8, 0]),
             shown("Top", look["stripes"], [2.3, 0.2, 0.25], [0, 3.6, 0])]),
        obj("Lift", [0, 0, 0], [
            body(300.0, drag=1.5, constraints=FREEZE_POSITION_X | FREEZE_POSITION_Z | FREEZE_ROTATION),
            box([lift_width, 0.2, DEPTH - 0.4])], [
            shown("Deck", look["tread"], [lift_width, 0.2, DEPTH - 0.4]),
            shown("Edge", look["stripes"], [lift_width + 0.02, 0.08, DEPTH - 0.38], [0, -0.06, 0]),
            shown("Carriage", look["dark_steel"], [1.8, 0.8, 0.15], [0, 0.3, DEPTH / 2 - 0.1])], tag="Road")]))

    # FlyingRobot: a hovering robot patrolling along the course at the rider's height.
    out.template(obj("FlyingRobot", components=[
        body(10.0, kinematic=True), box([0.8, 0.6, 0.8]),
        comp("FlyingRobot", _Direction=1, Postion=4.0, Time=2.0),
        sound("Sounds/RobotBuzz", loop=True, volume=0.08, play_on_awake=True)], children=[
        shown("Body", look["robot"], [0.8, 0.6, 0.8]),
        shown("Visor", look["lamp_dark"], [0.5, 0.18, 0.05], [0, 0.06, -0.41]),
        shown("EyeLeft", look["lamp"], [0.1, 0.1, 0.05], [-0.12, 0.06, -0.44], primitive="Sphere"),
        shown("EyeRight", look["lamp"], [0.1, 0.1, 0.05], [0.12, 0.06, -0.44], primitive="Sphere"),
        shown("Mast", look["dark_steel"], [0.05, 0.15, 0.05], [0, 0.45, 0], primitive="Cylinder"),
        shown("Rotor", look["dark_steel"], [0.9, 0.02, 0.12], [0, 0.6, 0]),
        shown("Skid", look["dark_steel"], [0.7, 0.05, 0.1], [0, -0.36, 0])]))

    # MoveBuzzer: a buzzing ball of sparks bobbing up and down.
    out.template(obj("MoveBuzzer", components=[
        body(5.0, kinematic=True), {"type": "SphereCollider", "fields": {"radius": 0.4}},
        comp("MoveBuzzer", factor=1),
        sound("Sounds/BuzzerZap", loop=True, volume=0.07, play_on_awake=True)], children=[
        shown("Shell", look["buzzer"], [0.8, 0.8, 0.8], primitive="Sphere"),
        shown("Ring", look["dark_steel"], [1.0, 0.04, 1.0], rotation=[90, 0, 0], primitive="Cylinder"),
        shown("Spikes", look["spikes"], [0.5, 0.5, 0.5], mesh=spikes)]))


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
        "saw": out.material("SawSteel", (0.8, 0.82, 0.85), out.texture("saw_steel", 64, steel((1, 1, 1), 7, 30))),
        "chrome": out.material("Chrome", (0.78, 0.8, 0.84)),
        "red": out.material("Red", red),
        "lamp": out.material("Lamp", (1, 1, 1)),
        "lamp_dark": out.material("LampDark", (0.1, 0.1, 0.12)),
        "factory_green": out.material("FactoryGreen", (0.25, 0.42, 0.3), out.texture("factory_green", 64,
                                                                                      steel((1, 1, 1), 11))),
        "wood": out.material("Wood", (0.55, 0.38, 0.22)),
        "robot": out.material("RobotShell", (0.85, 0.86, 0.9), out.texture("robot_shell", 64, tread((1, 1, 1), 13))),
        "buzzer": out.material("Buzzer", (1, 1, 1), out.texture("buzzer", 64, stripes(yellow, black, 3))),
    }
    look["spike_row"] = out.asset("Meshes", "SpikeRow", spike_row(DEPTH, 0.22, 0.2, 18))
    return look


def build():
    out = Output()
    look = looks(out)
    city(out, look)
    factory(out, look)
    return out


def dumps(document):
    """Indented JSON with short arrays of numbers kept on one line."""
    text = json.dumps(document, indent=2)
    return re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def main():
    build().save(__doc__)


if __name__ == "__main__":
    main()
