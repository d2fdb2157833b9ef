#!/usr/bin/env python3
"""Builds the level player template, the rider's clips and its animator controller.

The rider and its ragdoll share one humanoid bone hierarchy (bone objects named "mixamorig:..."),
which the ragdoll swap copies pose by pose, child index by child index; generating both from one
table keeps them identical. Run from the repository root:

    tools/content/player.py assets/resources

writes Templates/Player.json and Animation/Rider/*.json under the given resources folder.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import dumps, visual  # noqa: E402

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
HATS = ["Cap", "Top Hat", "Crown", "Pirate Hat"]  # the hat container's children, in HatNumber order
HAT_LOOKS = {  # primitive, material, scale
    "Cap": ("Sphere", "Materials/Player/Hat", [0.26, 0.12, 0.28]),
    "Top Hat": ("Cylinder", "Materials/Player/Hat", [0.22, 0.14, 0.22]),
    "Crown": ("Cylinder", "Materials/Gold", [0.24, 0.06, 0.24]),
    "Pirate Hat": ("Cube", "Materials/Player/Hat", [0.4, 0.1, 0.16]),
}


def bone_visual(shape):
    """The bone's look, matching its collider (unit primitives scaled to it)."""
    bone = "Materials/Player/Bone"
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


def bone_tree(ragdoll, root_path):
    """The bone hierarchy under `root_path` ("Player/AnimatedModel" or "Player/Ragdoll")."""
    objects = {}
    paths = {}
    for name, parent, position, shape in BONES:
        components = [collider(shape)]
        if ragdoll:
            components.insert(0, {"type": "Rigidbody", "fields": {"mass": RAGDOLL_BONE_MASS, "angularDrag": 0.5}})
            if parent is not None:
                components.append({"type": "HingeJoint", "fields": {
                    "connectedBody": {"$ref": paths[parent], "component": "Rigidbody"},
                    "axis": [1, 0, 0], "useLimits": True, "limits": {"min": -70, "max": 70}}})
        obj = {"name": name, "tag": "Skeleton", "position": position, "components": components,
               "children": [bone_visual(shape)]}
        objects[name] = obj
        paths[name] = (paths[parent] if parent else root_path) + "/" + name
        if parent is not None:
            objects[parent]["children"].append(obj)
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


def hats():
    return {"name": "Hats", "position": [0, 1.78, 0],
            "children": [dict(visual(*HAT_LOOKS[hat]), name=hat, active=False) for hat in HATS]}


def listener(event, calls):
    return {"name": "On" + event, "components": [{"type": "GameEventListener", "fields": {
        "Event": {"$asset": "Events/" + event},
        "Response": {"calls": [{"target": {"$ref": "Player/" + path if path else "Player", "component": comp},
                                "method": method} for path, comp, method in calls]}}}]}


def variable(name):
    return {"UseConstant": False, "Variable": {"$asset": "Variables/" + name}}


def finish_turn():
    """The barrel's look, on a pivot that skids it sideways at the finish.

    The pivot undoes the barrel's half turn, so that its world yaw is 0 however far the barrel has
    rolled; at the finish it sets its own world rotation upright, a little further round each frame
    to 91 degrees, and squeals while it does. The physics body is not turned: the world is frozen
    by then, and the turn is only what the player sees."""
    return {
        "name": "FinishTurn", "rotation": [0, 180, 0],
        "components": [
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Squeal"}, "loop": True}},
            {"type": "rotateOnFinishLevel", "fields": {
                "BarrelSpeed": variable("BarrelSpeed"),
                "SquealingSound": {"$ref": "Player/Barrel/FinishTurn", "component": "AudioSource"}}}],
        # The cylinder primitive stands along y: laid along the barrel's axis (z), the pivot's half
        # turn taken back.
        "children": [visual("Cylinder", "Materials/Player/Wood", [BARREL_RADIUS * 2, BARREL_LENGTH / 2, BARREL_RADIUS * 2],
                            rotation=[90, 180, 0], name="BarrelModel")]}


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
        "children": [bone_tree(False, "Player/AnimatedModel"), {"name": "SkeletonMesh"}, hats()]}
    ragdoll = {
        "name": "Ragdoll", "tag": "Ragdoll", "active": False,
        "position": [0, BARREL_RADIUS, 0], "rotation": [0, 90, 0],
        "children": [bone_tree(True, "Player/Ragdoll"), {"name": "SkeletonMesh"}, hats()]}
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
        ],
        "children": [barrel, rider, ragdoll, listeners]}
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


def controller():
    def clip(name):
        return {"$asset": "Animation/Rider/" + name}

    return {"type": "AnimatorController", "fields": {
        "parameters": [
            {"name": "IsGameStarting", "type": 2, "defaultBool": True},
            {"name": "IsGameEnding", "type": 2},
            {"name": "StopAnimation", "type": 2},
            {"name": "ToTheRight", "type": 2},
            {"name": "SkeletonSpeedAnim", "type": 0, "defaultFloat": 0.5}],
        "states": [
            {"name": "Start", "clip": clip("Idle")},
            {"name": "Run", "clip": clip("Default Run"), "speedParameter": "SkeletonSpeedAnim"},
            {"name": "RunBack", "clip": clip("Default Run"), "speed": -1, "speedParameter": "SkeletonSpeedAnim"},
            {"name": "Stopped"},
            {"name": "Victory", "clip": clip("Victory")}],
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


def write(path, document):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(document))


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    resources = sys.argv[1]
    write(os.path.join(resources, "Templates/Player.json"), player())
    write(os.path.join(resources, "Animation/Rider/Default Run.json"), run_clip())
    write(os.path.join(resources, "Animation/Rider/Idle.json"), idle_clip())
    write(os.path.join(resources, "Animation/Rider/Victory.json"), victory_clip())
    write(os.path.join(resources, "Animation/Rider/RiderController.json"), controller())


if __name__ == "__main__":
    main()
