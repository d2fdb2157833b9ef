#!/usr/bin/env python3
"""Builds the level player template, the menu player, the rider's clips and animator controllers.

The rider and its ragdoll share one humanoid bone hierarchy (bone objects named "mixamorig:..."),
which the ragdoll swap copies pose by pose, child index by child index; generating both from one
table keeps them identical. Both players wear the skins (skins.py lists them): each carries
MainPlayerSkin, the hat models in its hat container (the rider model's child 2), the skull's
renderer whose slot 4 is the shared bone material, and a pivot for the barrel skin's model; the
run skins' clips are written here, beside the default run they replace. Run from the repository
root:

    tools/content/player.py assets/resources

writes Templates/Player.json, Templates/MenuPlayer.json, Animation/Rider/** (Runs/ the run skins'
clips, Menu/ the menu player's) and Materials/Player/** under the given resources folder.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import visual, write  # noqa: E402

# --- tuning: what decides how the game plays ---------------------------------------------------
BARREL_RADIUS = 0.5
BARREL_LENGTH = 1.0
BARREL_MASS = 100.0
RIDER_MASS = 40.0
BARREL_MAX_SPEED = 14          # rad/s once the run starts (7 units/s)
BARREL_ACCELERATION = 300       # lean to barrel angular acceleration
SKELETON_ANGULAR_SPEED = 5.0   # base push of a steering step
SKELETON_MAX_ANGULAR_SPEED = 3.0
RIDER_CENTER_OF_MASS = [0.0, 0.0, 0.0]
JOINT_BREAK_FORCE = 30000.0    # newtons: a hard landing breaks it
RAGDOLL_BONE_MASS = 2.0

# Bones: name, parent, local position (rider space: y up, +z forward), collider.
# Colliders: ("capsule", radius, height, direction, center) / ("box", size, center) / ("sphere", radius, center)
B = "mixamorig:"
BONES = [
    (B + "Hips", None, [0, 0.95, 0], ("box", [0.32, 0.2, 0.2], [0, 0, 0])),
    (B + "Spine", B + "Hips", [0, 0.12, 0], ("box", [0.28, 0.2, 0.16], [0, 0.08, 0])),
    (B + "Spine1", B + "Spine", [0, 0.2, 0], ("box", [0.34, 0.24, 0.18], [0, 0.1, 0])),
    (B + "Neck", B + "Spine1", [0, 0.26, 0], ("capsule", 0.05, 0.14, 1, [0, 0.05, 0])),
    (B + "Head", B + "Neck", [0, 0.1, 0], ("sphere", 0.12, [0, 0.1, 0])),
    (B + "LeftArm", B + "Spine1", [-0.2, 0.22, 0], ("capsule", 0.045, 0.3, 1, [0, -0.14, 0])),
    (B + "LeftForeArm", B + "LeftArm", [0, -0.28, 0], ("capsule", 0.04, 0.28, 1, [0, -0.13, 0])),
    (B + "RightArm", B + "Spine1", [0.2, 0.22, 0], ("capsule", 0.045, 0.3, 1, [0, -0.14, 0])),
    (B + "RightForeArm", B + "RightArm", [0, -0.28, 0], ("capsule", 0.04, 0.28, 1, [0, -0.13, 0])),
    (B + "LeftUpLeg", B + "Hips", [-0.1, -0.05, 0], ("capsule", 0.06, 0.45, 1, [0, -0.21, 0])),
    (B + "LeftLeg", B + "LeftUpLeg", [0, -0.43, 0], ("capsule", 0.05, 0.42, 1, [0, -0.2, 0])),
    (B + "LeftFoot", B + "LeftLeg", [0, -0.42, 0], ("box", [0.09, 0.05, 0.2], [0, -0.02, 0.04])),
    (B + "RightUpLeg", B + "Hips", [0.1, -0.05, 0], ("capsule", 0.06, 0.45, 1, [0, -0.21, 0])),
    (B + "RightLeg", B + "RightUpLeg", [0, -0.43, 0], ("capsule", 0.05, 0.42, 1, [0, -0.2, 0])),
    (B + "RightFoot", B + "RightLeg", [0, -0.42, 0], ("box", [0.09, 0.05, 0.2], [0, -0.02, 0.04])),
]
# --- hats: the hat container's children, in HatNumber order (skins.py numbers the hat skins by it)
# A hat is modelled round the skull's centre (y up, +z the way the rider faces). The container is
# the model's child 2, not a bone: it is authored on the skull of the upright rider and rides on
# the head bone from there (FollowBone), through the run's sway and the ragdoll's tumble alike.
HATS = ["Pirate Hat", "Top Hat", "Viking Helmet", "Crown", "Wizard Hat"]
HAT_LEAN = 0.0
HAT_MATERIALS = {  # Materials/Player/Hats/<name>: (r, g, b)
    "Felt Black": (0.1, 0.1, 0.12),
    "Ribbon Red": (0.72, 0.08, 0.1),
    "Pirate Black": (0.09, 0.08, 0.08),
    "Braid Gold": (0.95, 0.75, 0.2),
    "Skull White": (0.95, 0.94, 0.88),
    "Helmet Steel": (0.62, 0.64, 0.68),
    "Helmet Bronze": (0.72, 0.5, 0.24),
    "Horn": (0.93, 0.88, 0.73),
    "Wizard Blue": (0.24, 0.2, 0.72),
    "Star Yellow": (1.0, 0.88, 0.25),
    "Crown Gold": (1.0, 0.8, 0.22),
    "Jewel Red": (0.86, 0.08, 0.16),
    "Jewel Blue": (0.1, 0.36, 0.92),
}


def hat_part(primitive, material, scale, position, rotation=None, name="Part"):
    return visual(primitive, "Materials/Player/Hats/" + material, scale, position=[round(v, 4) for v in position],
                  rotation=None if rotation is None else [round(v, 3) for v in rotation], name=name)


def pirate_hat():
    flaps = []
    for side, z, tilt in (("Front", 0.15, -30), ("Back", -0.15, 30)):
        top = [0, 0.12 + 0.05 * math.cos(math.radians(tilt)), z + 0.05 * math.sin(math.radians(tilt))]
        flaps += [hat_part("Cube", "Pirate Black", [0.34, 0.1, 0.016], [0, 0.12, z], [tilt, 0, 0], side + "Flap"),
                  hat_part("Cube", "Braid Gold", [0.35, 0.014, 0.024], top, [tilt, 0, 0], side + "Braid")]
    return [hat_part("Cylinder", "Pirate Black", [0.42, 0.005, 0.36], [0, 0.075, 0], name="Brim"),
            hat_part("Sphere", "Pirate Black", [0.24, 0.15, 0.25], [0, 0.095, 0], name="Crown")] + flaps + [
            hat_part("Sphere", "Skull White", [0.05, 0.05, 0.02], [0, 0.125, 0.163], [-30, 0, 0], "Skull")]


def top_hat():
    return [hat_part("Cylinder", "Felt Black", [0.34, 0.005, 0.34], [0, 0.075, 0], name="Brim"),
            hat_part("Cylinder", "Felt Black", [0.2, 0.1, 0.2], [0, 0.175, 0], name="Crown"),
            hat_part("Cylinder", "Ribbon Red", [0.206, 0.018, 0.206], [0, 0.1, 0], name="Band")]


def viking_helmet():
    parts = [hat_part("Sphere", "Helmet Steel", [0.27, 0.22, 0.27], [0, 0.04, 0], name="Dome"),
             hat_part("Cylinder", "Helmet Bronze", [0.276, 0.02, 0.276], [0, 0.0, 0], name="Rim"),
             hat_part("Cube", "Helmet Bronze", [0.03, 0.24, 0.02], [0, 0.05, 0.0], name="Crest"),
             hat_part("Cube", "Helmet Bronze", [0.032, 0.09, 0.02], [0, -0.03, 0.132], name="NoseGuard")]
    for side, sign in (("Left", -1), ("Right", 1)):
        parts += [hat_part("Capsule", "Horn", [0.055, 0.05, 0.055], [0.14 * sign, 0.07, 0], [0, 0, -55 * sign],
                           side + "Horn"),
                  hat_part("Capsule", "Horn", [0.036, 0.04, 0.036], [0.2 * sign, 0.14, 0], [0, 0, -20 * sign],
                           side + "HornTip")]
    return parts


def crown():
    parts = [hat_part("Cylinder", "Crown Gold", [0.23, 0.03, 0.23], [0, 0.075, 0], name="Band")]
    for i in range(8):
        a = 2 * math.pi * i / 8
        parts.append(hat_part("Cube", "Crown Gold", [0.05, 0.05, 0.012],
                              [0.113 * math.sin(a), 0.112, 0.113 * math.cos(a)], [0, math.degrees(a), 45],
                              "Point%d" % (i + 1)))
        parts.append(hat_part("Sphere", "Crown Gold", [0.022, 0.022, 0.022],
                              [0.113 * math.sin(a), 0.152, 0.113 * math.cos(a)], name="Pearl%d" % (i + 1)))
    for i in range(4):
        a = 2 * math.pi * i / 4
        parts.append(hat_part("Sphere", "Jewel Red" if i % 2 == 0 else "Jewel Blue", [0.032, 0.032, 0.02],
                              [0.117 * math.sin(a), 0.075, 0.117 * math.cos(a)], [0, math.degrees(a), 0],
                              "Jewel%d" % (i + 1)))
    return parts


def wizard_hat():
    parts = [hat_part("Cylinder", "Wizard Blue", [0.4, 0.005, 0.4], [0, 0.07, 0], name="Brim")]
    tiers = 8
    y = 0.07
    for i in range(tiers):
        r = 0.108 * (1 - i / (tiers + 0.6))
        # Each tier a little further back and tilted with it: the tip droops behind.
        z = -0.0035 * i * i
        parts.append(hat_part("Cylinder", "Wizard Blue", [2 * r, 0.024, 2 * r], [0, y + 0.024, z], [-2.5 * i, 0, 0],
                              "Tier%d" % (i + 1)))
        y += 0.043
    parts.append(hat_part("Sphere", "Star Yellow", [0.035, 0.035, 0.035], [0, y + 0.01, -0.0035 * tiers * tiers],
                          name="Tip"))
    for i, (tier, a) in enumerate(((1, 40), (3, 160), (4, 280), (6, 100))):
        r = 0.108 * (1 - tier / (tiers + 0.6)) + 0.003
        parts.append(hat_part("Cube", "Star Yellow", [0.03, 0.03, 0.008],
                              [r * math.sin(math.radians(a)), 0.07 + 0.024 + 0.043 * tier,
                               r * math.cos(math.radians(a)) - 0.0035 * tier * tier], [0, a, 45], "Star%d" % (i + 1)))
    return parts


HAT_MODELS = {"Pirate Hat": pirate_hat, "Top Hat": top_hat, "Viking Helmet": viking_helmet, "Crown": crown,
              "Wizard Hat": wizard_hat}


def bone_visual(shape):
    """The bone's look, matching its collider (unit primitives scaled to it)."""
    bone = BONE_MATERIAL
    kind = shape[0]
    if kind == "box":
        return visual("Cube", bone, shape[1], position=shape[2])
    if kind == "sphere":
        d = shape[1] * 2
        return visual("Sphere", bone, [d, d, d], position=shape[2])
    radius, height = shape[1], shape[2]
    return visual("Capsule", bone, [radius * 2, height / 2, radius * 2], position=shape[4])


