#!/usr/bin/env python3
"""Builds a level template from a course description.

A course is a side view along +x: floor pieces, slopes, pits, a spawn point, checkpoints, a finish
line and coins, each placed by x and y (the top of a surface). This script turns that compact
description into the level template the run manager spawns (assets/resources/Levels/...), so that
courses are edited as a list of pieces rather than as the objects and components they become.

    tools/content/course.py tools/content/courses/Beach1.json assets/resources/Levels/Beach/Beach1.json

Description: {"name": "Beach 1", "depth": 4, "pieces": [
    {"kind": "floor", "from": 0, "to": 30, "y": 0},
    {"kind": "slope", "from": [30, 0], "to": [40, 2]},
    {"kind": "pit", "from": 70, "to": 73, "y": -6},
    {"kind": "spawn", "at": [0, 1]},
    {"kind": "checkpoint", "at": [60, 0]},
    {"kind": "coin", "at": [20, 1.5]},
    {"kind": "finish", "at": [95, 0]},
    {"kind": "piece", "template": "Templates/Pieces/Platforms/JumpPad", "at": [50, 0], "rotation": 0,
     "name": "Pad1", "fields": {"JumpPad": {"force": 12}}, "overrides": [...]}]}
Checkpoint and finish "at" is the surface point below them; their trigger volume stands on it.
A piece is an instance of a level piece's template, its root placed at "at" ([x, y] or [x, y, z]) and
turned by "rotation" degrees about the view axis (or [x, y, z] degrees); "fields" sets designer fields
of components on the piece's root by type, "overrides" are template overrides as the asset format
takes them (for objects inside the piece). Its name defaults to the template's name and a number.
Optional: "tag" for the level's root, "children" with objects to add as they are (template
instances, for example).
"""
import json
import math
import os
import re
import sys

THICKNESS = 1.0  # of floor and slope slabs
TRIGGER_SIZE = [1.5, 4.0, 4.0]
# Materials a course may name in "materials" ({"ground": ..., "pit": ...}); these are the defaults.
DEFAULT_MATERIALS = {"ground": "Materials/Beach/Sand", "pit": "Materials/Beach/Rock"}


COIN_REACH = 0.4  # metres: the trigger round a coin of 0.5 across

# How a slab looks (tools/content/looks.py writes the mesh and the materials): tiles of about
# SLAB_TILE metres of the mesh SLAB_TILE_MESH, so that the pictures keep their scale on slabs of any
# length. A ground material in SLAB_SIDES draws the top face; the material it maps to draws the
# front, back and ends. Any other material draws the slab as one plain box.
SLAB_TILE = 4.0
SLAB_TILE_MESH = "Meshes/Themes/SlabTile"
SLAB_SIDES = {
    "Materials/Beach/Sand": "Materials/Beach/SandSide",
    "Materials/Beach/Rock": "Materials/Beach/Rock",
    "Materials/City/Asphalt": "Materials/City/AsphaltSide",
    "Materials/City/Concrete": "Materials/City/Concrete",
    "Materials/Factory/Steel": "Materials/Factory/SteelSide",
    "Materials/Factory/Rust": "Materials/Factory/Rust",
}


def visual(primitive, material, scale, position=None, rotation=None, name="Visual"):
    """A child that only shows: a primitive mesh scaled to the piece, with one material."""
    obj = {"name": name, "scale": [round(v, 4) for v in scale], "components": [
        {"type": "MeshFilter", "fields": {"primitive": primitive}},
        {"type": "MeshRenderer", "fields": {"materials": [{"$asset": material}]}}]}
    if position is not None:
        obj["position"] = position
    if rotation is not None:
        obj["rotation"] = rotation
    return obj


