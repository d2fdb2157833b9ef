#!/usr/bin/env python3
"""Builds the level rig: what every level scene holds besides the level itself.

The HUD's run pieces (health indicator, checkpoint text, time texts, slow-motion and pause
controls), the run manager, the time control, the follow camera and the event listeners that
wire them together. Theme scenes instance it. Run from the repository root:

    tools/content/levelrig.py assets/resources
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import dumps  # noqa: E402

R = "Level"


def ref(path, component=None, index=None):
    d = {"$ref": f"{R}/{path}"}
    if component:
        d["component"] = component
    if index is not None:
        d["index"] = index
    return d


def variable(name):
    return {"UseConstant": False, "Variable": {"$asset": f"Variables/{name}"}}


def listener(name, event, calls):
    return {"name": name, "components": [{"type": "GameEventListener", "fields": {
        "Event": {"$asset": f"Events/{event}"},
        "Response": {"calls": [{"target": ref(path, component), "method": method}
                               for path, component, method in calls]}}}]}


def rect(anchor, position, size, pivot=None):
    """An interface rectangle anchored at one point of its parent (0..1 each way)."""
    return {"type": "RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor,
                                                "pivot": pivot if pivot is not None else anchor,
                                                "anchoredPosition": position, "sizeDelta": size}}


def text(name, component, content, anchor, position, size, font_size=64, alignment=None, active=True):
    fields = {"text": content, "fontSize": font_size}
    if alignment is not None:
        fields["alignment"] = alignment
    obj = {"name": name, "components": [rect(anchor, position, size), {"type": "Text", "fields": fields},
                                        {"type": component}]}
    if not active:
        obj["active"] = False
    return obj


def rig():
    hud = {"name": "HUD", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5}}],
        "children": [
        {"name": "HealthIndicator", "components": [
            rect([0, 0], [120, 120], [90, 90]),
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/SkeletonHit"}}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/BonesCracking"}}},
            {"type": "Health", "fields": {
                "collisitionTime": {"$asset": "Variables/CollisionTime"},
                "SkeletonHitSound": ref("HUD/HealthIndicator", "AudioSource", 0),
                "SkeletonBonesCracking": ref("HUD/HealthIndicator", "AudioSource", 1)}}]},
        {"name": "CheckpointText", "components": [
            rect([0.5, 0.5], [0, 260], [1400, 200]),
            {"type": "Text", "enabled": False, "fields": {"text": "Checkpoint!", "fontSize": 120, "alignment": 4,
                                                          "color": [0.3, 1, 0.4, 1]}},
            {"type": "CheckPointText", "fields": {"text": ref("HUD/CheckpointText", "Text")}}]},
        text("LevelTime", "LevelTime", "0.00s", [0.5, 1], [0, -60], [600, 120], font_size=88, alignment=1),
        text("Timer", "Timer", "60FPS", [1, 1], [-40, -40], [400, 80], font_size=48, alignment=2),
        text("testTime", "testTime", "0", [0, 1], [40, -40], [400, 80], font_size=48, active=False),
        {"name": "SlowMotionButton", "components": [
            {"type": "SlowMotionButton", "fields": {"_SlowMotionTime": {"$asset": "Variables/SlowMotionTime"}}}]},
        {"name": "PauseButton", "components": [{"type": "PauseGame", "fields": {"PausedMenu": ref("HUD/PauseMenu")}}]},
        {"name": "PauseMenu", "active": False, "components": [{"type": "GamePaused"}]},
    ]}
    sun = {"name": "Sun", "rotation": [50, -30, 0], "components": [
        {"type": "Light", "fields": {"type": 0, "color": [1, 0.96, 0.88, 1], "intensity": 1.1, "shadows": True}}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [4, 1.2, -10], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 50, "backgroundColor": [0.55, 0.78, 0.95, 1]}},
        {"type": "cameraMovement", "fields": {"normalOffset": [0, 1.2, -10], "BarrelSpeed": variable("BarrelSpeed")}}]}
    manager = {"name": "GameManager", "components": [{"type": "MyGameManager", "fields": {
        "PlayerObject": {"$template": "Templates/Player"},
        "_Health": ref("HUD/HealthIndicator", "Health"),
        "spawnPosition": {"$asset": "Variables/SpawnPosition"},
        "CameraAnimatedEvent": {"$asset": "Events/CameraAnimated"},
        "GameSpawningEvent": {"$asset": "Events/GameSpawning"},
        "LevelFinishedEvent": {"$asset": "Events/LevelFinished"},
        "GameLostEvent": {"$asset": "Events/GameLost"},
        "_Difficulty": variable("Difficulty")}}]}
    listeners = {"name": "Listeners", "children": [
        listener("OnGameSpawning", "GameSpawning", [("Main Camera", "cameraMovement", "OnGameSpawned")]),
        listener("OnGameStart", "GameStart", [("GameManager", "MyGameManager", "SetGameRunning"),
                                              ("TimeScaleManager", "TimeScaleManager", "GameStartedTimeScaling")]),
        listener("OnGameLost", "GameLost", [("TimeScaleManager", "TimeScaleManager", "GameOverTimeScaling"),
                                            ("Main Camera", "cameraMovement", "OnGameLost")]),
        listener("OnLevelFinished", "LevelFinished",
                 [("TimeScaleManager", "TimeScaleManager", "FinishLevelTimeScaling")]),
        listener("OnCheckpointPassed", "CheckpointPassed",
                 [("HUD/CheckpointText", "CheckPointText", "ShowCheckpointText")]),
        listener("OnZoomChanged", "ZoomChanged", [("Main Camera", "cameraMovement", "ChangeZoomLevel")]),
        listener("OnSkipIntro", "SkipIntro", [("Main Camera", "cameraMovement", "OnSkipIntroEventRaise")]),
    ]}
    # The HUD comes first: the run manager's creation resets the health indicator, which must have
    # found its own image by then.
    return {"object": {"name": R, "children": [hud, sun, camera, manager,
                                               {"name": "TimeScaleManager",
                                                "components": [{"type": "TimeScaleManager"}]},
                                               listeners]}}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(os.path.join(sys.argv[1], "Templates/LevelRig.json"), "w") as f:
        f.write(dumps(rig()))


if __name__ == "__main__":
    main()