def collider(shape):
    kind = shape[0]
    if kind == "box":
        return {"type": "BoxCollider", "fields": {"size": shape[1], "center": shape[2]}}
    if kind == "sphere":
        return {"type": "SphereCollider", "fields": {"radius": shape[1], "center": shape[2]}}
    return {"type": "CapsuleCollider", "fields": {"radius": shape[1], "height": shape[2], "direction": shape[3],
                                                  "center": shape[4]}}


BONE_MATERIAL = "Materials/Player/Bone"
BONE_COLOUR = (0.93, 0.91, 0.84)  # the default skeleton skin's, which the skins put back
BONE_MATERIAL_SLOT = 4  # where the skeleton skins find the bone material on the skeleton's renderer


def skeleton_renderer(look, skins):
    """Makes the skull's look the skeleton's renderer: slot 4 is the bone material that every
    bone's look shares, which a skeleton skin recolours in place (ChangeBoneMaterial, on the
    animated model's skull only). The primitive has one sub-mesh, which each slot draws again:
    every slot holds the bone material, so the repeats cover the same pixels alike."""
    look["components"][1]["fields"]["materials"] = [{"$asset": BONE_MATERIAL}] * (BONE_MATERIAL_SLOT + 1)
    if skins:
        look["components"].append({"type": "ChangeBoneMaterial"})
    return look


