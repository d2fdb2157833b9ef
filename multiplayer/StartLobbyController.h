#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

// The lobby panel: waits for the connection, then looks for any open room on the find-a-room
// button and, when none is free, creates one ("Room" and a number below 10000); the client that
// created the room gets the start button. Cancel leaves the room. On the lobby panel (the main
// menu's screen 8).
//
// Connecting -> Ready -> Searching -> Waiting (joined someone's room) or Host (created it); cancel
// goes back to Ready. Activating the panel again starts over at Connecting.
class StartLobbyController : public engine::Component, public RoomCallbacks {
public:
    // Room names are "Room" and a number from 0 to ROOM_NUMBER_MAX.
    static constexpr int ROOM_NUMBER_MAX = 9999;

    StartLobbyController() = default;
    StartLobbyController(const StartLobbyController& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- buttons
    void CreateOrJoinRoomBtn();
    void CancelClicked();
    void CreateRoom();

    // --- room-service callbacks
    void OnConnectedToMaster() override;
    void OnJoinRandomFailed(short returnCode, const std::string& message) override;
    void OnCreateRoomFailed(short returnCode, const std::string& message) override;
    void OnCreatedRoom() override;
    void OnJoinedRoom() override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& reason) override;
    void OnPlayerEnteredRoom(int actor) override;
    void OnPlayerLeftRoom(int actor) override;
    void OnMasterClientSwitched(int masterActor) override;

    // --- designer-set
    engine::Ref<engine::GameObject> CreateOrJoinRoom;  // the find-a-room button
    engine::Ref<engine::GameObject> CancelBtn;         // shown while looking for or waiting in a room
    engine::Ref<engine::GameObject> LoadingBtn;        // busy indicator while connecting
    engine::Ref<engine::GameObject> StartButton;       // shown only to the room's creator (or its new master)
    int RoomSize = 4;                                  // players in a created room at most
    engine::Ref<engine::Text> StatusText;              // one line saying where the lobby stands; may be none

private:
    void ShowStatus(const std::string& line);
    void ShowRoomStatus();
    bool activatedBefore_ = false;
    bool hosting_ = false;
};

}  // namespace vexmoor