def slab_visual(length, depth, material):
    """What a slab shows: SLAB_TILE_MESH tiles side by side along its length, or one plain box for
    a material without a side picture. Only shows: no collider, tag or body."""
    side = SLAB_SIDES.get(material)
    if side is None:
        return visual("Cube", material, [length, THICKNESS, depth])
    count = max(1, round(length / SLAB_TILE))
    tile = length / count
    tiles = [{"name": f"Tile{i + 1}", "position": [round(-length / 2 + (i + 0.5) * tile, 4), 0, 0],
              "scale": [round(tile / SLAB_TILE, 4), 1, round(depth / SLAB_TILE, 4)], "components": [
                  {"type": "MeshFilter", "fields": {"mesh": {"$asset": SLAB_TILE_MESH}}},
                  {"type": "MeshRenderer", "fields": {"materials": [{"$asset": material}, {"$asset": side}]}}]}
             for i in range(count)]
    return {"name": "Visual", "children": tiles}


def slab(name, x0, y0, x1, y1, depth, material, tag="Road"):
    """A solid box whose top face runs from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    # The centre lies half a thickness below the middle of the top face, along the face's normal.
    nx, ny = -dy / length, dx / length
    cx = (x0 + x1) / 2 - nx * THICKNESS / 2
    cy = (y0 + y1) / 2 - ny * THICKNESS / 2
    obj = {"name": name, "tag": tag, "position": [round(cx, 4), round(cy, 4), 0],
           "components": [{"type": "BoxCollider", "fields": {"size": [round(length, 4), THICKNESS, depth]}}],
           "children": [slab_visual(length, depth, material)]}
    if abs(angle) > 1e-6:
        obj["rotation"] = [0, 0, round(angle, 4)]
    return obj


def piece_instance(piece, numbered):
    """A level piece: an instance of its template with the designer's fields."""
    at = list(piece["at"])
    if len(at) == 2:
        at.append(0)
    instance = {"template": piece["template"],
                "name": piece.get("name") or numbered(piece["template"].rsplit("/", 1)[-1]),
                "position": at}
    rotation = piece.get("rotation", 0)
    if isinstance(rotation, (int, float)):
        rotation = [0, 0, rotation]
    if any(abs(v) > 1e-9 for v in rotation):
        instance["rotation"] = rotation
    if "scale" in piece:
        instance["scale"] = piece["scale"]
    overrides = [{"path": "", "components": [{"type": type_name, "fields": fields}]}
                 for type_name, fields in piece.get("fields", {}).items()]
    overrides += piece.get("overrides", [])
    if overrides:
        instance["overrides"] = overrides
    return instance