def bone_tree(ragdoll, root_path, physics=True):
    """The bone hierarchy under `root_path` ("Player/AnimatedModel" or "Player/Ragdoll").

    Without `physics` (the menu player, which only stands and dances) the bones are looks alone:
    no colliders, bodies, joints or damage particles."""
    objects = {}
    paths = {}
    for name, parent, position, shape in BONES:
        components = [collider(shape)] if physics else []
        if ragdoll and physics:
            components.insert(0, {"type": "Rigidbody", "fields": {"mass": RAGDOLL_BONE_MASS, "angularDrag": 0.5}})
            if parent is not None:
                components.append({"type": "HingeJoint", "fields": {
                    "connectedBody": {"$ref": paths[parent], "component": "Rigidbody"},
                    "axis": [1, 0, 0], "useLimits": True, "limits": {"min": -70, "max": 70}}})
        look = bone_visual(shape)
        if name == B + "Head":
            skeleton_renderer(look, skins=not ragdoll)
        obj = {"name": name, "tag": "Skeleton", "position": position, "children": [look]}
        if components:
            obj["components"] = components
        objects[name] = obj
        paths[name] = (paths[parent] if parent else root_path) + "/" + name
        if parent is not None:
            objects[parent]["children"].append(obj)
    if not physics:
        return objects[B + "Hips"]
    # The damage particles ride on the chest of the animated rider; the ragdoll holds an empty
    # object in their place so both hierarchies keep the same child counts.
    chest = objects[B + "Spine1"]
    if ragdoll:
        chest["children"].append({"name": "PSDamage", "active": False})
    else:
        chest["children"].append({"name": "PSDamage", "tag": "PSDamage", "position": [0, 0.1, 0.1], "components": [
            {"type": "ParticleSystem", "fields": {"emissionRateOverTime": 0, "startLifetime": 0.6, "startSize": 0.05}},
            {"type": "SkeletonHealthRenderer", "fields": {
                "collisionTime": {"UseConstant": False, "Variable": {"$asset": "Variables/CollisionTime"}}}}]})
    return objects[B + "Hips"]


def skull_centre(lean):
    """Where the skull's centre is (rider space) with the spine leant forward by `lean` degrees."""
    place = {name: (parent, position) for name, parent, position, _ in BONES}
    spine = [0.0, 0.0, 0.0]
    name = B + "Spine"
    while name is not None:
        parent, position = place[name]
        spine = [a + b for a, b in zip(spine, position)]
        name = parent
    above = 0.0  # the spine to the skull's centre, straight up
    for name in (B + "Spine1", B + "Neck", B + "Head"):
        above += place[name][1][1]
    above += BONES[[bone[0] for bone in BONES].index(B + "Head")][3][2][1]
    a = math.radians(lean)
    return [0.0, spine[1] + above * math.cos(a), spine[2] + above * math.sin(a)]


