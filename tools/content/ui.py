"""Small builders for interface objects in generated templates (see levelrig.py, tutorial.py).

Every builder returns plain template JSON. Rectangles are laid out on the 2960 x 1440 reference
canvas; `anchor` is a point of the parent (0..1 each way) unless `stretch` fills the parent.
"""

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.1, 0.14, 1]
GOLD = [1, 0.82, 0.25, 1]
PANEL = [0.1, 0.12, 0.2, 0.96]
DIM = [0, 0, 0, 0.55]
GREEN = [0.25, 0.72, 0.36, 1]
BLUE = [0.24, 0.5, 0.92, 1]
RED = [0.86, 0.3, 0.24, 1]
ORANGE = [1, 0.59, 0, 0.98]
GREY = [0.42, 0.45, 0.52, 1]
CLEAR = [1, 1, 1, 0]

# A callback entry every button runs first (a click sound), set by the generator that uses these
# builders; None: silent buttons.
CLICK = None


def click_sound():
    """The component of an AudioSource that plays the click; it plays through a paused game too."""
    return {"type": "AudioSource", "fields": {"clip": {"$asset": "Sounds/Click"}, "playOnAwake": False,
                                              "ignoreListenerPause": True, "volume": 0.6}}


def with_click(on_click):
    if CLICK is None:
        return on_click
    return {"calls": [CLICK] + on_click["calls"]}


# Text alignments (rows: upper, middle, lower; columns: left, centre, right).
UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT = 0, 1, 2
MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 3, 4, 5


def rect(anchor=(0.5, 0.5), position=(0, 0), size=(100, 100), pivot=None, stretch=False):
    if stretch:
        return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                    "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}}
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "pivot": list(pivot if pivot is not None else anchor),
                                                "anchoredPosition": list(position), "sizeDelta": list(size)}}


def node(name, layout, components=(), children=(), active=True, tag=None):
    """An interface object: its rectangle first, then its components."""
    obj = {"name": name, "components": [layout] + list(components)}
    if children:
        obj["children"] = list(children)
    if not active:
        obj["active"] = False
    if tag is not None:
        obj["tag"] = tag
    return obj


def image(color=WHITE, sprite=None, raycast=True, fill=None):
    fields = {"color": color}
    if sprite is not None:
        fields["sprite"] = sprite
    if not raycast:
        fields["raycastTarget"] = False
    if fill is not None:
        fields["fillAmount"] = fill
    return {"type": "Image", "fields": fields}


def text(content, size=64, alignment=MIDDLE_CENTER, color=WHITE, enabled=True):
    """A label: it never takes pointer events, so it neither blocks steering nor a button below."""
    component = {"type": "Text", "fields": {"text": content, "fontSize": size, "alignment": alignment,
                                            "color": color, "raycastTarget": False}}
    if not enabled:
        component["enabled"] = False
    return component


def label(name, content, layout, size=64, alignment=MIDDLE_CENTER, color=WHITE, components=(), active=True,
          tag=None):
    return node(name, layout, [text(content, size, alignment, color)] + list(components), active=active, tag=tag)


def calls(*entries):
    return {"calls": list(entries)}


def call(target, method, argument=None):
    """One callback entry; `target` is a component reference."""
    entry = {"target": target, "method": method}
    if argument is not None:
        entry["argument"] = argument
    return entry


def show(target, active):
    """A callback entry that shows or hides an object."""
    return {"object": target, "method": "SetActive", "argument": active}


def button(name, layout, on_click, caption=None, color=GREEN, sprite="ui/button.png", icon=None, font=72,
           components=(), children=(), active=True, tag=None, caption_color=WHITE):
    """A pressable sprite with an optional caption and an optional white icon on it."""
    inner = []
    if icon is not None:
        inner.append(node("Icon", rect(stretch=True), [image(WHITE, icon, raycast=False)]))
    if caption is not None:
        inner.append(label("Caption", caption, rect(stretch=True), size=font, color=caption_color))
    return node(name, layout,
                [image(color, sprite), {"type": "Button", "fields": {"onClick": with_click(on_click)}}]
                + list(components), inner + list(children), active=active, tag=tag)


def icon_button(name, layout, on_click, icon, color=BLUE, components=(), children=(), active=True, tag=None):
    """A round button, with an icon that fills most of it unless `icon` is None."""
    inner = []
    if icon is not None:
        side = layout["fields"]["sizeDelta"][0] * 0.62
        inner.append(node("Icon", rect(size=(side, side)), [image(WHITE, icon, False)]))
    return node(name, layout,
                [image(color, "ui/round.png"), {"type": "Button", "fields": {"onClick": with_click(on_click)}}]
                + list(components), inner + list(children), active=active, tag=tag)


def listener(name, event, responses):
    """A listener of an event asset with the given callback entries."""
    return {"name": name, "components": [{"type": "GameEventListener", "fields": {
        "Event": {"$asset": f"Events/{event}"}, "Response": calls(*responses)}}]}


def game_settings(path):
    """The player's desktop settings: one per process, kept across scene loads. It sits on a canvas
    of its own, drawn above the others, so that its frame-rate text goes along with it when it
    leaves its scene's hierarchy. `path` is its own reference path in the file that holds it."""
    return {"name": "GameSettings", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5,
                                      "sortingOrder": 50}},
        {"type": "GameSettings", "fields": {"FrameRateText": {"$ref": f"{path}/FrameRate", "component": "Text"}}}],
        "children": [label("FrameRate", "60 FPS", rect((0, 0), (30, 90), (360, 60), pivot=(0, 0)), size=44,
                           alignment=MIDDLE_LEFT, color=[1, 1, 1, 0.75], active=False)]}
