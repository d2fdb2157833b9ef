"""The main menu's online parts: the lobby (screen 8), reached by the main menu's "Online" button.

The lobby connects to the room server when it is first shown (NetworkController; the game starts
its own server on this machine when no other is configured) and shows a busy indicator until the
connection stands. "Find a room" joins any open room or, when none is free, creates one; the
player who created the room gets "Start", which takes everyone in the room to the arena (build
index 4). "Cancel" leaves the room. The status line says where the lobby stands (connecting,
ready, looking, the room's name and how many are in it). StartLobbyController runs the panel,
StartRoomController the start. Beside "Close", the second arena mode, "Tournaments", stands greyed
and untouchable with "Coming soon" under it (ComingSoonMultiplayer marks it as not yet open).

A library of menu.py: every function takes `kit`, the menu module, for its layout helpers and names.
"""

ROOM_SIZE = 4  # players in a room the lobby creates
ARENA_BUILD_INDEX = 4
STATUS = [1, 1, 1, 0.85]


def online(kit):
    """Screen 8."""
    name = kit.SCREENS[8]
    card = f"{name}/Card"
    lobby = kit.canvas(name, "StartLobbyController")
    room = kit.canvas(name, "StartRoomController")

    def at(x, y=300):
        return kit.rect((0.5, 0), (x, y), (620, 190), pivot=(0.5, 0))

    return kit.node(name, kit.rect(stretch=True), [
        {"type": "NetworkController"},
        {"type": "StartLobbyController", "fields": {
            "CreateOrJoinRoom": kit.canvas(f"{card}/FindRoom"),
            "CancelBtn": kit.canvas(f"{card}/Cancel"),
            "LoadingBtn": kit.canvas(f"{card}/Loading"),
            "StartButton": kit.canvas(f"{card}/Start"),
            "RoomSize": ROOM_SIZE,
            "StatusText": kit.canvas(f"{card}/Status", "Text")}},
        {"type": "StartRoomController", "fields": {"multiplayerSceneIndex": ARENA_BUILD_INDEX}}], [
        kit.dim(),
        kit.card("Card", kit.rect(size=(1700, 1000)), [
            kit.label("Heading", "Online arena", kit.rect((0.5, 1), (0, -70), (1500, 140), pivot=(0.5, 1)), size=100,
                      color=kit.GOLD),
            kit.label("Line0", "Race other riders on the beach.", kit.rect((0.5, 1), (0, -230), (1500, 84),
                                                                            pivot=(0.5, 1)), size=58, color=kit.SOFT),
            kit.label("Status", "Connecting...", kit.rect((0.5, 1), (0, -360), (1500, 84), pivot=(0.5, 1)), size=58,
                      color=STATUS),
            # The busy indicator: a greyed, untouchable stand-in for the button that comes.
            kit.node("Loading", at(0), [kit.image(kit.GREY, "ui/button_wide.png", raycast=False)], [
                kit.label("Caption", "Connecting...", kit.rect(stretch=True), size=66)]),
            kit.wide("FindRoom", at(0), kit.calls(kit.call(lobby, "CreateOrJoinRoomBtn")), "Find a room",
                     color=kit.GREEN, font=70),
            kit.wide("Cancel", at(-340), kit.calls(kit.call(lobby, "CancelClicked")), "Cancel", color=kit.GREY,
                     font=70),
            kit.wide("Start", at(340), kit.calls(kit.call(room, "StartGame")), "Start", color=kit.ORANGE, font=70),
            kit.wide("Close", kit.rect((0.5, 0), (0, 70), (500, 170), pivot=(0.5, 0)), kit.back(), "Close",
                     color=kit.BLUE),
            coming_soon(kit, "Tournaments", kit.rect((1, 0), (-70, 70), (440, 170), pivot=(1, 0))),
        ])], active=False)


def coming_soon(kit, mode, layout):
    """A mode of the arena that is not open yet: a greyed card that takes no touch."""
    return kit.node(mode, layout, [kit.image(kit.GREY, "ui/button_wide.png", raycast=False),
                                   {"type": "ComingSoonMultiplayer"}], [
        kit.label("Caption", mode, kit.rect((0.5, 1), (0, -22), (420, 70), pivot=(0.5, 1)), size=52, color=kit.SOFT),
        kit.label("Soon", "Coming soon", kit.rect((0.5, 0), (0, 22), (420, 56), pivot=(0.5, 0)), size=40,
                  color=kit.SOFT)])


def scene_objects(kit):
    """Objects added to the scene's roots."""
    return []