def hats(model):
    """The hat container (child 2 of the rider model at `model`): every hat, hidden; the skins show
    one. It keeps its place on the head bone."""
    return {"name": "Hats", "position": [round(v, 4) for v in skull_centre(HAT_LEAN)], "rotation": [HAT_LEAN, 0, 0],
            "components": [{"type": "FollowBone", "fields": {"Bone": {"$ref": model + "/" + bone_path(B + "Head")}}}],
            "children": [{"name": hat, "active": False, "children": HAT_MODELS[hat]()} for hat in HATS]}


def listener(event, calls):
    return {"name": "On" + event, "components": [{"type": "GameEventListener", "fields": {
        "Event": {"$asset": "Events/" + event},
        "Response": {"calls": [{"target": {"$ref": "Player/" + path if path else "Player", "component": comp},
                                "method": method} for path, comp, method in calls]}}}]}


def variable(name):
    return {"UseConstant": False, "Variable": {"$asset": "Variables/" + name}}


def finish_turn():
    """The pivot the barrel's look is spawned on, which skids it sideways at the finish.

    The look is the worn barrel skin's model (MainPlayerSkin spawns it here). The pivot undoes the
    barrel's half turn, so that its world yaw is 0 however far the barrel has rolled; at the finish
    it sets its own world rotation upright, a little further round each frame to 91 degrees, and
    squeals while it does. The physics body is not turned: the world is frozen by then, and the
    turn is only what the player sees."""
    return {
        "name": "FinishTurn", "rotation": [0, 180, 0],
        "components": [
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Squeal"}, "loop": True}},
            {"type": "rotateOnFinishLevel", "fields": {
                "BarrelSpeed": variable("BarrelSpeed"),
                "SquealingSound": {"$ref": "Player/Barrel/FinishTurn", "component": "AudioSource"}}}]}


def skins(root, barrel_parent):
    """The skin applier on a player root: it dresses the model in the worn skins on creation."""
    return {"type": "MainPlayerSkin", "fields": {
        "AnimatedModel": {"$ref": root + "/AnimatedModel"},
        "Ragdoll": {"$ref": root + "/Ragdoll"},
        "TPoseClip": {"$asset": MENU_CLIPS + T_POSE},
        "BarrelSpawnParent": {"$ref": root + "/" + barrel_parent}}}


def player():
    barrel = {
        "name": "Barrel", "tag": "barrel",
        # Turned half about y: the barrel's own +z (its spin axis) points along world -z, so a
        # positive spin about it rolls the barrel forward along +x.
        "rotation": [0, 180, 0],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": BARREL_MASS, "angularDrag": 0.05, "constraints": 8 | 16 | 32}},
            {"type": "CylinderCollider", "fields": {"radius": BARREL_RADIUS, "height": BARREL_LENGTH, "direction": 2}},
            {"type": "HingeJoint", "fields": {
                "connectedBody": {"$ref": "Player/AnimatedModel", "component": "Rigidbody"},
                "anchor": [0, 0, 0], "axis": [0, 0, 1],
                "breakForce": JOINT_BREAK_FORCE}},
            {"type": "AudioSource"},
            {"type": "BarrelScript", "fields": {
                "BarrelHitAS": {"$ref": "Player/Barrel", "component": "AudioSource"},
                "BarrelHitClip": {"$asset": "Sounds/BarrelHit"}}},
            # Grass and palms bend away from the barrel as it rolls through them: a gentle push
            # (the bend grows with the height above a plant's foot, so a tall palm sways metres
            # at the default strength).
            {"type": "FoliageInteractor", "fields": {"interactRadius": 1.6, "interactStrength": 0.5}},
        ],
        "children": [finish_turn()]}
    rider = {
        "name": "AnimatedModel",
        "position": [0, BARREL_RADIUS, 0],
        # Turned a quarter about y: the rider faces +x, and leaning along the course turns it
        # about its own x axis.
        "rotation": [0, 90, 0],
        "components": [
            {"type": "Rigidbody", "fields": {"mass": RIDER_MASS, "angularDrag": 3, "useGravity": False,
                                             "constraints": 8}},
            {"type": "Animator", "fields": {"controller": {"$asset": "Animation/Rider/RiderController"}}},
            {"type": "AnimatedModelScript", "fields": {
                "SkeletonAngularSpeed": SKELETON_ANGULAR_SPEED,
                "SkeletonMaxAnuglarSpeed": SKELETON_MAX_ANGULAR_SPEED,
                "CenterOfMass": RIDER_CENTER_OF_MASS,
                "BarrelSpeed": variable("BarrelSpeed"),
                "_Difficutly": variable("Difficulty"),
                "IsBreakPressed": variable("BrakePressed")}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Footsteps"}, "loop": True}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/RiderStart"}, "playOnAwake": True}},
            {"type": "AnimatorBehaviour", "fields": {
                "BarrelSpeed": variable("BarrelSpeed"),
                "LegsMoving": {"$ref": "Player/AnimatedModel", "component": "AudioSource", "index": 0},
                "StartSound": {"$ref": "Player/AnimatedModel", "component": "AudioSource", "index": 1}}},
        ],
        "children": [bone_tree(False, "Player/AnimatedModel"), {"name": "SkeletonMesh"}, hats("Player/AnimatedModel")]}
    ragdoll = {
        "name": "Ragdoll", "tag": "Ragdoll", "active": False,
        "position": [0, BARREL_RADIUS, 0], "rotation": [0, 90, 0],
        "children": [bone_tree(True, "Player/Ragdoll"), {"name": "SkeletonMesh"}, hats("Player/Ragdoll")]}
    listeners = {"name": "Listeners", "children": [
        listener("GameStart", [("", "PlayerMovementScript", "GameRunning"),
                               ("AnimatedModel", "AnimatedModelScript", "RemoveConstraints"),
                               ("AnimatedModel", "AnimatorBehaviour", "StartRunAnimation")]),
        listener("CameraAnimated", [("AnimatedModel", "AnimatedModelScript", "OnCameraAnimated")]),
        listener("GameLost", [("Barrel", "BarrelScript", "GameLost"),
                              ("AnimatedModel", "AnimatorBehaviour", "StopAnimation")]),
        listener("LevelFinished", [("AnimatedModel", "AnimatorBehaviour", "StartVictoryAnimation"),
                                   ("Barrel/FinishTurn", "rotateOnFinishLevel", "RotateAtFinish")]),
    ]}
    root = {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "PlayerMovementScript", "fields": {
                "Skeleton": {"$ref": "Player/AnimatedModel"},
                "barrelObject": {"$ref": "Player/Barrel"},
                "BarrelMaxSpeed": BARREL_MAX_SPEED, "BarrelAcceleration": BARREL_ACCELERATION,
                "BarrelSpeed": {"$asset": "Variables/BarrelSpeed"},
                "BarrelAngularSpeed": {"$asset": "Variables/BarrelAngularSpeed"}}},
            {"type": "RagDollChangeScript", "fields": {
                "AnimatedModel": {"$ref": "Player/AnimatedModel"}, "Ragdoll": {"$ref": "Player/Ragdoll"}}},
            skins("Player", "Barrel/FinishTurn"),
        ],
        "children": [barrel, rider, ragdoll, listeners]}
    return {"object": root}


