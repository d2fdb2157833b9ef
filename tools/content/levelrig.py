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


def text(name, component, content, active=True):
    obj = {"name": name, "components": [{"type": "Text", "fields": {"text": content}}, {"type": component}]}
    if not active:
        obj["active"] = False
    return obj


def rig():
    hud = {"name": "HUD", "children": [
        {"name": "HealthIndicator", "components": [
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/SkeletonHit"}}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/BonesCracking"}}},
            {"type": "Health", "fields": {
                "collisitionTime": {"$asset": "Variables/CollisionTime"},
                "SkeletonHitSound": ref("HUD/HealthIndicator", "AudioSource", 0),
                "SkeletonBonesCracking": ref("HUD/HealthIndicator", "AudioSource", 1)}}]},
        {"name": "CheckpointText", "components": [
            {"type": "Text", "enabled": False, "fields": {"text": "Checkpoint!", "fontSize": 96}},
            {"type": "CheckPointText", "fields": {"text": ref("HUD/CheckpointText", "Text")}}]},
        text("LevelTime", "LevelTime", "0.00s"),
        text("Timer", "Timer", "60FPS"),
        text("testTime", "testTime", "0", active=False),
        {"name": "SlowMotionButton", "components": [
            {"type": "SlowMotionButton", "fields": {"_SlowMotionTime": {"$asset": "Variables/SlowMotionTime"}}}]},
        {"name": "PauseButton", "components": [{"type": "PauseGame", "fields": {"PausedMenu": ref("HUD/PauseMenu")}}]},
        {"name": "PauseMenu", "active": False, "components": [{"type": "GamePaused"}]},
    ]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [4, 1.2, -10], "components": [
        {"type": "Camera", "fields": {"fieldOfView": 50}},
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
    return {"object": {"name": R, "children": [hud, camera, manager,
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
