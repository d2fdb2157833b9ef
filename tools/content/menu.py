#!/usr/bin/env python3
"""Builds the main menu scene, the templates its lists are made of, and the customise-character flag.

The scene holds every menu of the game as a screen under one screen manager (MenuManager): the
start-up loader (0), the main menu (1), settings (2), the skin shop (3), statistics (4), theme and
level selection (5, 6), the loading overlay (7), online (8), the quit question (9), the two
account panels (10, 11), the shop's not-enough-coins notice (12) and the review card. The menu
player stands in the middle of the screen on its turntable, filmed by a camera of its own that
draws over the plain backdrop camera; the interface draws over both, so every screen that shows
the player keeps the middle of the screen clear.

Templates: MenuThemeCard (a theme on the theme screen), MenuLevelIcon (a level of the level grid),
MenuSkinItem (a skin of a shop panel). Variables/CustomizeCharacter is the flag a level's "Skins"
button raises so that the loader opens the shop. Run from the repository root:

    tools/content/menu.py assets
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from course import write  # noqa: E402
import menu_account  # noqa: E402
import menu_online  # noqa: E402
import ui  # noqa: E402
from ui import (BLUE, CLEAR, DIM, GOLD, GREEN, GREY, MIDDLE_LEFT, MIDDLE_RIGHT, ORANGE, PANEL, RED,  # noqa: E402
                WHITE, button, call, calls, click_sound, icon_button, image, label, node, rect, show, text)

CANVAS = "Canvas"
PURPLE = [0.55, 0.35, 0.85, 1]
SOFT = [1, 1, 1, 0.75]
# The backdrop, painted by the main camera: MIDDLE fills the middle, darkening towards TOP at the top
# and BOTTOM at the bottom.
MIDDLE = [0.2, 0.27, 0.46]
TOP = [0.05, 0.06, 0.15]
BOTTOM = [0.04, 0.04, 0.09]
BACKDROP = [{"position": 0.0, "color": BOTTOM + [1]}, {"position": 0.3, "color": MIDDLE + [1]},
            {"position": 0.55, "color": MIDDLE + [1]}, {"position": 1.0, "color": TOP + [1]}]

SCREENS = ["Launching", "MainMenu", "Settings", "Shop", "Statistics", "Themes", "Levels", "Loading", "Online",
           "Quit", "SignIn", "Account", "NotEnoughCoins"]
SKIN_PANELS = [("Barrels", 0), ("Bones", 1), ("Runs", 2), ("Hats", 3)]  # tab caption, SkinType
# This module, as the menu's parts in other modules (menu_account, menu_online) reach its helpers.
KIT = sys.modules[__name__]


def ref(path, component=None):
    d = {"$ref": path}
    if component:
        d["component"] = component
    return d


def canvas(path, component=None):
    return ref(f"{CANVAS}/{path}", component)


def manager(method, argument=None):
    return call(ref("MenuManager", "MenuManager"), method, argument)


def screen(n):
    return calls(manager("ShowScreen", n))


def back():
    return calls(manager("Back"))


def span(name, anchor_min, anchor_max, components=(), children=(), active=True, offset=(0, 0)):
    """An object stretched between two anchor points of its parent (fractions of it each way)."""
    layout = {"type": "RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                  "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                                                  "sizeDelta": list(offset)}}
    return node(name, layout, components, children, active=active)


def card(name, layout, children, color=PANEL, components=()):
    return node(name, layout, [image(color, "ui/panel.png")] + list(components), children)


def dim():
    """A shade over the screens below that also keeps their buttons from being pressed."""
    return node("Dim", rect(stretch=True), [image(DIM)])


def title(content, layout, size=130, color=GOLD, components=()):
    """A heading with a dark drop shadow, so that it reads over the backdrop's lighter middle."""
    return node("Title", layout, list(components), [
        label("Shadow", content, rect(position=(6, -6), size=layout["fields"]["sizeDelta"]), size=size,
              color=[0, 0, 0, 0.5]),
        label("Text", content, rect(size=layout["fields"]["sizeDelta"]), size=size, color=color)])


def wide(name, layout, on_click, caption, color=BLUE, font=72, components=(), children=()):
    return button(name, layout, on_click, caption, color=color, sprite="ui/button_wide.png", font=font,
                  components=components, children=children)


def home_button(on_click):
    return icon_button("Back", rect((0, 1), (50, -50), (170, 170), pivot=(0, 1)), on_click, "ui/icon_home.png",
                       color=GREY)


def coin_balance(name, layout):
    """The player's coin balance on a dark pill, counting towards it when it changes."""
    return node(name, layout, [image([0, 0, 0, 0.45], "ui/button.png", raycast=False)], [
        node("Coin", rect((0, 0.5), (18, 0), (110, 110), pivot=(0, 0.5)), [image(WHITE, "ui/coin.png", raycast=False)]),
        node("Count", rect((0, 0.5), (150, 0), (300, 110), pivot=(0, 0.5)),
             [text("0", 72, MIDDLE_LEFT), {"type": "CoinsCounter"}])])


