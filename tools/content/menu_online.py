"""The main menu's online parts: the lobby (screen 8) and the scene objects that reach the room service.

A library of menu.py: every function takes `kit`, the menu module, for its layout helpers and names.
"""


def online(kit):
    """Screen 8."""
    return kit.close_card(kit.SCREENS[8], "Online", ["Race other riders in the online arena.", "Coming soon!"],
                          (1500, 700), [("Close", kit.back(), kit.GREY)],
                          components=[{"type": "ComingSoonMultiplayer"}])


def scene_objects(kit):
    """Objects added to the scene's roots."""
    return []
