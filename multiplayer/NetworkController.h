#pragma once

#include "engine/scene/Component.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

// Connects the game to the room service on its first frame (starting the game's own room server
// first when no other is configured), and says in the log which region it reached. On the lobby
// panel.
class NetworkController : public engine::Component, public RoomCallbacks {
public:
    NetworkController() = default;
    NetworkController(const NetworkController& other) : engine::Component(other) {}

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnConnectedToMaster() override;
};

}  // namespace vexmoor