# --- the menu player ---------------------------------------------------------------------------
# The rider and its barrel standing on a turntable in the main menu, dressed like the level's
# player (the same bones, hats and skull renderer) and placed alike: the barrel's centre at the
# root, the rider on top facing +x. Nothing in it has a body: it only dances and turns.
STAND_RADIUS = 0.95
STAND_MATERIALS = {"Base": (0.2, 0.22, 0.3), "Plate": (0.3, 0.34, 0.46), "Trim": (0.95, 0.75, 0.25),
                   "Top": (0.42, 0.47, 0.62)}  # Materials/Player/Stand/<name>


def stand():
    """The turntable: a plate on a wider base, a gold trim and studs, its top where the barrel rests."""
    top = -BARREL_RADIUS

    def disc(name, material, radius, y0, y1):
        return visual("Cylinder", "Materials/Player/Stand/" + material, [radius * 2, (y1 - y0) / 2, radius * 2],
                      position=[0, round((y0 + y1) / 2, 4), 0], name=name)

    studs = [visual("Sphere", "Materials/Player/Stand/Trim", [0.06, 0.03, 0.06],
                    position=[round(0.86 * math.cos(2 * math.pi * i / 12), 4), round(top - 0.01, 4),
                              round(0.86 * math.sin(2 * math.pi * i / 12), 4)], name="Stud%d" % (i + 1))
             for i in range(12)]
    return {"name": "Stand", "children": [
        disc("Top", "Top", STAND_RADIUS - 0.15, top - 0.01, top),
        disc("Plate", "Plate", STAND_RADIUS, top - 0.09, top - 0.01),
        disc("Trim", "Trim", STAND_RADIUS + 0.012, top - 0.04, top - 0.015),
        disc("Base", "Base", STAND_RADIUS + 0.1, top - 0.16, top - 0.09)] + studs}


def menu_player():
    rider = {
        "name": "AnimatedModel", "position": [0, BARREL_RADIUS, 0], "rotation": [0, 90, 0],
        "components": [{"type": "Animator", "fields": {"controller": {"$asset": MENU_CLIPS + "MenuController"}}}],
        "children": [bone_tree(False, "MenuPlayer/AnimatedModel", physics=False), {"name": "SkeletonMesh"}, hats("MenuPlayer/AnimatedModel")]}
    ragdoll = {
        "name": "Ragdoll", "active": False, "position": [0, BARREL_RADIUS, 0], "rotation": [0, 90, 0],
        "children": [bone_tree(True, "MenuPlayer/Ragdoll", physics=False), {"name": "SkeletonMesh"}, hats("MenuPlayer/Ragdoll")]}
    root = {
        "name": "MenuPlayer",
        "components": [
            skins("MenuPlayer", "BarrelSpawnParent"),
            {"type": "RotateSkeletonCharacter", "fields": {"Stand": {"$ref": "MenuPlayer/Stand"}, "rotateSpeed": 20}}],
        # The barrel's pivot turned as the level's is once the body's half turn is taken back.
        "children": [stand(), rider, ragdoll, {"name": "BarrelSpawnParent"}]}
    return {"object": root}


# --- clips ---------------------------------------------------------------------------------------

def sampled(path, length, samples, angles):
    """A curve of rotations about the bone's x axis: angles(t) in degrees at evenly spaced times."""
    keys = []
    for i in range(samples + 1):
        t = length * i / samples
        keys.append({"time": round(t, 4), "value": [round(angles(t), 3), 0, 0]})
    return {"path": path, "rotationKeys": keys}


