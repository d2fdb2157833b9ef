// The lobby panel's steps against a room service driven by hand: what each state shows, what each
// button and callback asks of the room, and the room names it makes.
#include "multiplayer/StartLobbyController.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "multiplayer/RoomTestSupport.h"
#include "src/debug/LogCapture.h"

namespace vexmoor {
namespace {

using engine::GameObject;

class StartLobbyControllerTest : public ::testing::Test {
protected:
    StartLobbyControllerTest() {
        panel_ = &GameObject::Create("Online");
        panel_->SetActive(false);
        for (const char* name : {"FindRoom", "Cancel", "Loading", "Start", "Status"}) {
            GameObject& child = GameObject::Create(name);
            child.GetTransform().SetParent(&panel_->GetTransform());
        }
        status_ = &Part("Status").AddComponent<engine::Text>();
        lobby_ = &panel_->AddComponent<StartLobbyController>();
        lobby_->CreateOrJoinRoom = &Part("FindRoom");
        lobby_->CancelBtn = &Part("Cancel");
        lobby_->LoadingBtn = &Part("Loading");
        lobby_->StartButton = &Part("Start");
        lobby_->RoomSize = 3;
        lobby_->StatusText = status_;
    }

    GameObject& Part(const std::string& name) { return panel_->GetTransform().Find(name)->Owner(); }

    // Which of the four controls are shown, in the order find, cancel, loading, start.
    std::string Shown() {
        std::string shown;
        for (const char* name : {"FindRoom", "Cancel", "Loading", "Start"})
            shown += Part(name).ActiveSelf() ? '1' : '0';
        return shown;
    }

    void Open() { panel_->SetActive(true); }
    void Connected() {
        room_.Fire([](RoomCallbacks& t) { t.OnConnectedToMaster(); });
    }
    void EnterRoom(bool created, std::vector<int> players) {
        room_.inRoom = true;
        room_.master = created;
        room_.roomName = "Room42";
        room_.players = std::move(players);
        if (created) room_.Fire([](RoomCallbacks& t) { t.OnCreatedRoom(); });
        room_.Fire([](RoomCallbacks& t) { t.OnJoinedRoom(); });
    }

    engine::LogCapture log_;
    engine::Engine engine_{{.headless = true}};
    testsupport::FakeRoom room_;
    GameObject* panel_ = nullptr;
    engine::Text* status_ = nullptr;
    StartLobbyController* lobby_ = nullptr;
};

TEST_F(StartLobbyControllerTest, EachStateShowsItsControls) {
    // find, cancel, loading, start
    Open();
    EXPECT_EQ(Shown(), "0010") << "Connecting";
    EXPECT_EQ(room_.disconnects, 1) << "opening the panel starts from a disconnect";
    EXPECT_EQ(status_->text, "Connecting...");

    Connected();
    EXPECT_EQ(Shown(), "1000") << "Ready";
    EXPECT_EQ(room_.syncScene, true) << "scene sync is switched on once connected";
    EXPECT_EQ(status_->text, "Ready");

    lobby_->CreateOrJoinRoomBtn();
    EXPECT_EQ(Shown(), "0100") << "Searching";
    EXPECT_EQ(room_.joinRandoms, 1);

    EnterRoom(false, {1, 2});
    EXPECT_EQ(Shown(), "0100") << "Waiting in someone else's room: no start button";
    EXPECT_EQ(status_->text, "Room42: 2 players - waiting for the host");

    lobby_->CancelClicked();
    EXPECT_EQ(Shown(), "1000") << "cancel goes back to Ready";
    EXPECT_EQ(room_.leaves, 1);
}

TEST_F(StartLobbyControllerTest, NoOpenRoomMakesOneAndItsCreatorGetsTheStartButton) {
    Open();
    Connected();
    lobby_->CreateOrJoinRoomBtn();
    room_.Fire([](RoomCallbacks& t) { t.OnJoinRandomFailed(1, "no open room"); });
    ASSERT_EQ(room_.created.size(), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Failed To Join Room"), 1u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Creating Room Now"), 1u);
    const testsupport::FakeRoom::Created& room = room_.created[0];
    EXPECT_TRUE(std::regex_match(room.name, std::regex("Room(0|[1-9][0-9]{0,3})"))) << room.name;
    EXPECT_TRUE(room.options.visible);
    EXPECT_TRUE(room.options.open);
    EXPECT_EQ(room.options.maxPlayers, 3) << "RoomSize";

