"""The main menu's account parts: the sign-in panel (screen 10), the account panel (screen 11), the
main menu's account button and the scene objects that run the sign-in.

A library of menu.py: every function takes `kit`, the menu module, for its layout helpers and names.
"""


def sign_in(kit):
    """Screen 10."""
    return kit.close_card(kit.SCREENS[10], "Sign in", ["Online accounts are coming soon."], (1300, 620),
                          [("Close", kit.back(), kit.GREY)])


def account(kit):
    """Screen 11."""
    return kit.close_card(kit.SCREENS[11], "Account", ["Online accounts are coming soon."], (1300, 620),
                          [("Close", kit.back(), kit.GREY)])


def main_menu_buttons(kit):
    """Nodes added to the main menu (screen 1)."""
    return []


def scene_objects(kit):
    """Objects added to the scene's roots."""
    return []
