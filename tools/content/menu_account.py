"""The main menu's account parts: the sign-in panel (screen 10), the register panel (screen 11), the
main menu's sign-in button and the scene objects that run the sign-in.

The sign-in panel takes an e-mail address and a password and signs in with them
(PlayFabLogin.onClickLoginByEmail); its "Create account" button opens the register panel, which
takes an e-mail address, a user name and a password for the account this device is signed in to
(PlayFabLogin.onClickRegister). Each panel shows the service's message when its request fails. The
busy indicator (LoadingOnClick) sits on a canvas of its own above every screen, so that it shows
over whichever panel started the request; it does not take pointer events.

A library of menu.py: every function takes `kit`, the menu module, for its layout helpers and names.
"""

FIELD = [0.05, 0.06, 0.12, 0.9]
ERROR = [1, 0.45, 0.4, 1]
HINT = [1, 1, 1, 0.4]
# InputField content types (engine/ui/InputField.h).
STANDARD, EMAIL, PASSWORD = 0, 1, 2
LOGIN = "PlayFabLogin"
BUSY = "AccountBusy"


def login(kit, method, argument=None):
    return kit.call(kit.ref(LOGIN, LOGIN), method, argument)


def field(kit, panel, name, caption, y, content_type, method, limit):
    """A caption and a one-line entry whose every change goes to PlayFabLogin.`method`."""
    path = f"{panel}/Card/{name}/Field"
    return kit.node(name, kit.rect((0.5, 1), (0, y), (1460, 130), pivot=(0.5, 1)), [], [
        kit.label("Caption", caption, kit.rect((0, 0.5), (0, 0), (380, 110), pivot=(0, 0.5)), size=60,
                  alignment=kit.MIDDLE_LEFT),
        kit.node("Field", kit.rect((1, 0.5), (0, 0), (1040, 130), pivot=(1, 0.5)), [
            kit.image(FIELD, "ui/button_wide.png"),
            {"type": "InputField", "fields": {
                "contentType": content_type, "characterLimit": limit,
                "textComponent": kit.canvas(f"{path}/Text", "Text"),
                "placeholder": kit.canvas(f"{path}/Placeholder", "Text"),
                # Without an argument the entry gets the field's text.
                "onValueChanged": kit.calls(login(kit, method))}}], [
            kit.span("Text", (0, 0), (1, 1), [kit.text("", 56, kit.MIDDLE_LEFT)], offset=(-90, 0)),
            kit.span("Placeholder", (0, 0), (1, 1), [kit.text(caption, 56, kit.MIDDLE_LEFT, HINT)], offset=(-90, 0)),
        ]),
    ])


def panel(kit, name, heading, line, size, fields, buttons):
    """An overlay card: a heading, a line, the entries, the error line and a row of buttons."""
    w, h = size
    error_y = fields[-1][2] - 150
    row = []
    pitch = 560
    for i, (caption, on_click, color) in enumerate(buttons):
        x = (i - (len(buttons) - 1) / 2) * pitch
        row.append(kit.wide(caption.replace(" ", ""), kit.rect((0.5, 0), (x, 70), (500, 170), pivot=(0.5, 0)),
                            on_click, caption, color=color, font=58))
    entries = [field(kit, name, *f) for f in fields]
    return kit.node(name, kit.rect(stretch=True), [], [
        kit.dim(),
        kit.card("Card", kit.rect(size=size), [
            kit.label("Heading", heading, kit.rect((0.5, 1), (0, -50), (w - 120, 140), pivot=(0.5, 1)), size=110,
                      color=kit.GOLD),
            kit.label("Line", line, kit.rect((0.5, 1), (0, -200), (w - 160, 80), pivot=(0.5, 1)), size=52,
                      color=kit.SOFT)] + entries + [
            # The service's own words when the request fails.
            kit.label("Error", "", kit.rect((0.5, 1), (0, error_y), (w - 200, 120), pivot=(0.5, 1)), size=50,
                      color=ERROR)] + row)], active=False)


def sign_in(kit):
    """Screen 10: sign in by e-mail."""
    return panel(kit, kit.SCREENS[10], "Sign in", "Sign in to keep your account on this device too.", (1700, 990), [
        ("Email", "E-mail", -300, EMAIL, "GetUserEmail", 254),
        ("Password", "Password", -460, PASSWORD, "GetUserPassword", 128),
    ], [
        ("Sign in", kit.calls(login(kit, "onClickLoginByEmail")), kit.GREEN),
        ("Create account", kit.screen(11), kit.BLUE),
        ("Close", kit.back(), kit.GREY),
    ])


def account(kit):
    """Screen 11: an e-mail address, a user name and a password for this device's account."""
    return panel(kit, kit.SCREENS[11], "Create account", "Add an e-mail address and a password to your account.",
                 (1700, 1150), [
                     ("Email", "E-mail", -300, EMAIL, "GetUserEmail", 254),
                     ("Username", "User name", -460, STANDARD, "GetUserName", 32),
                     ("Password", "Password", -620, PASSWORD, "GetUserPassword", 128),
                 ], [
                     ("Register", kit.calls(login(kit, "onClickRegister")), kit.GREEN),
                     ("Sign in", kit.calls(kit.show(kit.canvas(kit.SCREENS[11]), False), kit.manager("ShowScreen", 10)),
                      kit.BLUE),
                     ("Close", kit.back(), kit.GREY),
                 ])


def main_menu_buttons(kit):
    """Nodes added to the main menu (screen 1): the button that opens the sign-in panel, under Online."""
    return [kit.wide("SignIn", kit.rect((1, 0.5), (-80, -420), (700, 150), pivot=(1, 0.5)), kit.screen(10), "Sign in",
                     color=kit.GREY, font=66)]


def scene_objects(kit):
    """Objects added to the scene's roots: the sign-in component and the busy indicator's canvas."""
    busy = {"name": BUSY, "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [2960, 1440], "matchWidthOrHeight": 0.5,
                                      "sortingOrder": 10}}],
        "children": [kit.node("LoadingOnClick", kit.rect((0.5, 0), (0, 25), (700, 100), pivot=(0.5, 0)),
                              [kit.image([0, 0, 0, 0.7], "ui/button_wide.png", raycast=False)], [
            kit.node("Logo", kit.rect((0, 0.5), (30, 0), (80, 80), pivot=(0, 0.5)),
                     [kit.image(kit.WHITE, "ui/logo_large.png", raycast=False)]),
            kit.label("Caption", "Please wait...", kit.rect((0, 0.5), (140, 0), (520, 90), pivot=(0, 0.5)), size=56,
                      alignment=kit.MIDDLE_LEFT, color=kit.GOLD)], active=False)]}
    component = {"type": LOGIN, "fields": {
        "LoginPanel": kit.canvas(kit.SCREENS[10]),
        "registerPanel": kit.canvas(kit.SCREENS[11]),
        "loginPanelButton": kit.canvas(f"{kit.SCREENS[1]}/SignIn"),
        "LoginByEmailError": kit.canvas(f"{kit.SCREENS[10]}/Card/Error"),
        "RegisterError": kit.canvas(f"{kit.SCREENS[11]}/Card/Error"),
        "LoadingOnClick": kit.ref(f"{BUSY}/LoadingOnClick")}}
    return [busy, {"name": LOGIN, "components": [component]}]
