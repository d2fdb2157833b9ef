#!/usr/bin/env python3
"""Builds the level rig and the ads object: what every level scene holds besides the level itself.

The rig is the HUD (level-start overlay, coin counters, run buttons, music and sound switches with
the music player, brake, pause menu, game-over panel, skip offer, level-complete panel and toast;
its buttons click through InGameButtonSounds), the run manager, the time control, the follow
camera and the event listeners that wire them together. The ads object keeps the ad component and
its listener alive across scene loads. Theme scenes instance both. Run from the repository root:

    tools/content/levelrig.py assets/resources
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import dumps  # noqa: E402
import ui  # noqa: E402
from ui import (BLUE, CLEAR, DIM, GOLD, GREY, MIDDLE_LEFT, ORANGE, PANEL, RED, UPPER_CENTER, UPPER_LEFT, WHITE,  # noqa: E402
                button, call, calls, click_sound, icon_button, image, label, listener, node, rect, show, text)

R = "Level"
HUD = "HUD"
CONTINUE_COST = 100  # coins; the game's Helpers::CONTINUE_COST


def ref(path, component=None, index=None):
    d = {"$ref": f"{R}/{path}"}
    if component:
        d["component"] = component
    if index is not None:
        d["index"] = index
    return d


def hud(path, component=None):
    return ref(f"{HUD}/{path}" if path else HUD, component)


def variable(name):
    return {"UseConstant": False, "Variable": {"$asset": f"Variables/{name}"}}


def wire(name, event, entries):
    """A listener whose entries are (path, component, method) calls or ready callback entries."""
    return listener(name, event, [call(ref(e[0], e[1]), e[2]) if isinstance(e, tuple) else e for e in entries])


def card(name, size, children, color=PANEL):
    return node(name, rect(size=size), [image(color, "ui/panel.png")], children)


def dim(name="Dim"):
    """A full-screen shade that also keeps touches from the game below."""
    return node(name, rect(stretch=True), [image(DIM)])


def coin_pill(name, layout, counter, font=72, components=()):
    """A coin icon with a number beside it on a dark pill."""
    return node(name, layout, [image([0, 0, 0, 0.45], "ui/button.png", raycast=False)] + list(components), [
        node("Coin", rect((0, 0.5), (18, 0), (110, 110)), [image(WHITE, "ui/coin.png", raycast=False)]),
        node("Count", rect((0, 0.5), (150, 0), (300, 110)), [text("0", font, MIDDLE_LEFT), {"type": counter}])])


# --- the HUD's parts ---------------------------------------------------------------------------

def coins_ui():
    return node("CoinsUI", rect((0, 1), (40, -40), (520, 290)), [], [
        coin_pill("Balance", rect((0, 1), (0, 0), (470, 140)), "CoinsCounter"),
        # Its coin punches whenever the rider picks one up.
        coin_pill("Collected", rect((0, 1), (0, -150), (360, 120)), "CollectedCoinsCounter", font=60,
                  components=[{"type": "CoinAnimate", "fields": {"CoinImage": hud("CoinsUI/Collected/Coin")}}]),
    ], tag="CoinsUI")


def icons_ui():
    size = (190, 190)

    def at(slot):  # slots from the right edge
        return rect((1, 1), (-slot * 215, 0), size)

    zoom = icon_button("ZoomButton", at(2), calls(call(hud("Icons/ZoomButton", "CameraIcon"), "CameraZoomPressed")),
                       "ui/icon_zoom.png", components=[{"type": "CameraIcon", "fields": {
                           "Event": {"$asset": "Events/ZoomChanged"},
                           "ZoomXText": hud("Icons/ZoomButton/Label", "Text")}}],
                       children=[label("Label", "2X", rect((0.5, 0), (0, -14), (190, 64), pivot=(0.5, 1)), size=48)])
    return node("Icons", rect((1, 1), (-40, -40), (900, 190)), [], [
        icon_button("ScreenshotButton", at(3), calls(call(hud("", "UIManager"), "TakeScreenShot")),
                    "ui/icon_camera.png", color=GREY),
        zoom,
        icon_button("SlowMotionButton", at(1),
                    calls(call(hud("Icons/SlowMotionButton", "SlowMotionButton"), "SlowMotionPressed")),
                    "ui/icon_slow.png", color=[0.55, 0.35, 0.85, 1], components=[
                        {"type": "SlowMotionButton", "fields": {"_SlowMotionTime": {"$asset": "Variables/SlowMotionTime"}}}]),
        icon_button("PauseButton", at(0), calls(call(hud("Icons/PauseButton", "PauseGame"), "PausePressed")),
                    "ui/icon_pause.png", components=[{"type": "PauseGame", "fields": {"PausedMenu": hud("PauseMenu")}}]),
    ], tag="IconsTag")


def audio_ui():
    """The music and sound switches, under the run icons. Not among them: the tutorial hides the
    run icons on a first visit, and these two stay at hand."""
    size = (190, 190)

    def at(slot):  # slots from the right edge
        return rect((1, 1), (-slot * 215, 0), size)

    music = hud("Music", "MusicInGame")
    sound = hud("AudioButtons/SoundButton", "SoundInGameScript")
    return node("AudioButtons", rect((1, 1), (-40, -255), (405, 190)), [], [
        icon_button("MusicButton", at(1), calls(call(music, "ChangeMusic")), "ui/icon_music_off.png", color=GREY),
        icon_button("SoundButton", at(0), calls(call(sound, "SoundButtonPressed")), "ui/icon_sound.png", color=GREY,
                    components=[{"type": "SoundInGameScript", "fields": {
                        "image": hud("AudioButtons/SoundButton/Icon", "Image"),
                        "SoundFxOn": "ui/icon_sound.png", "SoundFxOff": "ui/icon_sound_off.png"}}]),
    ])


# The tracks the music button cycles through, in order; then silence.
MUSIC_TRACKS = ["Music/Beach", "Music/City", "Music/Factory", "Music/Theme"]


def music_player():
    """The music: it ignores the listener pause (the sound switch) and plays through the music
    group, whose volume the settings screen sets."""
    return {"name": "Music", "components": [
        rect((0, 0), (0, 0), (1, 1)),
        {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "volume": 0.6,
                                           "ignoreListenerPause": True, "group": 1}},
        {"type": "MusicInGame", "fields": {
            "AS": hud("Music", "AudioSource"),
            "audioClips": [{"$asset": track} for track in MUSIC_TRACKS],
            "MusicIcon": hud("AudioButtons/MusicButton/Icon", "Image"),
            "MusicOn": "ui/icon_music.png", "MusicOff": "ui/icon_music_off.png"}}]}


def brake_button():
    return node("BrakeButton", rect((1, 0), (-110, 110), (330, 330)), [
        image(RED, "ui/round.png"),
        {"type": "BreakButton", "fields": {"isBreakPresed": {"$asset": "Variables/BrakePressed"}}}], [
        node("Icon", rect(size=(210, 210)), [image(WHITE, "ui/icon_brake.png", raycast=False)])])


def tap_to_skip():
    """The whole screen during the camera's fly-by: a tap hurries the camera to the rider."""
    return node("TapToSkip", rect(stretch=True), [
        image(CLEAR),
        {"type": "Button", "fields": {"onClick": calls(call(ref("Main Camera", "cameraMovement"),
                                                             "OnSkipIntroEventRaise"))}}], [
        label("Hint", "Tap to skip the fly-by", rect((0.5, 1), (0, -520), (1400, 80)), size=56,
              color=[1, 1, 1, 0.8])], tag="TapToSkip")