def close_card(name, heading, body_lines, size, buttons, components=(), heading_size=100):
    """An overlay: a shade, and a card with a heading, a few lines and a row of buttons."""
    w, h = size
    lines = [label(f"Line{i}", line, rect((0.5, 1), (0, -230 - i * 90), (w - 160, 84), pivot=(0.5, 1)), size=58,
                   color=SOFT) for i, line in enumerate(body_lines)]
    row = []
    pitch = 560
    for i, (caption, on_click, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * pitch
        row.append(wide(caption.replace(" ", ""), rect((0.5, 0), (x, 70), (500, 170), pivot=(0.5, 0)), on_click,
                        caption, color=color))
    return node(name, rect(stretch=True), list(components), [
        dim(),
        card("Card", rect(size=size), [
            label("Heading", heading, rect((0.5, 1), (0, -70), (w - 120, 140), pivot=(0.5, 1)), size=heading_size,
                  color=GOLD)] + lines + row)], active=False)


# --- screen 0: the start-up loader ------------------------------------------------------------

def launching():
    fill = f"{SCREENS[0]}/Bar/Fill"
    return node(SCREENS[0], rect(stretch=True), [
        {"type": "Launching", "fields": {
            "loadingFill": canvas(fill, "Image"),
            "_menuManager": ref("MenuManager", "MenuManager"),
            "_SkinPanelItem": {"$template": "Templates/MenuSkinItem"},
            "_Panels": [canvas(f"Shop/Skins/{tab}", "SkinPanel") for tab, _ in SKIN_PANELS],
            "CustomizeCharacterBtn": {"UseConstant": False, "Variable": {"$asset": "Variables/CustomizeCharacter"}},
            "_NumberOfOpenSkins": {"$asset": "Variables/NumberOfOpenSkins"},
            "ReviewManager": ref("ReviewManager")}}], [
        node("Logo", rect((0.5, 0.5), (0, 230), (420, 420)), [image(WHITE, "ui/logo_large.png", raycast=False)]),
        title("VEXMOOR", rect((0.5, 0.5), (0, -80), (1800, 240)), size=200),
        node("Bar", rect((0.5, 0), (0, 230), (1300, 90), pivot=(0.5, 0)), [
            image([0, 0, 0, 0.5], "ui/button_wide.png", raycast=False)], [
            node("Fill", rect(stretch=True), [image(GOLD, "ui/button_wide.png", raycast=False, fill=0.0)])]),
        label("Caption", "Loading...", rect((0.5, 0), (0, 130), (1300, 80), pivot=(0.5, 0)), size=56, color=SOFT),
    ])


# --- screen 1: the main menu ------------------------------------------------------------------

def main_menu():
    base = SCREENS[1]
    shop = f"{base}/Left/Shop"
    left_row = [rect((0, 0.5), (80, 330 - i * 220), (640, 180), pivot=(0, 0.5)) for i in range(4)]
    shop_button = wide("Shop", left_row[0], calls(manager("ShowScreen", 3), call(canvas(shop, "ShopButtonFree"),
                                                                                  "ClaimFree")),
                       "Shop", color=ORANGE, components=[
                           {"type": "ShopButtonFree", "fields": {"freeImage": canvas(f"{shop}/Free")}},
                           # On the button, which is always there, so that it can hide an empty badge.
                           {"type": "OpenSkinsNumberMainMenu", "fields": {
                               "NumberOfOpenedSkins": {"UseConstant": False, "Variable": {
                                   "$asset": "Variables/NumberOfOpenSkins"}},
                               "text": canvas(f"{shop}/Badge/Count", "Text"), "Badge": canvas(f"{shop}/Badge")}}],
                       children=[
                           # The daily coins are waiting in the shop.
                           node("Free", rect((0, 1), (-30, 40), (190, 86), pivot=(0, 1)),
                                [image(GREEN, "ui/button.png", raycast=False)],
                                [label("Caption", "FREE", rect(stretch=True), size=48)], active=False),
                           # Skins the balance could buy now.
                           node("Badge", rect((1, 1), (30, 40), (110, 110), pivot=(1, 1)),
                                [image(RED, "ui/round.png", raycast=False)],
                                [node("Count", rect(stretch=True), [text("0", 60)])])])
    sound = f"{base}/Sound"
    return node(base, rect(stretch=True), [], [
        # The game's name drops in from above the screen each time the main menu opens.
        title("VEXMOOR", rect((0.5, 1), (0, -40), (1800, 260), pivot=(0.5, 1)), size=230, components=[
            {"type": "PositionLerpAnimation", "fields": {"initialPos": [0, -320], "finalPos": [0, -40],
                                                         "animationSpeed": 12, "topbottomAnim": True}}]),
        coin_balance("Coins", rect((0, 1), (60, -60), (470, 140), pivot=(0, 1))),
        button("Sound", rect((1, 1), (-60, -60), (420, 140), pivot=(1, 1)),
               calls(call(canvas(sound, "SoundButtonBehaviour"), "SoundButtonPressed")), color=GREY,
               sprite="ui/button_wide.png",
               components=[{"type": "SoundButtonBehaviour", "fields": {
                   "SoundOn": canvas(f"{sound}/SoundOn"), "SoundOff": canvas(f"{sound}/SoundOff")}}],
               children=[label("SoundOn", "Sound: ON", rect(stretch=True), size=60),
                         label("SoundOff", "Sound: OFF", rect(stretch=True), size=60, color=[1, 1, 1, 0.6],
                               active=False)]),
        node("Left", rect(stretch=True), [], [
            shop_button,
            wide("Statistics", left_row[1], screen(4), "Statistics", components=[{"type": "StatsButton"}]),
            wide("Settings", left_row[2], screen(2), "Settings", color=GREY),
            wide("Quit", left_row[3], screen(9), "Quit", color=[0.3, 0.32, 0.4, 1]),
        ]),
        # The main way on grows under the pointer and pulses when pressed.
        button("Play", rect((1, 0.5), (-80, 60), (700, 300), pivot=(1, 0.5)), screen(5), "PLAY", color=GREEN,
               sprite="ui/button_wide.png", font=130,
               components=[{"type": "HoverAnimation", "fields": {"maxScale": 1.08, "animateOnClick": True}}]),
        wide("Online", rect((1, 0.5), (-80, -230), (700, 170), pivot=(1, 0.5)), screen(8), "Online", color=PURPLE),
    ] + menu_account.main_menu_buttons(KIT), active=False)


# --- screen 2: settings -----------------------------------------------------------------------

def settings():
    base = SCREENS[2]
    cardp = f"{base}/Card"
    menu = canvas(base, "SettingsMenu")

    def slider(name, caption, y, method):
        path = f"{cardp}/{name}/Slider"
        return node(name, rect((0, 1), (100, y), (1000, 130), pivot=(0, 1)), [], [
            label("Caption", caption, rect((0, 0.5), (0, 0), (300, 100), pivot=(0, 0.5)), size=64,
                  alignment=MIDDLE_LEFT),
            node("Slider", rect((0, 0.5), (320, 0), (640, 60), pivot=(0, 0.5)), [
                image([0, 0, 0, 0.45], "ui/button_wide.png"),
                {"type": "Slider", "fields": {"value": 1.0,
                                              "fillRect": canvas(f"{path}/Fill", "RectTransform"),
                                              "handleRect": canvas(f"{path}/Handle", "RectTransform"),
                                              "onValueChanged": calls(call(menu, method))}}], [
                node("Fill", rect(stretch=True), [image(BLUE, "ui/button_wide.png", raycast=False)]),
                node("Handle", rect(size=(90, 90)), [image(WHITE, "ui/round.png", raycast=False)])])])

    def toggle(name, caption, y, method, value):
        return node(name, rect((0, 1), (100, y), (1000, 130), pivot=(0, 1)), [], [
            label("Caption", caption, rect((0, 0.5), (0, 0), (560, 100), pivot=(0, 0.5)), size=64,
                  alignment=MIDDLE_LEFT),
            wide("Button", rect((1, 0.5), (-40, 0), (340, 120), pivot=(1, 0.5)), calls(call(menu, method)), value,
                 font=60)])

    bindings = label("Bindings", "", rect((1, 1), (-100, -340), (1080, 640), pivot=(1, 1)), size=44,
                     alignment=0, color=SOFT)
    return node(base, rect(stretch=True), [
        {"type": "SettingsMenu", "fields": {
            "MusicSlider": canvas(f"{cardp}/Music/Slider", "Slider"),
            "SoundSlider": canvas(f"{cardp}/SoundVolume/Slider", "Slider"),
            "FullscreenText": canvas(f"{cardp}/Fullscreen/Button/Caption", "Text"),
            "QualityText": canvas(f"{cardp}/Quality/Button/Caption", "Text"),
            "FrameRateText": canvas(f"{cardp}/FrameRate/Button/Caption", "Text"),
            "BindingsText": canvas(f"{cardp}/Bindings", "Text")}}], [
        dim(),
        card("Card", rect(size=(2400, 1240)), [
            label("Heading", "Settings", rect((0.5, 1), (0, -60), (1600, 140), pivot=(0.5, 1)), size=110, color=GOLD),
            slider("Music", "Music", -250, "OnMusicVolume"),
            slider("SoundVolume", "Sound", -410, "OnSoundVolume"),
            toggle("Fullscreen", "Fullscreen", -570, "ToggleFullscreen", "OFF"),
            toggle("Quality", "Quality", -730, "NextQuality", "AUTO"),
            toggle("FrameRate", "Show frame rate", -890, "ToggleFrameRate", "OFF"),
            label("BindingsHeading", "Controls", rect((1, 1), (-100, -250), (1080, 70), pivot=(1, 1)), size=60,
                  alignment=0),
            bindings,
            wide("Close", rect((0.5, 0), (0, 60), (520, 160), pivot=(0.5, 0)), back(), "Close", color=GREEN),
        ])], active=False)


# --- screen 3: the skin shop ------------------------------------------------------------------

# The shop's grid and tabs: narrow enough to leave the middle of a 16:9 screen to the menu player.
SHOP_GRID = {"columns": 4, "cell": 220, "gap": 20}
SHOP_WIDTH = 1000
TAB_PITCH = 250


def skin_panel(i, tab, kind):
    base = f"Shop/Skins/{tab}"
    g = SHOP_GRID
    window_w = g["columns"] * (g["cell"] + g["gap"]) + g["gap"]
    sel = "Shop/Selection"
    return node(tab, rect((0, 1), (0, -150), (SHOP_WIDTH, 1000), pivot=(0, 1)), [
        image(PANEL, "ui/panel.png"),
        {"type": "SkinPanel", "fields": {
            "ListLocation": canvas(f"{base}/List/ListLocation"),
            "panelSkinType": kind,
            "_SkinManager": ref("MenuPlayer", "MainPlayerSkin"),
            "SkinNameText": canvas(f"{sel}/Name", "Text"),
            "PriceText": canvas(f"{sel}/Action/Price", "Text"),
            "ActionButtonText": canvas(f"{sel}/Action/Caption", "Text"),
            "ActionButton": canvas(f"{sel}/Action", "Button")}}], [
        # Under this panel's own tab: which tab is open.
        node("TabMarker", rect((0, 1), (i * TAB_PITCH + 20, 16), (TAB_PITCH - 50, 14), pivot=(0, 0)),
             [image(GOLD, "ui/button.png", raycast=False)]),
        node("List", rect((0.5, 1), (0, -40), (window_w, 920), pivot=(0.5, 1)), [
            image(CLEAR), {"type": "RectMask"},
            {"type": "MyScrollView", "fields": {
                "VerticalPadding": g["gap"], "HorizonalPadding": g["gap"], "cellSize": [g["cell"], g["cell"]],
                "coloumns": g["columns"], "Content": canvas(f"{base}/List/ListLocation", "RectTransform")}}], [
            {"name": "ListLocation", "components": [{"type": "RectTransform", "fields": {
                "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                "sizeDelta": [0, 920]}}]}])], active=i == 0)


def coins_animation():
    """The coin fly-in of the daily coins: from the offer to the balance at the top left."""
    base = "Shop/CoinsAnimation"
    coins = [node(f"Coin{i}", rect(size=(110, 110)), [image(WHITE, "ui/coin.png", raycast=False)], active=False)
             for i in range(8)]
    return node("CoinsAnimation", rect(stretch=True), [
        {"type": "ShopCoinsAnimation", "fields": {
            "initPos": [-1000, 0], "finalPos": [-1170, 610],
            "rectTransforms": [canvas(f"{base}/Coin{i}", "RectTransform") for i in range(8)],
            "_CoinsText": canvas(f"{base}/Label", "Text")}}], [
        label("Label", "+0", rect((0.5, 0.5), (-1000, 160), (600, 160)), size=130, color=GOLD)] + coins,
        active=False)


def daily_offer():
    base = "Shop/Daily"
    return card("Daily", rect((0, 0.5), (60, 130), (800, 430), pivot=(0, 0.5)), [
        label("Heading", "Daily coins", rect((0.5, 1), (0, -30), (760, 90), pivot=(0.5, 1)), size=68, color=GOLD),
        node("Coin", rect((0.5, 1), (-150, -140), (120, 120), pivot=(0.5, 1)),
             [image(WHITE, "ui/coin.png", raycast=False)]),
        label("Amount", "50", rect((0.5, 1), (70, -140), (300, 120), pivot=(0.5, 1)), size=100,
              alignment=MIDDLE_LEFT),
        wide("Claim", rect((0.5, 0), (0, 34), (440, 130), pivot=(0.5, 0)),
             calls(call(canvas(base, "FreeCoinsDaily"), "OnButtonPressed")), "Claim", color=GREEN, font=64),
    ], color=[0.14, 0.17, 0.3, 0.96], components=[{"type": "FreeCoinsDaily", "fields": {
        "coinsToday": canvas(f"{base}/Amount", "Text"),
        "shopCoinAnim": canvas("Shop/CoinsAnimation", "ShopCoinsAnimation")}}])


def shop():
    base = SCREENS[3]
    tabs = []
    owned = canvas(f"{base}/Selection/Owned/Count")
    for i, (tab, _) in enumerate(SKIN_PANELS):
        others = [show(canvas(f"{base}/Skins/{t}"), t == tab) for t, _ in SKIN_PANELS if t != tab]
        # The owned counter counts the open panel's kind when it comes on: it comes on again with
        # the new panel.
        tabs.append(wide(f"{tab}Tab", rect((0, 1), (i * TAB_PITCH, 0), (TAB_PITCH - 12, 120), pivot=(0, 1)),
                         calls(*others, show(canvas(f"{base}/Skins/{tab}"), True), show(owned, False),
                               show(owned, True)), tab, color=GREY, font=52))
    selection = f"{base}/Selection"
    spinner = ref("MenuPlayer", "RotateSkeletonCharacter")
    return node(base, rect(stretch=True), [], [
        # Below every control: a finger held on the free middle of the screen turns the menu player.
        node("DragArea", rect((0.5, 0), (0, 0), (700, 1150), pivot=(0.5, 0)), [
            image(CLEAR),
            {"type": "EventTrigger", "fields": {"pointerDown": calls(call(spinner, "PointerDown")),
                                                "pointerUp": calls(call(spinner, "PointerUp"))}}]),
        home_button(screen(1)),
        coin_balance("Coins", rect((0, 1), (250, -50), (470, 140), pivot=(0, 1))),
        title("Skins", rect((0.5, 1), (0, -40), (1000, 180), pivot=(0.5, 1)), size=140),
        daily_offer(),
        # What the open panel has selected: its name, and the button that buys, selects or shows it.
        node("Selection", rect((0, 0), (60, 70), (800, 470), pivot=(0, 0)), [], [
            # How many skins of the open panel's kind the player owns.
            node("Owned", rect((0.5, 1), (0, 0), (800, 80), pivot=(0.5, 1)), [], [
                label("Caption", "Owned", rect((0.5, 0.5), (-110, 0), (300, 80), pivot=(1, 0.5)), size=56,
                      alignment=MIDDLE_RIGHT, color=SOFT),
                node("Count", rect((0.5, 0.5), (-80, 0), (300, 80), pivot=(0, 0.5)),
                     [text("0/0", 64, MIDDLE_LEFT, color=GOLD), {"type": "UnlockedSkinNumber"}])]),
            label("Name", "", rect((0.5, 1), (0, -100), (800, 110), pivot=(0.5, 1)), size=84),
            node("Action", rect((0.5, 0), (0, 0), (640, 200), pivot=(0.5, 0)), [
                image(GREEN, "ui/button_wide.png"),
                {"type": "Button", "fields": {"onClick": ui.with_click(
                    calls(call(canvas(f"{selection}/Action", "ActionButtonBehavior"), "ActionButtonClicked")))}},
                {"type": "ActionButtonBehavior"}], [
                # The panel switches these two texts on and off (their components, not their objects).
                label("Caption", "SELECT", rect(stretch=True), size=80),
                node("Price", rect(stretch=True), [text("0", 84, enabled=False)])]),
        ]),
        node("Skins", rect((1, 0.5), (-60, -40), (SHOP_WIDTH, 1150), pivot=(1, 0.5)), [], tabs + [
            skin_panel(i, tab, kind) for i, (tab, kind) in enumerate(SKIN_PANELS)]),
        coins_animation(),
    ], active=False)


# --- screen 4: statistics ---------------------------------------------------------------------

def statistics():
    base = SCREENS[4]
    rows = [("Deaths", "TotalDeath", "0"), ("Time played", "TotalTimePlayed", "0 Secs"), ("Balance", "Balance", "N/A")]
    body = []
    for i, (caption, name, value) in enumerate(rows):
        body.append(node(name, rect((0.5, 1), (0, -230 - i * 190), (1300, 160), pivot=(0.5, 1)),
                         [image([0, 0, 0, 0.3], "ui/button_wide.png", raycast=False)], [
            label("Caption", caption, rect((0, 0.5), (60, 0), (600, 140), pivot=(0, 0.5)), size=68,
                  alignment=MIDDLE_LEFT, color=SOFT),
            label("Value", value, rect((1, 0.5), (-60, 0), (600, 140), pivot=(1, 0.5)), size=84,
                  alignment=MIDDLE_RIGHT, color=GOLD)]))
    return node(base, rect(stretch=True), [
        {"type": "StatsManager", "fields": {
            name: canvas(f"{base}/Card/{name}/Value", "Text") for _, name, _ in rows}}], [
        home_button(screen(1)),
        card("Card", rect(size=(1500, 840)), [
            label("Heading", "Statistics", rect((0.5, 1), (0, -60), (1400, 140), pivot=(0.5, 1)), size=110,
                  color=GOLD)] + body),
    ], active=False)


# --- screens 5 and 6: theme and level selection ----------------------------------------------

def scroller(base, name, layout, columns, cell, gaps, content_height):
    """A scrolling grid window below `base`: its child Content holds the cells, which the scroller
    lays out in rows on its first frame."""
    return node(name, layout, [image(CLEAR), {"type": "RectMask"}, {"type": "MyScrollView", "fields": {
        "VerticalPadding": gaps[1], "HorizonalPadding": gaps[0], "cellSize": list(cell), "coloumns": columns,
        "Content": canvas(f"{base}/{name}/Content", "RectTransform")}}], [
        {"name": "Content", "components": [{"type": "RectTransform", "fields": {
            "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
            "sizeDelta": [0, content_height]}}]}])


def themes_screen():
    base = SCREENS[5]
    grid = scroller(base, "Cards", rect((0.5, 0.5), (0, -90), (2480, 960)), 3, (760, 900), (40, 30), 960)
    return node(base, rect(stretch=True), [
        {"type": "ThemeSelector", "fields": {"_ThemeUI": {"$template": "Templates/MenuThemeCard"},
                                             "Content": canvas(f"{base}/Cards/Content")}}], [
        home_button(screen(1)),
        title("Choose a theme", rect((0.5, 1), (0, -40), (1800, 180), pivot=(0.5, 1)), size=130),
        grid,
    ], active=False)


def levels_screen():
    base = SCREENS[6]
    # Two rows of four: a theme's eight levels on one screen, the window scrolling only if a theme
    # ever holds more.
    grid = scroller(base, "Grid", rect((0.5, 0.5), (0, -130), (2500, 1140)), 4, (440, 520), (50, 40), 1140)
    return node(base, rect(stretch=True), [
        {"type": "LevelSelector", "fields": {"LevelIcon": {"$template": "Templates/MenuLevelIcon"},
                                             "_ContentList": canvas(f"{base}/Grid/Content")}}], [
        wide("Back", rect((0, 1), (50, -60), (340, 150), pivot=(0, 1)), screen(5), "Back", color=GREY, font=64),
        title("Choose a level", rect((0.5, 1), (0, -40), (1800, 180), pivot=(0.5, 1)), size=130),
        grid,
    ], active=False)


# --- overlays ---------------------------------------------------------------------------------

def loading():
    return node(SCREENS[7], rect(stretch=True), [], [
        node("Shade", rect(stretch=True), [image([0.03, 0.04, 0.09, 1])]),
        node("Logo", rect((0.5, 0.5), (0, 120), (300, 300)), [image(WHITE, "ui/logo_large.png", raycast=False)]),
        label("Caption", "Loading...", rect((0.5, 0.5), (0, -120), (1200, 140)), size=100, color=GOLD),
    ], active=False)


def quit_question():
    return close_card(SCREENS[9], "Quit Vexmoor?", [], (1400, 520),
                      [("Yes", calls(manager("ExitApplicationButton")), RED), ("No", back(), GREEN)])


def not_enough_coins():
    # Back() leaves this notice open (it closes only the other overlays), so OK closes it itself
    # and leaves the player in the shop.
    return close_card(SCREENS[12], "Not enough coins", ["Play levels to earn more coins."], (1300, 620),
                      [("OK", calls(show(canvas(SCREENS[12]), False)), GREEN)])


def review_card():
    base = "Review"
    review = canvas(base, "ReviewCard")
    stars = []
    for i in range(5):
        # The star sprite holds three stars: a third of it, shown at its own shape, is one star. The
        # card tints it: faint while unlit, full gold once lit.
        stars.append(node(f"Star{i}", rect((0.5, 0.5), ((i - 2) * 190, 10), (170, 170)), [
            image(CLEAR),
            {"type": "Button", "fields": {"onClick": ui.with_click(calls(call(review, "Rate", i + 1)))}}], [
            node("Star", rect((0, 0.5), (0, 0), (510, 170), pivot=(0, 0.5)),
                 [image([1, 1, 1, 0.35], "ui/stars.png", raycast=False, fill=0.3333)])]))
    return node(base, rect(stretch=True), [
        {"type": "ReviewCard", "fields": {
            "Stars": [canvas(f"{base}/Card/Star{i}/Star", "Image") for i in range(5)],
            "Card": canvas(f"{base}/Card")}}], [
        dim(),
        card("Card", rect(size=(1400, 760)), [
            label("Heading", "Enjoying Vexmoor?", rect((0.5, 1), (0, -60), (1300, 130), pivot=(0.5, 1)), size=96,
                  color=GOLD),
            label("Line", "Tap a star to rate the game.", rect((0.5, 1), (0, -200), (1300, 80), pivot=(0.5, 1)),
                  size=56, color=SOFT)] + stars + [
            wide("Later", rect((0.5, 0), (0, 60), (460, 150), pivot=(0.5, 0)),
                 calls(call(review, "Later")), "Later", color=GREY)]),
    ], active=False)


# --- the scene --------------------------------------------------------------------------------

def scene():
    ui.CLICK = call(ref(CANVAS, "AudioSource"), "Play")
    screens = [launching(), main_menu(), settings(), shop(), statistics(), themes_screen(), levels_screen(),
               loading(), menu_online.online(KIT), quit_question(), menu_account.sign_in(KIT),
               menu_account.account(KIT), not_enough_coins()]
    canvas_root = {"name": CANVAS, "components": [
        click_sound(),
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5}}],
        "children": [
        ] + screens + [review_card()]}
    fields = {"LaunchingScreen": canvas(SCREENS[0])}
    fields.update({f"screen{n}": canvas(SCREENS[n]) for n in range(1, 13)})
    fields.update({"CharacterCamera": ref("CharacterCamera"), "Player": ref("MenuPlayer")})
    objects = [
        ui.game_settings("GameSettings"),
        # Paints the backdrop behind every screen: dark at the top and the bottom, the middle, where
        # the player stands, lighter. It looks away from the player, which only the character
        # camera films.
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 500, 0], "components": [
            {"type": "Camera", "fields": {"backgroundColor": MIDDLE + [1], "depth": 0, "farClipPlane": 5,
                                          "clearFlags": 3, "backgroundGradient": BACKDROP}}]},
        {"name": "Sun", "rotation": [30, -25, 0], "components": [
            {"type": "Light", "fields": {"type": 0, "color": [1, 0.96, 0.9, 1], "intensity": 1.15, "shadows": True,
                                         "shadowStrength": 0.6}}]},
        {"name": "CharacterCamera", "active": False, "position": [0, 1.25, -10], "components": [
            {"type": "Camera", "fields": {"orthographic": True, "orthographicSize": 5.8, "depth": 1,
                                          "clearFlags": 1, "nearClipPlane": 0.3, "farClipPlane": 30}},
            {"type": "OrthographicCamera"}]},
        {"template": "Templates/MenuPlayer", "name": "MenuPlayer", "position": [0, 0, 0]},
        canvas_root,
        {"name": "MenuManager", "components": [{"type": "MenuManager", "fields": fields}]},
        # Switched on by the loader once loading is over: counts the arrivals and plans the reminders.
        {"name": "ReviewManager", "active": False, "components": [{"type": "IARManager"},
                                                                   {"type": "MyNotifications"}]},
    ] + menu_account.scene_objects(KIT) + menu_online.scene_objects(KIT)
    return {"objects": objects}


# --- templates --------------------------------------------------------------------------------

def template_click(root):
    """Template buttons play their own click: a template cannot refer to the scene's sound."""
    return call({"$ref": root, "component": "AudioSource"}, "Play")


def theme_card():
    r = "MenuThemeCard"

    def at(path, component=None):
        return ref(f"{r}/{path}" if path else r, component)

    return {"object": node(r, rect((0, 1), (0, 0), (760, 900), pivot=(0, 1)), [
        image(PANEL, "ui/panel.png"),
        {"type": "Button", "fields": {"onClick": calls(template_click(r))}},
        click_sound(),
        {"type": "ThemeUI", "fields": {
            "Locked": at("Locked"), "ThemeNameText": at("Name", "Text"),
            "ImageBackground": at("Picture", "Image"), "StarsCollected": at("Stars"),
            "LockText": at("Locked/Text", "Text")}}], [
        node("Frame", rect((0.5, 1), (0, -40), (680, 430), pivot=(0.5, 1)), [image([0, 0, 0, 0.35], raycast=False)]),
        node("Picture", rect((0.5, 1), (0, -45), (670, 419), pivot=(0.5, 1)),
             [{"type": "Image", "fields": {"color": WHITE, "raycastTarget": False, "preserveAspect": True}}]),
        label("Name", "Theme", rect((0.5, 1), (0, -500), (700, 130), pivot=(0.5, 1)), size=96, color=GOLD),
        node("Stars", rect((0.5, 0), (40, 80), (420, 140), pivot=(0.5, 0)), [text("0/0", 84, MIDDLE_LEFT)], [
            node("Star", rect((0, 0.5), (-170, 0), (390, 130), pivot=(0, 0.5)),
                 [image(WHITE, "ui/stars.png", raycast=False, fill=0.3333)])], active=False),
        node("Locked", rect(stretch=True), [image([0.02, 0.02, 0.05, 0.72], "ui/panel.png", raycast=False)], [
            label("Title", "Locked", rect((0.5, 0.5), (0, 120), (700, 130)), size=100, color=[1, 1, 1, 0.9]),
            label("Text", "", rect((0.5, 0), (0, 40), (660, 210), pivot=(0.5, 0)), size=58, color=SOFT)]),
    ])}


def level_icon():
    r = "MenuLevelIcon"

    def at(path, component=None):
        return ref(f"{r}/{path}" if path else r, component)

    return {"object": node(r, rect((0, 1), (0, 0), (440, 520), pivot=(0, 1)), [
        image(WHITE, "ui/panel.png"),
        {"type": "Button", "fields": {"onClick": calls(template_click(r), call(at("", "LevelUIObjects"),
                                                                              "OnLevelClicked"))}},
        click_sound(),
        {"type": "LevelUIObjects", "fields": {
            "_ButtonImage": at("", "Image"), "_ButtonText": at("State/Caption", "Text"),
            "Time": at("Time", "Text"), "_LevelNumber": at("Number/Text", "Text"),
            "_Stars": at("Stars/Fill", "Image"), "CoinImage": at("Coin")}}], [
        # Wide enough for "Tutorial", the first theme's level 0.
        node("Number", rect((0.5, 1), (0, -30), (360, 170), pivot=(0.5, 1)),
             [image(BLUE, "ui/button.png", raycast=False)],
             [label("Text", "1", rect(stretch=True), size=110)]),
        node("Stars", rect((0.5, 1), (0, -220), (300, 100), pivot=(0.5, 1)),
             [image(WHITE, "ui/stars_empty.png", raycast=False)],
             [node("Fill", rect(stretch=True), [image(WHITE, "ui/stars.png", raycast=False, fill=0.0)])]),
        # Grey reads on the white of an open level and on the near-black of a locked one.
        label("Time", "Best Time: --", rect((0.5, 1), (0, -335), (420, 56), pivot=(0.5, 1)), size=40,
              color=[0.45, 0.47, 0.55, 1]),
        node("State", rect((0.5, 0), (0, 24), (360, 90), pivot=(0.5, 0)),
             [image(ORANGE, "ui/button.png", raycast=False)],
             [label("Caption", "PLAY", rect(stretch=True), size=56)]),
        node("Coin", rect((1, 1), (-20, -20), (80, 80), pivot=(1, 1)), [image(WHITE, "ui/coin.png", raycast=False)]),
    ])}


def skin_item():
    r = "MenuSkinItem"

    def at(path, component=None):
        return ref(f"{r}/{path}" if path else r, component)

    return {"object": node(r, rect((0, 1), (0, 0), (250, 250), pivot=(0, 1)), [
        image([0.26, 0.3, 0.44, 1], "ui/panel.png"),
        {"type": "Button", "fields": {"onClick": calls(template_click(r), call(at("", "SkinPanelItem"),
                                                                              "ButtonClicked"))}},
        click_sound(),
        {"type": "SkinPanelItem", "fields": {
            "SkinImage": at("Picture", "Image"), "SkinPrice": at("Locked/Price", "Text"), "Locked": at("Locked"),
            "SelectedImage": at("Selected"), "SkinNoImageText": at("Name", "Text")}}], [
        node("Selected", rect(stretch=True), [image(GOLD, "ui/panel.png", raycast=False)], active=False),
        span("Inner", (0, 0), (1, 1), [image([0.16, 0.19, 0.3, 1], "ui/panel.png", raycast=False)], offset=(-20, -20)),
        span("Picture", (0, 0), (1, 1), [{"type": "Image", "fields": {
            "color": WHITE, "raycastTarget": False, "preserveAspect": True}}], offset=(-44, -44)),
        span("Name", (0, 0), (1, 1), [text("", 36, enabled=False)], offset=(-24, -24)),
        node("Locked", rect(stretch=True), [image([0, 0, 0, 0.5], "ui/panel.png", raycast=False)], [
            node("Bar", rect((0.5, 0), (0, 14), (220, 64), pivot=(0.5, 0)),
                 [image([0.08, 0.08, 0.12, 0.9], "ui/button.png", raycast=False)]),
            node("Coin", rect((0.5, 0), (-70, 18), (56, 56), pivot=(0.5, 0)),
                 [image(WHITE, "ui/coin.png", raycast=False)]),
            label("Price", "0", rect((0.5, 0), (30, 14), (150, 64), pivot=(0.5, 0)), size=46, color=GOLD)]),
    ])}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    assets = sys.argv[1]
    resources = os.path.join(assets, "resources")
    write(os.path.join(assets, "scenes", "MainMenu.json"), scene())
    write(os.path.join(resources, "Templates", "MenuThemeCard.json"), theme_card())
    write(os.path.join(resources, "Templates", "MenuLevelIcon.json"), level_icon())
    write(os.path.join(resources, "Templates", "MenuSkinItem.json"), skin_item())
    with open(os.path.join(resources, "Variables", "CustomizeCharacter.json"), "w") as f:
        f.write(json.dumps({"type": "BoolVariable", "fields": {"Value": False}}) + "\n")


if __name__ == "__main__":
    main()