    EnterRoom(true, {1});
    EXPECT_EQ(Shown(), "0101") << "Host: cancel and start";
    EXPECT_EQ(status_->text, "Room42: 1 player - start when ready");

    // Cancel leaves the start button as it was: the room is left, find-a-room is back.
    lobby_->CancelClicked();
    EXPECT_EQ(Shown(), "1001");
    EXPECT_EQ(room_.leaves, 1);
}

TEST_F(StartLobbyControllerTest, AFailedCreationIsRetriedAtOnceUnderANewNameEachTime) {
    Open();
    Connected();
    lobby_->CreateRoom();
    for (int i = 0; i < 20; ++i) room_.Fire([](RoomCallbacks& t) { t.OnCreateRoomFailed(2, "name taken"); });
    ASSERT_EQ(room_.created.size(), 21u);
    EXPECT_EQ(log_.Count(engine::LogLevel::Info, "ROOM: Failed To Create Room."), 20u);
    std::set<std::string> names;
    for (const auto& created : room_.created) {
        EXPECT_TRUE(std::regex_match(created.name, std::regex("Room(0|[1-9][0-9]{0,3})"))) << created.name;
        names.insert(created.name);
    }
    EXPECT_GT(names.size(), 15u) << "names are drawn afresh, not repeated";
}

TEST_F(StartLobbyControllerTest, OpeningThePanelAgainDisconnectsAndConnectsAgain) {
    Open();
    EXPECT_EQ(room_.connects, 0) << "the first time, the panel's NetworkController connects";
    Connected();
    lobby_->CreateOrJoinRoomBtn();
    EnterRoom(true, {1});

    panel_->SetActive(false);
    EXPECT_FALSE(room_.HasCallbackTarget(*lobby_)) << "a hidden panel hears nothing";
    Open();
    EXPECT_EQ(room_.disconnects, 2);
    EXPECT_EQ(room_.connects, 1) << "nothing else would connect it again";
    EXPECT_EQ(Shown(), "0010") << "back at Connecting, the old start button hidden";
    Connected();
    EXPECT_EQ(Shown(), "1000");
}

TEST_F(StartLobbyControllerTest, TheRoomsNewMasterGetsTheStartButtonWhenTheHostLeaves) {
    Open();
    Connected();
    lobby_->CreateOrJoinRoomBtn();
    EnterRoom(false, {1, 2});
    room_.actor = 2;
    room_.players = {2};
    room_.master = true;
    room_.Fire([](RoomCallbacks& t) { t.OnMasterClientSwitched(2); });
    EXPECT_EQ(Shown(), "0101");
}

TEST_F(StartLobbyControllerTest, ALostConnectionGoesBackToConnectingAndConnectsAgain) {
    Open();
    Connected();
    lobby_->CreateOrJoinRoomBtn();
    room_.Fire([](RoomCallbacks& t) { t.OnDisconnected("timed out"); });
    EXPECT_EQ(Shown(), "0010");
    EXPECT_EQ(room_.connects, 1);
    EXPECT_EQ(status_->text, "Disconnected: timed out. Connecting...");
    // The panel's own disconnect on opening is not a lost connection.
    panel_->SetActive(false);
    Open();
    room_.Fire([](RoomCallbacks& t) { t.OnDisconnected("disconnected by the client"); });
    EXPECT_EQ(room_.connects, 2) << "only the reopening connected";
}

}  // namespace
}  // namespace vexmoor