def level_start():
    chooser = "LevelStarting/Difficulty"

    def choice(name, caption, x, level):
        return button(name, rect((0.5, 0.5), (x, 0), (440, 150)),
                      calls(call(hud(chooser, "DifficultyScript"), "setDifficulty", level)), caption,
                      color=ORANGE, sprite="ui/button_wide.png", font=68)

    return node("LevelStarting", rect(stretch=True), [], [
        # Shown by the HUD when the player spawns, once the level is known.
        node("LevelName", rect((0.5, 1), (0, -300), (1800, 150)), [
            text("Level", 96, color=GOLD), {"type": "LevelNumberStartUI", "fields": {"TimeOfAnimation": 0.35}}],
             active=False),
        node("Difficulty", rect((0.5, 0), (0, 470), (1440, 170)), [
            {"type": "DifficultyScript", "fields": {
                "EasyBtn": hud(f"{chooser}/Easy", "Button"), "MediumBtn": hud(f"{chooser}/Medium", "Button"),
                "HardBtn": hud(f"{chooser}/Hard", "Button"), "Difficulty": {"$asset": "Variables/Difficulty"}}}], [
            choice("Easy", "Easy", -480, 1), choice("Medium", "Medium", 0, 2), choice("Hard", "Hard", 480, 3)]),
        button("StartButton", rect((0.5, 0), (0, 150), (760, 250)),
               calls(call(hud("LevelStarting/StartButton", "StartGameButton"), "StartGame")), "START", font=120,
               components=[{"type": "StartGameButton", "fields": {"GameStartedEvent": {"$asset": "Events/GameStart"}}}]),
    ], tag="LevelStartingTag")