def bone_path(name):
    chain = []
    lookup = {bone[0]: bone[1] for bone in BONES}
    while name is not None:
        chain.append(name)
        name = lookup[name]
    return "/".join(reversed(chain))


def run_clip():
    length = 0.7
    w = 2 * math.pi / length
    curves = [
        sampled(bone_path(B + "LeftUpLeg"), length, 8, lambda t: 35 * math.sin(w * t)),
        sampled(bone_path(B + "RightUpLeg"), length, 8, lambda t: -35 * math.sin(w * t)),
        sampled(bone_path(B + "LeftLeg"), length, 8, lambda t: 30 + 30 * math.sin(w * t + 1.2)),
        sampled(bone_path(B + "RightLeg"), length, 8, lambda t: 30 - 30 * math.sin(w * t + 1.2)),
        sampled(bone_path(B + "LeftArm"), length, 8, lambda t: -30 * math.sin(w * t)),
        sampled(bone_path(B + "RightArm"), length, 8, lambda t: 30 * math.sin(w * t)),
        sampled(bone_path(B + "Spine"), length, 8, lambda t: 8 + 2 * math.sin(2 * w * t)),
    ]
    return {"type": "AnimationClip", "fields": {"length": length, "loop": True, "curves": curves}}


def idle_clip():
    length = 2.0
    w = 2 * math.pi / length
    curves = [sampled(bone_path(B + "Spine"), length, 8, lambda t: 2 * math.sin(w * t)),
              sampled(bone_path(B + "Head"), length, 8, lambda t: -3 * math.sin(w * t))]
    return {"type": "AnimationClip", "fields": {"length": length, "loop": True, "curves": curves}}


def victory_clip():
    length = 0.8
    w = 2 * math.pi / length
    curves = [sampled(bone_path(B + "LeftArm"), length, 8, lambda t: -160 + 15 * math.sin(w * t)),
              sampled(bone_path(B + "RightArm"), length, 8, lambda t: -160 - 15 * math.sin(w * t)),
              sampled(bone_path(B + "Head"), length, 8, lambda t: -10 + 5 * math.sin(w * t))]
    return {"type": "AnimationClip", "fields": {"length": length, "loop": True, "curves": curves}}


def keyed(path, length, samples, angles, positions=None):
    """A curve of Euler rotations: angles(t) -> [x, y, z] degrees at evenly spaced times (and
    positions(t) -> [x, y, z] when given)."""
    curve = {"path": path, "rotationKeys": []}
    if positions is not None:
        curve["positionKeys"] = []
    for i in range(samples + 1):
        t = length * i / samples
        curve["rotationKeys"].append({"time": round(t, 4), "value": [round(v, 3) for v in angles(t)]})
        if positions is not None:
            curve["positionKeys"].append({"time": round(t, 4), "value": [round(v, 4) for v in positions(t)]})
    return curve


def clip(length, curves, loop=True):
    return {"type": "AnimationClip", "fields": {"length": length, "loop": loop, "curves": curves}}


# The run skins. Each plays in the run states in place of "Default Run" (at the run's speed
# parameter), so each is one loop of strides; the hips stay where the default leaves them (their
# place is the rider's body on the barrel) and the spine keeps about the default's lean, which the
# hats are set for. Rotations about x swing a limb backwards (positive) or forwards (negative).

def sprint_clip():
    length = 0.46
    w = 2 * math.pi / length
    curves = [
        sampled(bone_path(B + "LeftUpLeg"), length, 12, lambda t: 55 * math.sin(w * t)),
        sampled(bone_path(B + "RightUpLeg"), length, 12, lambda t: -55 * math.sin(w * t)),
        sampled(bone_path(B + "LeftLeg"), length, 12, lambda t: 50 + 45 * math.sin(w * t + 1.2)),
        sampled(bone_path(B + "RightLeg"), length, 12, lambda t: 50 - 45 * math.sin(w * t + 1.2)),
        sampled(bone_path(B + "LeftArm"), length, 12, lambda t: -65 * math.sin(w * t)),
        sampled(bone_path(B + "RightArm"), length, 12, lambda t: 65 * math.sin(w * t)),
        sampled(bone_path(B + "LeftForeArm"), length, 12, lambda t: -85),
        sampled(bone_path(B + "RightForeArm"), length, 12, lambda t: -85),
        sampled(bone_path(B + "Spine"), length, 12, lambda t: 11 + 3 * math.sin(2 * w * t)),
        sampled(bone_path(B + "Neck"), length, 12, lambda t: -6),
    ]
    return clip(length, curves)


