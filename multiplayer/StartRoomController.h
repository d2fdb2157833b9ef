#pragma once

#include "engine/scene/Component.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

// The room's start: the room's master client loads the arena through the room, and every other
// client of the room follows by scene sync. On the lobby panel, beside StartLobbyController.
class StartRoomController : public engine::Component, public RoomCallbacks {
public:
    StartRoomController() = default;
    StartRoomController(const StartRoomController& other)
        : engine::Component(other), multiplayerSceneIndex(other.multiplayerSceneIndex) {}

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The start button: does nothing on a client that is not the room's master.
    void StartGame();

    void OnJoinedRoom() override;

    // --- designer-set
    int multiplayerSceneIndex = ARENA_BUILD_INDEX;  // build index of the arena
};

}  // namespace vexmoor