def skins_button(path, layout, before=(), font=72):
    """The "Skins" button: back to the main menu with the customise-character flag raised, so that
    the menu opens on the skin shop. `path` is the button's own path below the HUD."""
    return button("Skins", layout, calls(*before, call(hud(path, "CustomizeCharacterButton"), "OpenSkins")), "Skins",
                  color=ORANGE, sprite="ui/button_wide.png", font=font, components=[
                      {"type": "CustomizeCharacterButton",
                       "fields": {"CustomizeCharacter": {"$asset": "Variables/CustomizeCharacter"}}}])


def pause_menu():
    pause = call(hud("Icons/PauseButton", "PauseGame"), "PausePressed")
    manager = hud("", "UIManager")

    def row(i):
        return rect((0.5, 1), (0, -250 - i * 190), (760, 160), pivot=(0.5, 1))

    return node("PauseMenu", rect(stretch=True), [{"type": "GamePaused"}], [
        dim(),
        card("Card", (1100, 1260), [
            label("Title", "Paused", rect((0.5, 1), (0, -60), (1000, 150), pivot=(0.5, 1)), size=110, color=GOLD),
            button("Resume", row(0), calls(pause), "Resume", sprite="ui/button_wide.png"),
            button("Restart", row(1), calls(pause, call(manager, "RestartLevelButton")), "Restart", color=BLUE,
                   sprite="ui/button_wide.png"),
            skins_button("PauseMenu/Card/Skins", row(2), before=[pause]),
            button("Menu", row(3), calls(pause, call(manager, "MainMenuButton")), "Main menu", color=BLUE,
                   sprite="ui/button_wide.png"),
            button("Quit", row(4), calls(call(manager, "ExitGameButton")), "Quit", color=GREY,
                   sprite="ui/button_wide.png"),
        ])], active=False)


