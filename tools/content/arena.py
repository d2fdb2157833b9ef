#!/usr/bin/env python3
"""Builds the online arena: its scene (build index 4), its level and its networked player.

- assets/scenes/Arena.json: the level rig of every level scene, made for a match. The run manager
  has MultiplayerLevel set (so the room spawns the level and the players), the HUD is a
  NetworkUIManager whose restart also skips the camera's fly-by, and instead of the START button
  the level-start overlay holds the countdown (MultiplayerCountDown), which raises the start event
  on every client at the same moment of the room's clock. The arena is no catalogue level: its
  game-over panel offers no skip. GameSetup carries GameSetupController (a networked player on
  request, for a button to bind).
- Templates/Arena/Beach1.json: the arena's course, a beach wide enough for four riders side by
  side (the run manager spreads the room's players over lanes ArenaLaneSpacing apart along the view
  axis, the first on the spawn point). The room's master spawns it by the name "Beach1".
- Templates/Arena/Player.json: the networked player ("Player" in the room), the game's player
  template inside a root that makes other clients' copies puppets (PlayerNetworkHandler) and keeps
  them in step with their owner (RoomTransformView: the barrel's pose, the rider's relative to it).
- Templates/Arena/Crate.json: the arena's shared crate ("Crate" in the room, transferable): a light
  wooden box the riders push about. Its trigger volume, a little larger than the box, hands it to
  the client whose rider reaches it (BoxNetworking), whose physics then moves it; RoomTransformView
  sends its pose from that client, and on the others it is a kinematic puppet following the network.
  The arena scene's SharedObjects (SharedObjectSpawner) has the room's master spawn one at each of
  its children, along the course and in the riders' lanes, well past the start line.

Run from the repository root:

    tools/content/arena.py assets
"""
import copy
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import build, write  # noqa: E402
import levelrig  # noqa: E402
from ui import GOLD, label, node, rect  # noqa: E402

LANE_SPACING = 2.5  # metres between the riders' lanes
CRATE_SIDE = 0.8
CRATE_MASS = 10.0       # a tenth of the barrel: pushed aside, never a wall
CRATE_REACH = 0.25      # how far beyond the box its trigger volume reaches on every side
CRATE_SENDS = 20        # its owner's states a second (the player sends 30: both fit a client's budget)
# Side view: like the barrel, a crate stays in its lane and turns only about the view axis
# (frozen: position z, rotation x and y).
CRATE_CONSTRAINTS = 8 | 16 | 32
# Where the crates stand: (x along the course, lane). Lanes are the players' (0, +1, -1, +2 ...
# ArenaLaneSpacing apart); the first is 20 m past the start, where the riders are under way.
CRATE_PLACES = [(20, 0), (24, 1), (70, -1), (112, 2)]
DEPTH = 12          # the course's width along the view axis: four lanes and a margin
COUNTDOWN_SIZE = 300

ARENA_COURSE = {"name": "Beach1", "depth": DEPTH, "pieces": [
    {"kind": "floor", "from": -8, "to": 30, "y": 0},
    {"kind": "slope", "from": [30, 0], "to": [40, 1.5]},
    {"kind": "floor", "from": 40, "to": 52, "y": 1.5},
    {"kind": "slope", "from": [52, 1.5], "to": [60, 0]},
    {"kind": "floor", "from": 60, "to": 86, "y": 0},
    {"kind": "slope", "from": [86, 0], "to": [94, 1.0]},
    {"kind": "slope", "from": [94, 1.0], "to": [102, 0]},
    {"kind": "floor", "from": 102, "to": 140, "y": 0},
    {"kind": "spawn", "at": [0, 1]},
    {"kind": "coin", "at": [12, 1.5]},
    {"kind": "coin", "at": [18, 1.5]},
    {"kind": "coin", "at": [46, 3]},
    {"kind": "coin", "at": [74, 1.5]},
    {"kind": "coin", "at": [115, 1.5]},
    {"kind": "finish", "at": [130, 0]},
]}


def find(children, name):
    for child in children:
        if child.get("name") == name:
            return child
    raise SystemExit(f"arena: the level rig has no '{name}'")


def component(obj, type_name):
    for c in obj["components"]:
        if c["type"] == type_name:
            return c
    raise SystemExit(f"arena: '{obj.get('name')}' has no {type_name}")