def build(course):
    name = course["name"]
    depth = course.get("depth", 4)
    materials = dict(DEFAULT_MATERIALS, **course.get("materials", {}))
    children = []
    counts = {}

    def numbered(kind):
        counts[kind] = counts.get(kind, 0) + 1
        return f"{kind}{counts[kind]}"

    for piece in course["pieces"]:
        kind = piece["kind"]
        if kind == "floor":
            children.append(slab(numbered("Floor"), piece["from"], piece["y"], piece["to"], piece["y"], depth,
                                 materials["ground"]))
        elif kind == "slope":
            (x0, y0), (x1, y1) = piece["from"], piece["to"]
            children.append(slab(numbered("Slope"), x0, y0, x1, y1, depth, materials["ground"]))
        elif kind == "pit":
            # The bottom of a gap: touching it hurts, so a fall ends the run.
            children.append(slab(numbered("PitBottom"), piece["from"], piece["y"], piece["to"], piece["y"], depth,
                                 materials["pit"], tag="Untagged"))
        elif kind == "spawn":
            children.append({"name": "SpawnPoint", "tag": "SpawnLocation", "position": piece["at"] + [0],
                             "components": [{"type": "SpawnLocation",
                                             "fields": {"_SpawnLocation": {"$asset": "Variables/SpawnPosition"}}}]})
        elif kind == "checkpoint":
            x, y = piece["at"]
            cp = numbered("Checkpoint")
            children.append({"name": cp, "position": [x, y + TRIGGER_SIZE[1] / 2 - 0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": TRIGGER_SIZE}},
                {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Checkpoint"}}},
                {"type": "CheckPoint", "fields": {
                    "CheckpointMaterial": {"$asset": "Materials/Checkpoint"},
                    "Sound": {"$ref": f"{name}/{cp}", "component": "AudioSource"},
                    "CheckpointPassed": {"$asset": "Events/CheckpointPassed"}}}],
                "children": [
                    # Two posts and a flag in the checkpoint's own (shared) material, which turns
                    # from red to green when it is passed.
                    visual("Cylinder", "Materials/Checkpoint", [0.12, TRIGGER_SIZE[1] / 2, 0.12],
                           position=[0, 0, -depth / 2 + 0.2], name="PostBack"),
                    visual("Cylinder", "Materials/Checkpoint", [0.12, TRIGGER_SIZE[1] / 2, 0.12],
                           position=[0, 0, depth / 2 - 0.2], name="PostFront"),
                    visual("Cube", "Materials/Checkpoint", [0.05, 0.6, depth - 0.4],
                           position=[0, TRIGGER_SIZE[1] / 2 - 0.4, 0], name="Flag")]})
        elif kind == "finish":
            x, y = piece["at"]
            children.append({"name": "FinishLine", "tag": "finishLine",
                             "position": [x, y + TRIGGER_SIZE[1] / 2 - 0.5, 0], "components": [
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": TRIGGER_SIZE}},
                {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Finish"}}},
                {"type": "FinishLine", "fields": {
                    "Animations": {"$ref": f"{name}/FinishLine/Celebration"},
                    "FinishSound": {"$ref": f"{name}/FinishLine", "component": "AudioSource"}}}],
                "children": [
                    {"name": "Celebration", "active": False, "children": [
                        {"name": "Confetti", "position": [0, 2, 0], "components": [
                            {"type": "ParticleSystem", "fields": {"emissionRateOverTime": 60, "startLifetime": 1.5,
                                                                  "startSize": 0.12,
                                                                  # on through the finish freeze
                                                                  "useUnscaledTime": True}}]}]},
                    visual("Cube", "Materials/Finish", [0.3, 0.5, depth], position=[0, TRIGGER_SIZE[1] / 2, 0],
                           name="Banner"),
                    visual("Cylinder", "Materials/Finish", [0.15, TRIGGER_SIZE[1] / 2, 0.15],
                           position=[0, 0, -depth / 2], name="PostBack"),
                    visual("Cylinder", "Materials/Finish", [0.15, TRIGGER_SIZE[1] / 2, 0.15],
                           position=[0, 0, depth / 2], name="PostFront"),
                    {"name": "Marker", "position": [0, 3, 0], "components": [{"type": "ReachFinishLine"}],
                     "children": [visual("Sphere", "Materials/Gold", [0.5, 0.5, 0.5])]}]})
        elif kind == "coin":
            # A gold disc facing the camera, spinning about the vertical; any bone of the rider
            # passing through its trigger collects it.
            coin = numbered("Coin")
            children.append({
                "name": coin, "tag": "Coin", "position": piece["at"] + [0],
                "components": [
                    {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": COIN_REACH}},
                    {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Coin"}, "playOnAwake": False}},
                    {"type": "CoinBehaviour", "fields": {
                        "coinSound": {"$ref": f"{name}/{coin}", "component": "AudioSource"},
                        "coinTransform": {"$ref": f"{name}/{coin}/Face"}}}],
                "children": [visual("Cylinder", "Materials/Gold", [0.5, 0.04, 0.5], rotation=[90, 0, 0], name="Face")]})
        elif kind == "piece":
            children.append(piece_instance(piece, numbered))
        else:
            raise SystemExit(f"unknown piece kind '{kind}'")
    # Anything else the level carries (a template instance such as the tutorial's guide) as written.
    children.extend(course.get("children", []))
    root = {"name": name, "children": children}
    if "tag" in course:
        root["tag"] = course["tag"]
    return {"object": root}


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1]) as f:
        course = json.load(f)
    with open(sys.argv[2], "w") as f:
        f.write(dumps(build(course)))


def dumps(document):
    """Indented JSON with short arrays of numbers kept on one line."""
    text = json.dumps(document, indent=2)
    return re.sub(r"\[\s*(-?[\d.e+-]+(?:,\s*-?[\d.e+-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def write(path, document):
    """Writes `document` to `path` as dumps() lays it out, making its folder first."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(dumps(document))


if __name__ == "__main__":
    main()