def game_over():
    panel = hud("GameOver", "GameOverUIManager")
    manager = hud("", "UIManager")
    restart = calls(call(manager, "RestartLevelButton"))
    return node("GameOver", rect(stretch=True), [
        {"type": "GameOverUIManager", "fields": {
            "CheckpointRestart": hud("GameOver/Card/CheckpointRestart"),
            "RestartOnly": hud("GameOver/Card/RestartOnly"),
            "ContinueText": hud("GameOver/Card/CheckpointRestart/Continue/Caption", "Text"),
            "CoinsContinue": hud("GameOver/Card/CheckpointRestart/CoinsContinue")}}], [
        dim(),
        card("Card", (1500, 1060), [
            label("Title", "Wiped out!", rect((0.5, 1), (0, -70), (1400, 150), pivot=(0.5, 1)), size=120, color=GOLD),
            node("CheckpointRestart", rect((0.5, 1), (0, -250), (1400, 480), pivot=(0.5, 1)), [], [
                button("Continue", rect((0.5, 1), (0, 0), (860, 220), pivot=(0.5, 1)),
                       calls(call(panel, "ContinueButtonPressed")), "Continue(3)", sprite="ui/button_wide.png",
                       font=80),
                # Beside the ad continue once the free ones are used: the same continue for coins.
                button("CoinsContinue", rect((0.5, 1), (580, 0), (240, 220), pivot=(0.5, 1)),
                       calls(call(panel, "ContinueUseCoins")), color=ORANGE, active=False, children=[
                           node("Coin", rect((0.5, 1), (0, -22), (100, 100), pivot=(0.5, 1)),
                                [image(WHITE, "ui/coin.png", raycast=False)]),
                           label("Price", str(CONTINUE_COST), rect((0.5, 0), (0, 18), (220, 80), pivot=(0.5, 0)),
                                 size=64)]),
                label("Hint", "from the last checkpoint", rect((0.5, 1), (0, -230), (1200, 70), pivot=(0.5, 1)),
                      size=52, color=[1, 1, 1, 0.75]),
                button("Restart", rect((0.5, 0), (0, 0), (620, 150), pivot=(0.5, 0)), restart, "Restart",
                       color=BLUE, sprite="ui/button_wide.png", font=64),
            ]),
            node("RestartOnly", rect((0.5, 1), (0, -250), (1400, 420), pivot=(0.5, 1)), [], [
                button("Restart", rect((0.5, 1), (0, 0), (860, 220), pivot=(0.5, 1)), restart, "Restart",
                       sprite="ui/button_wide.png", font=80),
                label("Hint", "Pass a checkpoint to continue from it next time",
                      rect((0.5, 1), (0, -240), (1300, 70), pivot=(0.5, 1)), size=52, color=[1, 1, 1, 0.75]),
            ]),
            icon_button("Menu", rect((0.5, 0), (-300, 70), (190, 190), pivot=(0.5, 0)),
                        calls(call(manager, "MainMenuButton")), "ui/icon_home.png", color=GREY),
            icon_button("Skip", rect((0.5, 0), (300, 70), (190, 190), pivot=(0.5, 0)),
                        calls(call(manager, "SkipLevelInRightPanelClicked")), "ui/icon_skip.png", color=ORANGE),
            label("SkipCaption", "Skip level", rect((0.5, 0), (300, 20), (400, 50), pivot=(0.5, 0)), size=40),
            label("MenuCaption", "Menu", rect((0.5, 0), (-300, 20), (400, 50), pivot=(0.5, 0)), size=40),
        ]),
        # Inside the panel, so that only a reward granted while it is shown pays for a continue.
        listener("OnRewardedVideoCompleted", "RewardedVideoCompleted", [call(panel, "RewardedAdWatched")]),
    ], active=False)


def skip_panel():
    return node("SkipPanel", rect(stretch=True), [], [
        dim(),
        card("Card", (1400, 820), [
            label("Title", "Skip this level?", rect((0.5, 1), (0, -70), (1300, 140), pivot=(0.5, 1)), size=100,
                  color=GOLD),
            label("Body", "Unlock the next level now for", rect((0.5, 1), (0, -240), (1300, 80), pivot=(0.5, 1)),
                  size=60),
            node("Price", rect((0.5, 1), (0, -350), (420, 120), pivot=(0.5, 1)), [], [
                node("Coin", rect((0, 0.5), (0, 0), (110, 110)), [image(WHITE, "ui/coin.png", raycast=False)]),
                label("Amount", "500", rect((0, 0.5), (140, 0), (280, 120), pivot=(0, 0.5)), size=90,
                      alignment=MIDDLE_LEFT, color=GOLD)]),
            button("Buy", rect((0.5, 0), (-300, 80), (520, 170), pivot=(0.5, 0)),
                   calls(call(hud("", "UIManager"), "SkipLevelNow")), "Skip", sprite="ui/button_wide.png"),
            button("Close", rect((0.5, 0), (300, 80), (520, 170), pivot=(0.5, 0)),
                   calls(show(hud("SkipPanel"), False)), "Not now", color=GREY, sprite="ui/button_wide.png"),
        ])], active=False)


