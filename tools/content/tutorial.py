#!/usr/bin/env python3
"""Builds the tutorial guide: the instruction views and panels of the first level and their guide.

The first level of the first theme instances it (see courses/Beach1.json). On a first visit the
guide stops the game on a welcome view, then on a view about the camera's fly-by, and, once the
camera has arrived, on the main instructions, from which the run starts; during the run a hint
stays on screen and a help button brings the instructions back. Run from the repository root:

    tools/content/tutorial.py assets/resources
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import dumps  # noqa: E402
import ui  # noqa: E402
from ui import (BLUE, DIM, GOLD, GREEN, PANEL, button, call, calls, icon_button, image, label,  # noqa: E402
                click_sound, listener, node, rect, show)

R = "TutorialGuide"


def guide(method):
    return call({"$ref": R, "component": "TutorialHandler"}, method)


def ref(path):
    return {"$ref": f"{R}/{path}"}


def view(name, title, lines, button_caption, on_click, size=(1700, 900), active=True, extra=()):
    """A shade over the game with a card: a title, a few lines and one button."""
    body = [label(f"Line{i}", line, rect((0.5, 1), (0, -230 - i * 95), (size[0] - 160, 90), pivot=(0.5, 1)),
                  size=58) for i, line in enumerate(lines)]
    return node(name, rect(stretch=True), [], [
        node("Dim", rect(stretch=True), [image(DIM)]),
        node("Card", rect(size=size), [image(PANEL, "ui/panel.png")], [
            label("Title", title, rect((0.5, 1), (0, -70), (size[0] - 120, 140), pivot=(0.5, 1)), size=100,
                  color=GOLD)] + body + list(extra) + [
            button("Button", rect((0.5, 0), (0, 70), (620, 180), pivot=(0.5, 0)), on_click, button_caption,
                   sprite="ui/button_wide.png", font=80)]),
    ], active=active)


# The colours of the rider the instructions draw.
BARREL_BROWN = [0.62, 0.36, 0.16, 1]
BONE = [0.93, 0.92, 0.86, 1]


def rider(name, lean, alpha=1.0):
    """A skeleton on its barrel seen from the side, leaning `lean` degrees forward (to the right)
    about the barrel's top, drawn at `alpha` of its colours' opacity."""
    def fade(color):
        return color[:3] + [color[3] * alpha]
    return node(name, rect((0.5, 0), (0, 0), (300, 250), pivot=(0.5, 0)), [], [
        node("Barrel", rect((0.5, 0), (0, 0), (100, 100), pivot=(0.5, 0)),
             [image(fade(BARREL_BROWN), "ui/round.png", raycast=False)]),
        {"name": "Skeleton", "rotation": [0, 0, -lean], "components": [
            rect((0.5, 0), (0, 92), (50, 156), pivot=(0.5, 0))], "children": [
            node("Body", rect((0.5, 0), (0, 0), (40, 106), pivot=(0.5, 0)),
                 [image(fade(BONE), "ui/button.png", raycast=False)]),
            node("Head", rect((0.5, 0), (0, 108), (50, 50), pivot=(0.5, 0)),
                 [image(fade(BONE), "ui/round.png", raycast=False)])]},
    ])


def half(name, x, arrow_rotation, caption, lines, lean_from, lean_to):
    """One half of the screen as the instructions draw it: what a tap there does to the rider (a
    faint rider where it was, a solid one where the tap takes it) and an arrow the tap's way."""
    arrow_x = 220 if arrow_rotation == 0 else -220
    return node(name, rect((0.5, 1), (x, -225), (800, 500), pivot=(0.5, 1)),
                [image([1, 1, 1, 0.08], "ui/panel.png", raycast=False)], [
        node("Picture", rect((0.5, 1), (0, -20), (300, 250), pivot=(0.5, 1)), [], [
            rider("Before", lean_from, alpha=0.3), rider("After", lean_to)]),
        {"name": "Arrow", "rotation": [0, 0, arrow_rotation], "components": [
            rect((0.5, 1), (arrow_x, -140), (120, 120), pivot=(0.5, 0.5)),
            image(GOLD, "ui/icon_arrow.png", raycast=False)]},
        label("Caption", caption, rect((0.5, 1), (0, -270), (760, 80), pivot=(0.5, 1)), size=68, color=GOLD)] + [
        label(f"Line{i}", line, rect((0.5, 1), (0, -352 - i * 54), (760, 54), pivot=(0.5, 1)), size=48)
        for i, line in enumerate(lines)])