def arena_rig():
    rig = copy.deepcopy(levelrig.rig())
    root = rig["object"]
    hud = find(root["children"], levelrig.HUD)
    manager = find(root["children"], "GameManager")
    listeners = find(root["children"], "Listeners")

    ui_manager = component(hud, "UIManager")
    ui_manager["type"] = "NetworkUIManager"
    ui_manager["fields"]["SkipIntro"] = {"$asset": "Events/SkipIntro"}

    fields = component(manager, "MyGameManager")["fields"]
    fields["MultiplayerLevel"] = {"$template": "Templates/Arena/Beach1"}
    fields["ArenaLaneSpacing"] = LANE_SPACING

    # The overlay of a match: no difficulty to choose and no START; the countdown starts the run.
    start = find(hud["children"], "LevelStarting")
    start["children"] = [
        label("LevelName", "Online arena", rect((0.5, 1), (0, -300), (1800, 150)), size=96, color=GOLD),
        node("Difficulty", rect(size=(10, 10)), active=False),
        label("Countdown", "", rect((0.5, 0.5), (0, 120), (900, 400)), size=COUNTDOWN_SIZE, color=GOLD,
              components=[{"type": "MultiplayerCountDown", "fields": {"GameStarted": {"$asset": "Events/GameStart"}}}]),
        label("Hint", "Get ready!", rect((0.5, 0), (0, 260), (1400, 120)), size=80),
    ]
    # The camera's arrival waited for the START button; here nothing waits for it.
    find(listeners["children"], "OnCameraAnimated")["components"][0]["fields"]["Response"] = {"calls": []}

    # Spawns a networked player on request, for a screen author to bind; nothing calls it on its own.
    root["children"].append({"name": "GameSetup", "components": [{"type": "GameSetupController"}]})
    root["children"].append(shared_objects())

    game_over_card = find(find(hud["children"], "GameOver")["children"], "Card")
    game_over_card["children"] = [c for c in game_over_card["children"]
                                  if c.get("name") not in ("Skip", "SkipCaption")]
    return root


def network_player():
    inner = "NetworkPlayer/Player"

    def ref(path, component_type=None):
        r = {"$ref": f"{inner}/{path}" if path else inner}
        if component_type:
            r["component"] = component_type
        return r

    return {"object": {"name": "NetworkPlayer", "components": [
        {"type": "PlayerNetworkHandler", "fields": {
            "PMS": ref("", "PlayerMovementScript"),
            "AMS": ref("AnimatedModel", "AnimatedModelScript"),
            "AB": ref("AnimatedModel", "AnimatorBehaviour"),
            "RCS": ref("", "RagDollChangeScript"),
            "mixamoColliders": ref("AnimatedModel/mixamorig:Hips"),
            "barrelCollider": ref("Barrel", "CylinderCollider")}},
        {"type": "RoomTransformView", "fields": {"Body": ref("Barrel"), "Parts": [ref("AnimatedModel")]}},
        {"type": "SkeletonPhotonScript"}],
        "children": [{"template": "Templates/Player", "name": "Player"}]}}


def crate():
    half = CRATE_SIDE / 2
    reach = CRATE_SIDE + 2 * CRATE_REACH
    return {"object": {"name": "Crate", "components": [
        {"type": "Rigidbody", "fields": {"mass": CRATE_MASS, "angularDrag": 0.5, "constraints": CRATE_CONSTRAINTS}},
        {"type": "BoxCollider", "fields": {"size": [CRATE_SIDE] * 3, "center": [0, half, 0]}},
        {"type": "BoxCollider", "fields": {"size": [reach] * 3, "center": [0, half, 0], "isTrigger": True}},
        {"type": "BoxNetworking"},
        {"type": "RoomTransformView", "fields": {"SendsPerSecond": CRATE_SENDS}},
        # Knocks when a barrel bumps it, as the courses' crates do.
        {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/WoodImpact"}, "playOnAwake": False,
                                           "volume": 0.7}},
        {"type": "OnHitSound", "fields": {
            "audioSource": {"$ref": "Crate", "component": "AudioSource"},
            "audioClip": {"$asset": "Sounds/WoodImpact"},
            "TriggerOnlyOnBarrelHit": True, "DivideSoundBy": 150.0, "destroyOnFirstRun": False}}],
        "children": [
            {"name": "Boards", "position": [0, half, 0], "scale": [CRATE_SIDE] * 3, "components": [
                {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                {"type": "MeshRenderer", "fields": {
                    "materials": [{"$asset": "Materials/Pieces/Breakables/CrateBoards"}]}}]},
            {"name": "Brace", "position": [0, half, -half - 0.01], "rotation": [0, 0, 45],
             "scale": [CRATE_SIDE * 1.15, 0.1, 0.02], "components": [
                 {"type": "MeshFilter", "fields": {"primitive": "Cube"}},
                 {"type": "MeshRenderer", "fields": {
                     "materials": [{"$asset": "Materials/Pieces/Breakables/CrateBrace"}]}}]}]}}


def shared_objects():
    """The places of the arena's crates, spawned through the room by its master."""
    return {"name": "SharedObjects", "components": [
        {"type": "SharedObjectSpawner", "fields": {"TemplateName": "Crate"}}],
        "children": [{"name": f"Crate{i + 1}", "position": [x, 0.02, lane * LANE_SPACING]}
                     for i, (x, lane) in enumerate(CRATE_PLACES)]}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    assets = sys.argv[1]
    write(os.path.join(assets, "scenes/Arena.json"), {"objects": [arena_rig(), {"template": "Templates/Ads"}]})
    write(os.path.join(assets, "resources/Templates/Arena/Beach1.json"), build(ARENA_COURSE))
    write(os.path.join(assets, "resources/Templates/Arena/Player.json"), network_player())
    write(os.path.join(assets, "resources/Templates/Arena/Crate.json"), crate())


if __name__ == "__main__":
    main()