def next_level_panel():
    """The level-complete panel: copied under the HUD for every finished level."""
    base = "Prefabs/NextLevelPanel"
    cardp = f"{base}/Card"
    barrels = f"{cardp}/Barrels"
    bottom = f"{cardp}/BottomPanel"

    def barrel(i, x):
        return button(f"Barrel{i}", rect((0.5, 0.5), (x, 10), (200, 250)),
                      calls(call(hud(barrels, "ChooseBarrel"), "BarrelClicked", i)), sprite="ui/barrel.png",
                      color=WHITE, children=[
                          # Revealed over its barrel.
                          node("Reward", rect(size=(190, 110)),
                               [image([0.08, 0.09, 0.14, 0.88], "ui/button.png", raycast=False)], [
                                   label("Amount", "+0", rect(stretch=True), size=80, color=GOLD)], active=False)])

    def stars(name, layout):
        return node(name, layout, [image(WHITE, "ui/stars_empty.png", raycast=False)], [
            node("Fill", rect(stretch=True), [image(WHITE, "ui/stars.png", raycast=False, fill=1.0)])])

    results = node("Results", rect((0, 1), (120, -420), (900, 560), pivot=(0, 1)), [], [
        label("TimeCaption", "Time", rect((0, 1), (0, 0), (900, 60), pivot=(0, 1)), size=48, alignment=UPPER_LEFT,
              color=[1, 1, 1, 0.7]),
        label("Time", "0.00s", rect((0, 1), (0, -60), (900, 100), pivot=(0, 1)), size=84, alignment=UPPER_LEFT),
        label("NewBestTime", "New best time!", rect((0, 1), (0, -165), (900, 70), pivot=(0, 1)), size=56,
              alignment=UPPER_LEFT, color=GOLD, active=False),
        label("CoinsCollected", "+0 Collected", rect((0, 1), (0, -260), (900, 90), pivot=(0, 1)), size=68,
              alignment=UPPER_LEFT),
        node("Bonus", rect((0, 1), (0, -380), (900, 110), pivot=(0, 1)), [], [
            stars("Stars", rect((0, 0.5), (0, 0), (300, 100), pivot=(0, 0.5))),
            label("Amount", "+10", rect((0, 0.5), (330, 0), (400, 100), pivot=(0, 0.5)), size=72,
                  alignment=MIDDLE_LEFT, color=GOLD)]),
    ])
    payout = node("BottomPanel", rect((0.5, 0), (0, 60), (2000, 300), pivot=(0.5, 0)), [
        {"type": "BottomPanel", "fields": {
            "WatchAd": hud(f"{bottom}/WatchAd"), "Counter": hud(f"{bottom}/Next/Counter"),
            "_TotalCoins": {"$asset": "Variables/TotalCoins"}}}], [
        node("Total", rect((0, 0.5), (40, 0), (560, 160), pivot=(0, 0.5)), [], [
            node("Coin", rect((0, 0.5), (0, 0), (130, 130)), [image(WHITE, "ui/coin.png", raycast=False)]),
            label("Amount", "0", rect((0, 0.5), (160, 0), (400, 160), pivot=(0, 0.5)), size=110,
                  alignment=MIDDLE_LEFT, color=GOLD)]),
        button("WatchAd", rect((0.5, 0.5), (0, 0), (640, 200)),
               calls(call(hud(bottom, "BottomPanel"), "WatchAdForCoins")), "x2  Watch Ad", color=ORANGE,
               sprite="ui/button_wide.png", font=70),
        button("Next", rect((1, 0.5), (-40, 0), (560, 200), pivot=(1, 0.5)),
               calls(call(ref("TimeScaleManager", "TimeScaleManager"), "resetTimeScale"),
                     call(hud("", "UIManager"), "NextLevelButton")), "Next", sprite="ui/button_wide.png", font=90,
               children=[node("Counter", rect(stretch=True), [
                   image([0.12, 0.14, 0.2, 0.92], "ui/button_wide.png"),
                   text("3", 100, color=WHITE), {"type": "NextLevelButtonCounter", "fields": {
                       "counterText": hud(f"{bottom}/Next/Counter", "Text")}}])]),
        # Inside the payout, so that only a reward granted while it is shown pays again.
        listener("OnRewardedVideoCompleted", "RewardedVideoCompleted",
                 [call(hud(bottom, "BottomPanel"), "RewardedWatchedForCoins")]),
    ], active=False)
    return node("NextLevelPanel", rect(stretch=True), [
        # A moment for the finish itself (the skid, the confetti, the sound) before the results.
        {"type": "PanelEntrance", "fields": {"delay": 0.8, "popSeconds": 0.3}},
        {"type": "NextLevelPanelScript", "fields": {
            "_Difficulty": variable("Difficulty"),
            "Stars": hud(f"{cardp}/Stars/Fill", "Image"),
            "_Time": hud(f"{cardp}/Results/Time", "Text"),
            "_SkillLevel": hud(f"{cardp}/SkillLevel", "Text"),
            "_LevelCompleted": hud(f"{cardp}/LevelCompleted", "Text"),
            "RunInterstitial": {"$asset": "Events/RunInterstitial"},
            "_TotalCoins": {"$asset": "Variables/TotalCoins"},
            "_CoinsEarnedFromLevelMode": hud(f"{cardp}/Results/Bonus/Amount", "Text"),
            "_CoinsCollected": hud(f"{cardp}/Results/CoinsCollected", "Text"),
            "_NewBestTime": hud(f"{cardp}/Results/NewBestTime"),
            "StarsInPanel": hud(f"{cardp}/Results/Bonus/Stars/Fill", "Image")}}], [
        dim(),
        card("Card", (2300, 1300), [
            # Ways out besides Next: the main menu, or the skin shop to spend the payout.
            button("Menu", rect((0, 1), (60, -60), (340, 130), pivot=(0, 1)),
                   calls(call(hud("", "UIManager"), "MainMenuButton")), "Menu", color=BLUE,
                   sprite="ui/button_wide.png", font=60),
            skins_button(f"{cardp}/Skins", rect((0, 1), (60, -210), (340, 130), pivot=(0, 1)), font=60),
            label("LevelCompleted", "Level", rect((0.5, 1), (0, -50), (2000, 140), pivot=(0.5, 1)), size=110,
                  color=GOLD),
            label("Subtitle", "Level complete!", rect((0.5, 1), (0, -185), (2000, 80), pivot=(0.5, 1)), size=60),
            stars("Stars", rect((0.5, 1), (0, -280), (480, 160), pivot=(0.5, 1))),
            label("SkillLevel", "Easy", rect((0.5, 1), (0, -445), (600, 70), pivot=(0.5, 1)), size=56,
                  color=[1, 1, 1, 0.8]),
            results,
            node("Barrels", rect((1, 1), (-120, -420), (900, 560), pivot=(1, 1)), [
                {"type": "ChooseBarrel", "fields": {
                    "Barrels": [hud(f"{barrels}/Barrel{i}") for i in range(3)],
                    "textBehind": [hud(f"{barrels}/Barrel{i}/Reward/Amount", "Text") for i in range(3)],
                    "coins": [0, 0, 0],
                    "BottomPanel": hud(bottom),
                    "_TotalCoins": {"$asset": "Variables/TotalCoins"},
                    "TotalCoinsText": hud(f"{bottom}/Total/Amount", "Text")}}], [
                label("Caption", "Pick a barrel!", rect((0.5, 1), (0, 0), (900, 80), pivot=(0.5, 1)), size=60),
                barrel(0, -310), barrel(1, 0), barrel(2, 310)]),
            payout,
        ])])