def zombie_clip():
    length = 1.4
    w = 2 * math.pi / length
    curves = [
        # One leg drags: the left swings, the right barely leaves the barrel.
        sampled(bone_path(B + "LeftUpLeg"), length, 14, lambda t: 22 * math.sin(w * t)),
        sampled(bone_path(B + "RightUpLeg"), length, 14, lambda t: -8 * math.sin(w * t)),
        sampled(bone_path(B + "LeftLeg"), length, 14, lambda t: 12 + 10 * math.sin(w * t + 1.0)),
        sampled(bone_path(B + "RightLeg"), length, 14, lambda t: 6),
        sampled(bone_path(B + "LeftFoot"), length, 14, lambda t: 15),
        # Both arms held out in front, bobbing out of step.
        keyed(bone_path(B + "LeftArm"), length, 14, lambda t: [-85 + 6 * math.sin(w * t), 0, -6]),
        keyed(bone_path(B + "RightArm"), length, 14, lambda t: [-80 - 6 * math.sin(w * t + 0.8), 0, 6]),
        sampled(bone_path(B + "LeftForeArm"), length, 14, lambda t: -12),
        sampled(bone_path(B + "RightForeArm"), length, 14, lambda t: -18),
        keyed(bone_path(B + "Spine"), length, 14, lambda t: [7 + 2 * math.sin(2 * w * t), 0, 5 * math.sin(w * t)]),
        # The head lolls to one side and rolls with the gait.
        keyed(bone_path(B + "Head"), length, 14, lambda t: [12, 8 * math.sin(w * t), 22 + 8 * math.sin(w * t + 0.5)]),
    ]
    return clip(length, curves)


def moonwalk_clip():
    length = 1.1
    w = 2 * math.pi / length

    def knee(phase):  # the leg in front bends at the knee, its heel up; the other slides back straight
        return lambda t: 8 + 52 * max(0.0, math.sin(w * t + phase))

    def foot(phase):
        return lambda t: 40 * max(0.0, math.sin(w * t + phase))

    curves = [
        sampled(bone_path(B + "LeftUpLeg"), length, 16, lambda t: 22 * math.sin(w * t) - 8),
        sampled(bone_path(B + "RightUpLeg"), length, 16, lambda t: -22 * math.sin(w * t) - 8),
        sampled(bone_path(B + "LeftLeg"), length, 16, knee(math.pi / 2)),
        sampled(bone_path(B + "RightLeg"), length, 16, knee(-math.pi / 2)),
        sampled(bone_path(B + "LeftFoot"), length, 16, foot(math.pi / 2)),
        sampled(bone_path(B + "RightFoot"), length, 16, foot(-math.pi / 2)),
        # Arms low and loose, one hand forward; the chin up.
        keyed(bone_path(B + "LeftArm"), length, 16, lambda t: [-12 + 10 * math.sin(w * t), 0, -12]),
        keyed(bone_path(B + "RightArm"), length, 16, lambda t: [-35, 0, 10]),
        sampled(bone_path(B + "RightForeArm"), length, 16, lambda t: -55),
        sampled(bone_path(B + "Spine"), length, 16, lambda t: 5 + 2 * math.sin(2 * w * t)),
        sampled(bone_path(B + "Head"), length, 16, lambda t: -10 + 4 * math.sin(2 * w * t)),
    ]
    return clip(length, curves)


def robot_clip():
    length = 0.9
    w = 2 * math.pi / length

    def snap(t, phase=0.0):  # a square-ish wave: the limbs jump between poses and hold them
        return math.tanh(4 * math.sin(w * t + phase))

    curves = [
        sampled(bone_path(B + "LeftUpLeg"), length, 18, lambda t: 28 * snap(t)),
        sampled(bone_path(B + "RightUpLeg"), length, 18, lambda t: -28 * snap(t)),
        sampled(bone_path(B + "LeftLeg"), length, 18, lambda t: 4),
        sampled(bone_path(B + "RightLeg"), length, 18, lambda t: 4),
        sampled(bone_path(B + "LeftArm"), length, 18, lambda t: -35 * snap(t)),
        sampled(bone_path(B + "RightArm"), length, 18, lambda t: 35 * snap(t)),
        sampled(bone_path(B + "LeftForeArm"), length, 18, lambda t: -90),
        sampled(bone_path(B + "RightForeArm"), length, 18, lambda t: -90),
        sampled(bone_path(B + "Spine"), length, 18, lambda t: 6),
        keyed(bone_path(B + "Head"), length, 18, lambda t: [0, 30 * snap(t / 2, 0.4), 0]),
    ]
    return clip(length, curves)


RUN_CLIPS = "Animation/Rider/Runs/"  # the run skins' clips, by skin name
RUNS = {"Default Run": run_clip, "Sprint": sprint_clip, "Zombie Shuffle": zombie_clip, "Moonwalk": moonwalk_clip,
        "Robot Walk": robot_clip}

# --- the menu player's clips: its dance (which the worn run replaces by name) and the T-pose
MENU_CLIPS = "Animation/Rider/Menu/"
MENU_DANCE = "Running@Silly Dancing"
T_POSE = "T-Pose"


