#include "multiplayer/StartLobbyController.h"

#include <random>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"

namespace vexmoor {

VEX_REGISTER(StartLobbyController) {
    type.Field("CreateOrJoinRoom", &StartLobbyController::CreateOrJoinRoom)
        .Field("CancelBtn", &StartLobbyController::CancelBtn)
        .Field("LoadingBtn", &StartLobbyController::LoadingBtn)
        .Field("StartButton", &StartLobbyController::StartButton)
        .Field("RoomSize", &StartLobbyController::RoomSize)
        .Field("StatusText", &StartLobbyController::StatusText)
        .Method("CreateOrJoinRoomBtn", &StartLobbyController::CreateOrJoinRoomBtn)
        .Method("CancelClicked", &StartLobbyController::CancelClicked)
        .Method("CreateRoom", &StartLobbyController::CreateRoom);
}

// A copy is a fresh panel: it has never been shown.
StartLobbyController::StartLobbyController(const StartLobbyController& other)
    : engine::Component(other),
      CreateOrJoinRoom(other.CreateOrJoinRoom),
      CancelBtn(other.CancelBtn),
      LoadingBtn(other.LoadingBtn),
      StartButton(other.StartButton),
      RoomSize(other.RoomSize),
      StatusText(other.StatusText) {}

void StartLobbyController::OnEnable() {
    RoomService& room = RoomService::Current();
    room.Disconnect();
    CreateOrJoinRoom->SetActive(false);
    CancelBtn->SetActive(false);
    StartButton->SetActive(false);
    LoadingBtn->SetActive(true);
    hosting_ = false;
    ShowStatus("Connecting...");
    room.AddCallbackTarget(*this);
    // The panel's NetworkController connects on its first frame only; every later opening of the
    // panel connects again here, so that it never sits at "Connecting" after the disconnect above.
    if (activatedBefore_) room.ConnectUsingSettings();
    activatedBefore_ = true;
}

void StartLobbyController::OnDisable() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

void StartLobbyController::OnDestroy() {
    RoomService::Current().RemoveCallbackTarget(*this);
}

// --- buttons ---------------------------------------------------------------------------------

void StartLobbyController::CreateOrJoinRoomBtn() {
    CreateOrJoinRoom->SetActive(false);
    CancelBtn->SetActive(true);
    ShowStatus("Looking for a room...");
    RoomService::Current().JoinRandomRoom();
}

void StartLobbyController::CancelClicked() {
    CancelBtn->SetActive(false);
    CreateOrJoinRoom->SetActive(true);
    hosting_ = false;
    ShowStatus("Ready");
    RoomService::Current().LeaveRoom();
}

void StartLobbyController::CreateRoom() {
    engine::Log::Info("ROOM", "Creating Room Now");
    // Not the shared generator: it starts from the same seed in every game, and two windows would
    // then try the same names in the same order.
    static engine::Random names(std::random_device{}());
    const int number = names.Range(0, ROOM_NUMBER_MAX);
    RoomService::Current().CreateRoom("Room" + std::to_string(number),
                                      {.visible = true, .open = true, .maxPlayers = RoomSize});
}

// --- callbacks -------------------------------------------------------------------------------

void StartLobbyController::OnConnectedToMaster() {
    RoomService::Current().SetAutomaticallySyncScene(true);
    CreateOrJoinRoom->SetActive(true);
    LoadingBtn->SetActive(false);
    ShowStatus("Ready");
}

void StartLobbyController::OnJoinRandomFailed(short /*returnCode*/, const std::string& /*message*/) {
    // Not the player's concern: no open room simply means making one.
    engine::Log::Info("ROOM", "Failed To Join Room");
    CreateRoom();
}

void StartLobbyController::OnCreateRoomFailed(short /*returnCode*/, const std::string& /*message*/) {
    // Most likely the name was taken: a new number is drawn each time.
    engine::Log::Info("ROOM", "Failed To Create Room.");
    CreateRoom();
}

void StartLobbyController::OnCreatedRoom() {
    hosting_ = true;
    StartButton->SetActive(true);
    ShowRoomStatus();
}

void StartLobbyController::OnJoinedRoom() {
    ShowRoomStatus();
}

void StartLobbyController::OnLeftRoom() {
    ShowStatus("Ready");
}

void StartLobbyController::OnDisconnected(const std::string& reason) {
    // A lost connection (not the panel's own disconnect) leaves the player with something to do.
    if (LoadingBtn->ActiveSelf()) return;
    CreateOrJoinRoom->SetActive(false);
    CancelBtn->SetActive(false);
    StartButton->SetActive(false);
    LoadingBtn->SetActive(true);
    hosting_ = false;
    ShowStatus("Disconnected: " + reason + ". Connecting...");
    RoomService::Current().ConnectUsingSettings();
}

void StartLobbyController::OnPlayerEnteredRoom(int /*actor*/) {
    ShowRoomStatus();
}

void StartLobbyController::OnPlayerLeftRoom(int /*actor*/) {
    ShowRoomStatus();
}

void StartLobbyController::OnMasterClientSwitched(int /*masterActor*/) {
    // The host left before starting: whoever the room now belongs to can start it, so they see
    // the start button (nobody else could).
    RoomService& room = RoomService::Current();
    if (room.InRoom() && room.IsMasterClient()) {
        hosting_ = true;
        StartButton->SetActive(true);
    }
    ShowRoomStatus();
}

void StartLobbyController::ShowRoomStatus() {
    const RoomService& room = RoomService::Current();
    if (!room.InRoom()) return;
    const std::size_t players = room.Players().size();
    const std::string count = std::to_string(players) + (players == 1 ? " player" : " players");
    ShowStatus(room.RoomName() + ": " + count + (hosting_ ? " - start when ready" : " - waiting for the host"));
}

void StartLobbyController::ShowStatus(const std::string& line) {
    if (engine::Text* status = StatusText.Get()) status->SetText(line);
}

}  // namespace vexmoor