# What the instructions and the running hint teach. app/Newcomer.h holds the same words beside the
# rule its newcomer plays by, and NewcomerTest checks that the guide still says them.
HINT = "Tap right to lean, left to straighten. Don't hold!"
ADVICE = ["Short taps, then watch: a little lean is enough.",
          "Too slow? Tap right. Leaning far? Tap left.",
          "Don't hold a side: the rider tips over and falls."]


def instructions():
    # Its button starts the run the first time; afterwards the panel is the help page and the same
    # place holds a button that closes it again.
    extra = [
        half("Left", -420, 180, "Tap left", ["the rider straightens up", "and the barrel slows"], 18, 0),
        half("Right", 420, 0, "Tap right", ["the rider leans forward", "and the barrel rolls on"], 0, 18),
        label("Advice", ADVICE[0], rect((0.5, 1), (0, -745), (1800, 66), pivot=(0.5, 1)), size=54, color=GOLD),
        label("When", ADVICE[1], rect((0.5, 1), (0, -812), (1800, 66), pivot=(0.5, 1)), size=54),
        label("Warning", ADVICE[2], rect((0.5, 1), (0, -879), (1800, 66), pivot=(0.5, 1)), size=54),
        label("Brake", "The red button brakes. Checkpoints let you continue from them.",
              rect((0.5, 0), (0, 276), (1800, 60), pivot=(0.5, 0)), size=46, color=[1, 1, 1, 0.8]),
        button("Resume", rect((0.5, 0), (0, 70), (620, 180), pivot=(0.5, 0)), calls(guide("HelpPressed")), "Resume",
               color=BLUE, sprite="ui/button_wide.png", font=80, active=False),
    ]
    return view("ImportantPanel", "How to ride", [], "Let's go!", calls(guide("TutorialContinueGame")),
                size=(1900, 1300), active=False, extra=extra)


def tutorial():
    ui.CLICK = call({"$ref": R, "component": "AudioSource"}, "Play")
    go, resume = ref("ImportantPanel/Card/Button"), ref("ImportantPanel/Card/Resume")
    children = [
        view("FirstView", "Welcome, rider!",
             ["Your skeleton rides a barrel through the course.",
              "Lean it to roll: the barrel follows the rider's weight."],
             "Next", calls(guide("ResumeGameFirstTime"))),
        view("SecondView", "The course",
             ["First the camera flies over the course to the finish.",
              "Tap anywhere to hurry it, then press START."],
             "Got it", calls(guide("ResumeThirdTime")), active=False),
        instructions(),
        node("RunningPanel", rect((0.5, 1), (0, -290), (1500, 110)),
             [image([0, 0, 0, 0.4], "ui/button_wide.png", raycast=False)], [
                 label("Hint", HINT, rect(stretch=True), size=56)], active=False),
        icon_button("HelpIcon", rect((1, 1), (-40, -270), (170, 170)), calls(guide("HelpPressed")), None,
                    color=GREEN, children=[label("Mark", "?", rect(stretch=True), size=110)], active=False),
        listener("OnCameraAnimated", "CameraAnimated", [guide("TutorialPauseAfterDelay")]),
        # From the first start on, the instructions are the help page.
        listener("OnGameStart", "GameStart", [guide("AddRunningPanel"), show(go, False), show(resume, True)]),
        # The hint and the help button are for the run: the game-over and level-complete panels
        # come up clear of them.
        listener("OnGameLost", "GameLost", [show(ref("RunningPanel"), False), show(ref("HelpIcon"), False)]),
        listener("OnLevelFinished", "LevelFinished", [show(ref("RunningPanel"), False), show(ref("HelpIcon"), False)]),
    ]
    return {"object": {"name": R, "components": [
        click_sound(),
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5,
                                      "sortingOrder": 10}},
        {"type": "TutorialHandler", "fields": {
            "FirstView": ref("FirstView"), "SecondView": ref("SecondView"),
            "ImportantPanel": ref("ImportantPanel"), "RunningPanel": ref("RunningPanel"),
            "HelpIcon": ref("HelpIcon"), "GameRunningEvent": {"$asset": "Events/GameStart"}}}],
        "children": children}}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(os.path.join(sys.argv[1], "Templates/TutorialGuide.json"), "w") as f:
        f.write(dumps(tutorial()))


if __name__ == "__main__":
    main()