def rig():
    ui.CLICK = call(hud("", "InGameButtonSounds"), "OnClickSoundRun")
    hud_root = {"name": HUD, "components": [
        click_sound(),
        {"type": "InGameButtonSounds", "fields": {"As": hud("", "AudioSource")}},
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5}},
        {"type": "UIManager", "fields": {
            "gameOverUIManager": hud("GameOver", "GameOverUIManager"),
            "NextLevelUI": hud("Prefabs/NextLevelPanel"),
            "LevelStarting": hud("LevelStarting"),
            "LevelNumberAtStart": hud("LevelStarting/LevelName"),
            "DifficultyUI": hud("LevelStarting/Difficulty"),
            "SkipPanel": hud("SkipPanel")}}],
        "children": [
        {"name": "HealthIndicator", "components": [
            rect((0, 0), (120, 120), (90, 90)),
            image([1, 1, 1, 0], raycast=False),
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/SkeletonHit"}}},
            {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/BonesCracking"}}},
            {"type": "Health", "fields": {
                "collisitionTime": {"$asset": "Variables/CollisionTime"},
                "SkeletonHitSound": ref("HUD/HealthIndicator", "AudioSource", 0),
                "SkeletonBonesCracking": ref("HUD/HealthIndicator", "AudioSource", 1)}}]},
        node("CheckpointText", rect((0.5, 0.5), (0, 260), (1400, 200)), [
            text("Checkpoint!", 120, color=[0.3, 1, 0.4, 1], enabled=False),
            {"type": "CheckPointText", "fields": {"text": hud("CheckpointText", "Text")}}]),
        label("LevelTime", "0.00s", rect((0.5, 1), (0, -50), (600, 120)), size=88, alignment=UPPER_CENTER,
              components=[{"type": "LevelTime"}]),
        label("Timer", "60FPS", rect((0, 0), (30, 20), (300, 60), pivot=(0, 0)), size=40, alignment=UPPER_LEFT,
              color=[1, 1, 1, 0.6], components=[{"type": "Timer"}]),
        label("testTime", "0", rect((0, 1), (40, -340), (400, 80)), size=48, alignment=UPPER_LEFT,
              components=[{"type": "testTime"}], active=False),
        music_player(),
        coins_ui(),
        icons_ui(),
        brake_button(),
        tap_to_skip(),
        level_start(),
        # Above the fly-by's tap catcher: the switches answer at any time but under the panels.
        audio_ui(),
        pause_menu(),
        game_over(),
        skip_panel(),
        # Templates kept in the HUD: the holder stays hidden, the copies come up under the HUD.
        node("Prefabs", rect(stretch=True), [], [next_level_panel()], active=False),
        node("Toast", rect((0.5, 0), (0, 620), (2400, 130)), [
            text("", 76, enabled=False), {"type": "ToastScript"}], tag="InternetConnection"),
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
    tap = show(hud("TapToSkip"), True)
    listeners = {"name": "Listeners", "children": [
        wire("OnGameSpawning", "GameSpawning", [("Main Camera", "cameraMovement", "OnGameSpawned"),
                                                (f"{HUD}", "UIManager", "OnGameSpawning"), tap]),
        wire("OnCameraAnimated", "CameraAnimated",
             [(f"{HUD}/LevelStarting/StartButton", "StartGameButton", "CameraAnimated")]),
        wire("OnGameStart", "GameStart", [("GameManager", "MyGameManager", "SetGameRunning"),
                                          ("TimeScaleManager", "TimeScaleManager", "GameStartedTimeScaling"),
                                          (f"{HUD}", "UIManager", "OnGameStarted"),
                                          show(hud("TapToSkip"), False)]),
        wire("OnGameLost", "GameLost", [("TimeScaleManager", "TimeScaleManager", "GameOverTimeScaling"),
                                        ("Main Camera", "cameraMovement", "OnGameLost"),
                                        show(hud("GameOver"), True)]),
        wire("OnLevelFinished", "LevelFinished", [("TimeScaleManager", "TimeScaleManager", "FinishLevelTimeScaling"),
                                                  (f"{HUD}", "UIManager", "FinishLevelNowUI")]),
        wire("OnCheckpointPassed", "CheckpointPassed", [("HUD/CheckpointText", "CheckPointText", "ShowCheckpointText")]),
        wire("OnZoomChanged", "ZoomChanged", [("Main Camera", "cameraMovement", "ChangeZoomLevel")]),
        wire("OnSkipIntro", "SkipIntro", [("Main Camera", "cameraMovement", "OnSkipIntroEventRaise")]),
    ]}
    # The HUD comes first: the run manager's creation resets the health indicator, which must have
    # found its own image by then.
    return {"object": {"name": R, "children": [hud_root, sun, camera, manager,
                                               {"name": "TimeScaleManager",
                                                "components": [{"type": "TimeScaleManager"}]},
                                               listeners, ui.game_settings(f"{R}/GameSettings")]}}


def ads():
    """The ad component, kept across scene loads with the listener that asks it for interstitials."""
    return {"object": {"name": "Ads", "components": [{"type": "AdmobScript", "fields": {
        "RewardedVideoCompletedEvent": {"$asset": "Events/RewardedVideoCompleted"},
        "AdCanceled": {"$asset": "Events/AdCanceled"},
        "AdLoadedStopMusic": {"$asset": "Events/AdLoadedStopMusic"}}}], "children": [
        listener("OnRunInterstitial", "RunInterstitial",
                 [call({"$ref": "Ads", "component": "AdmobScript"}, "ShowInterstitialAd")])]}}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    with open(os.path.join(sys.argv[1], "Templates/LevelRig.json"), "w") as f:
        f.write(dumps(rig()))
    with open(os.path.join(sys.argv[1], "Templates/Ads.json"), "w") as f:
        f.write(dumps(ads()))


if __name__ == "__main__":
    main()