def dance_clip():
    length = 1.6
    w = 2 * math.pi / length
    curves = [
        keyed(bone_path(B + "Hips"), length, 16, lambda t: [0, 18 * math.sin(w * t), 6 * math.sin(2 * w * t)],
              lambda t: [0, 0.95 - 0.04 * abs(math.sin(w * t)), 0]),
        keyed(bone_path(B + "Spine"), length, 16, lambda t: [4, 0, -8 * math.sin(2 * w * t)]),
        keyed(bone_path(B + "LeftArm"), length, 16, lambda t: [0, 0, -150 + 25 * math.sin(2 * w * t)]),
        keyed(bone_path(B + "RightArm"), length, 16, lambda t: [0, 0, 150 + 25 * math.sin(2 * w * t)]),
        keyed(bone_path(B + "LeftForeArm"), length, 16, lambda t: [0, 0, -35 * math.sin(2 * w * t + 1)]),
        keyed(bone_path(B + "RightForeArm"), length, 16, lambda t: [0, 0, -35 * math.sin(2 * w * t + 1)]),
        sampled(bone_path(B + "LeftUpLeg"), length, 16, lambda t: -30 * max(0.0, math.sin(w * t))),
        sampled(bone_path(B + "RightUpLeg"), length, 16, lambda t: -30 * max(0.0, -math.sin(w * t))),
        sampled(bone_path(B + "LeftLeg"), length, 16, lambda t: 50 * max(0.0, math.sin(w * t))),
        sampled(bone_path(B + "RightLeg"), length, 16, lambda t: 50 * max(0.0, -math.sin(w * t))),
        keyed(bone_path(B + "Head"), length, 16, lambda t: [-5, 0, 14 * math.sin(2 * w * t)]),
    ]
    return clip(length, curves)


def t_pose_clip():
    """Every bone at rest but the arms, straight out to the sides: one key each."""
    curves = [{"path": bone_path(name), "rotationKeys": [{"time": 0, "value": [0, 0, 0]}]} for name, _, _, _ in BONES]
    for curve in curves:
        if curve["path"].endswith(B + "LeftArm"):
            curve["rotationKeys"][0]["value"] = [0, 0, -90]
        elif curve["path"].endswith(B + "RightArm"):
            curve["rotationKeys"][0]["value"] = [0, 0, 90]
        elif curve["path"] == B + "Hips":
            curve["positionKeys"] = [{"time": 0, "value": BONES[0][2]}]
    return clip(0, curves, loop=False)


def menu_controller():
    return {"type": "AnimatorController", "fields": {
        "states": [{"name": "Dance", "clip": {"$asset": MENU_CLIPS + MENU_DANCE}}],
        "defaultState": "Dance"}}


def controller():
    def asset(name):
        return {"$asset": "Animation/Rider/" + name}

    run = {"$asset": RUN_CLIPS + "Default Run"}

    return {"type": "AnimatorController", "fields": {
        "parameters": [
            {"name": "IsGameStarting", "type": 2, "defaultBool": True},
            {"name": "IsGameEnding", "type": 2},
            {"name": "StopAnimation", "type": 2},
            {"name": "ToTheRight", "type": 2},
            {"name": "SkeletonSpeedAnim", "type": 0, "defaultFloat": 0.5}],
        "states": [
            {"name": "Start", "clip": asset("Idle")},
            {"name": "Run", "clip": run, "speedParameter": "SkeletonSpeedAnim"},
            {"name": "RunBack", "clip": run, "speed": -1, "speedParameter": "SkeletonSpeedAnim"},
            {"name": "Stopped"},
            {"name": "Victory", "clip": asset("Victory")}],
        "defaultState": "Start",
        "transitions": [
            # Death wins over the finish: a rider lost after finishing (a joint breaking at the
            # line) stops rather than cheering.
            {"from": "Any", "to": "Stopped", "conditions": [{"parameter": "StopAnimation", "mode": 0}], "duration": 0},
            {"from": "Any", "to": "Victory", "conditions": [{"parameter": "IsGameEnding", "mode": 0},
                                                            {"parameter": "StopAnimation", "mode": 1}], "duration": 0.2},
            {"from": "Start", "to": "Run", "conditions": [{"parameter": "IsGameStarting", "mode": 1},
                                                          {"parameter": "ToTheRight", "mode": 0}]},
            {"from": "Start", "to": "RunBack", "conditions": [{"parameter": "IsGameStarting", "mode": 1},
                                                              {"parameter": "ToTheRight", "mode": 1}]},
            {"from": "Run", "to": "RunBack", "conditions": [{"parameter": "ToTheRight", "mode": 1}], "duration": 0.15},
            {"from": "RunBack", "to": "Run", "conditions": [{"parameter": "ToTheRight", "mode": 0}], "duration": 0.15}],
    }}


def material(colour):
    return {"type": "Material", "fields": {"color": list(colour) + [1]}}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    resources = sys.argv[1]
    write(os.path.join(resources, "Templates/Player.json"), player())
    write(os.path.join(resources, "Templates/MenuPlayer.json"), menu_player())
    write(os.path.join(resources, BONE_MATERIAL + ".json"), material(BONE_COLOUR))
    for name, colour in HAT_MATERIALS.items():
        write(os.path.join(resources, "Materials/Player/Hats/" + name + ".json"), material(colour))
    for name, colour in STAND_MATERIALS.items():
        write(os.path.join(resources, "Materials/Player/Stand/" + name + ".json"), material(colour))
    for name, make in RUNS.items():
        write(os.path.join(resources, RUN_CLIPS + name + ".json"), make())
    write(os.path.join(resources, "Animation/Rider/Idle.json"), idle_clip())
    write(os.path.join(resources, "Animation/Rider/Victory.json"), victory_clip())
    write(os.path.join(resources, "Animation/Rider/RiderController.json"), controller())
    write(os.path.join(resources, MENU_CLIPS + MENU_DANCE + ".json"), dance_clip())
    write(os.path.join(resources, MENU_CLIPS + T_POSE + ".json"), t_pose_clip())
    write(os.path.join(resources, MENU_CLIPS + "MenuController.json"), menu_controller())


if __name__ == "__main__":
    main()
