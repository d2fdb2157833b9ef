// Whole matches over a real room server (in this process, on a free loopback port) between game
// clients that each run in a process of their own (the engine is one per process): this test
// binary started again as RoomsEndToEndClient.DISABLED_Client. Each client plays the real scenes,
// main menu and arena, with the real NetworkRoomService; it takes commands on its standard input
// (the lobby's buttons, a death, quitting) and says on its standard output, one line each time
// it changes, what a player would see.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "multiplayer/BoxNetworking.h"
#include "multiplayer/NetworkRoomService.h"
#include "multiplayer/PlayerNetworkHandler.h"
#include "multiplayer/RoomView.h"
#include "player/AnimatedModelScript.h"
#include "player/BarrelScript.h"
#include "player/PlayerMovementScript.h"
#include "player/RagDollChangeScript.h"
#include "services/rooms/RoomServer.h"
#include "ui/MenuManager.h"

extern char** environ;

namespace vexmoor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* CLIENT_PORT = "VEXMOOR_ROOMS_E2E_PORT";
constexpr const char* CLIENT_HOME = "VEXMOOR_ROOMS_E2E_HOME";
constexpr double FRAME = 1.0 / 60.0;

// --- the client ------------------------------------------------------------------------------

// What the client's player would see, as one line per value.
class ClientReport : public RoomCallbacks {
public:
    void OnCreatedRoom() override { Say("room created " + RoomService::Current().RoomName()); }
    void OnJoinedRoom() override { Say("room joined " + RoomService::Current().RoomName()); }
    void OnLeftRoom() override { Say("room left"); }
    void OnMasterClientSwitched(int master) override {
        Say("master " + std::string(master == RoomService::Current().ActorNumber() ? "me" : "other"));
    }
    void OnPlayerEnteredRoom(int) override {
        Say("players " + std::to_string(RoomService::Current().Players().size()));
    }
    void OnPlayerLeftRoom(int) override { Say("players " + std::to_string(RoomService::Current().Players().size())); }

    // Lines for the values that changed since the last frame.
    void Frame() {
        engine::Engine& engine = engine::Engine::Current();
        Watch("scene", std::to_string(engine.Scenes().ActiveSceneBuildIndex()));
        if (engine::GameObject* lobby = engine::GameObject::Find("Canvas/Online/Card")) {
            std::string shown;
            for (const char* name : {"FindRoom", "Cancel", "Loading", "Start"}) {
                const engine::Transform* part = lobby->GetTransform().Find(name);
                shown += part != nullptr && part->Owner().ActiveSelf() ? '1' : '0';
            }
            Watch("lobby", shown);
        }
        if (MyGameManager* manager = MyGameManager::GetInstance(); manager != nullptr) {
            const bool running = manager->getGameStatus() == GameStatus::GameRunning;
            if (running && !started_) {
                started_ = true;
                char line[64];
                std::snprintf(line, sizeof line, "started %.6f", RoomService::Current().Time());
                Say(line);
            }
            std::size_t total = 0;
            std::size_t simulated = 0;
            std::size_t hidden = 0;
            for (PlayerNetworkHandler* player : engine.GetWorld().FindObjectsOfType<PlayerNetworkHandler>()) {
                ++total;
                if (player->PMS->Enabled() && player->barrelCollider->Enabled()) ++simulated;
                if (!RoomService::Current().IsMine(player->Owner()) && !player->AMS->Owner().ActiveSelf()) ++hidden;
            }
            std::size_t levels = 0;
            for (const RoomView* view : engine.GetWorld().FindObjectsOfType<RoomView>())
                if (view->templateName == "Beach1" && view->Owner().ActiveInHierarchy()) ++levels;
            Watch("arena", "players=" + std::to_string(total) + " simulated=" + std::to_string(simulated) +
                               " hiddenRiders=" + std::to_string(hidden) + " levels=" + std::to_string(levels));
        }
    }

    static void Say(const std::string& line) { std::cout << line << std::endl; }

private:
    void Watch(const std::string& key, const std::string& value) {
        auto [at, added] = last_.try_emplace(key, value);
        if (!added && at->second == value) return;
        at->second = value;
        Say(key + " " + value);
    }
    std::map<std::string, std::string> last_;
    bool started_ = false;
};

// Commands waiting on standard input, without blocking.
std::vector<std::string> ReadCommands(std::string& pending) {
    std::vector<std::string> commands;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    while (poll(&in, 1, 0) > 0 && (in.revents & (POLLIN | POLLHUP)) != 0) {
        char buffer[256];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            commands.emplace_back("quit");
            break;
        }
        pending.append(buffer, static_cast<std::size_t>(read));
    }
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        commands.push_back(pending.substr(0, end));
        pending.erase(0, end + 1);
    }
    return commands;
}

engine::Component* Find(const std::string& path, const std::string& type) {
    engine::GameObject* object = engine::GameObject::Find(path);
    if (object == nullptr) return nullptr;
    for (const auto& component : object->Components())
        if (component->TypeName() == type) return component.get();
    return nullptr;
}

// The shared crates as a client sees them: "push" rolls this client's rider at the crate in its
// lane nearest the start, "track VIEW" follows a crate; either way, for three seconds the client
// then says each frame where the crate is on the shared clock and whose it is
// ("crate TIME X mine|other").
class CrateWatch {
public:
    void Push() {
        MyGameManager* manager = MyGameManager::GetInstance();
        engine::GameObject* player = manager != nullptr ? manager->currentPlayer.Get() : nullptr;
        if (player == nullptr) {
            ClientReport::Say("no player to push with");
            return;
        }
        const engine::Vector3 at = player->GetTransform().Position();
        const engine::GameObject* nearest = nullptr;
        for (const BoxNetworking* box : engine::Engine::Current().GetWorld().FindObjectsOfType<BoxNetworking>()) {
            const engine::Vector3 crate = box->Owner().GetTransform().Position();
            if (std::abs(crate.z - at.z) > 0.5f) continue;
            if (nearest == nullptr || crate.x < nearest->GetTransform().Position().x) nearest = &box->Owner();
        }
        if (nearest == nullptr) {
            ClientReport::Say("no crate in my lane");
            return;
        }
        view_ = RoomService::Current().ViewIdOf(*nearest);
        ClientReport::Say("pushing " + std::to_string(view_));
        // Carried to a few metres before it; rolled at it at a rider's pace once physics has it there.
        player->GetTransform().SetPosition({nearest->GetTransform().Position().x - 3.0f, at.y, at.z});
        rollIn_ = 3;
        frames_ = 180;
    }
    void Track(std::uint32_t view) {
        view_ = view;
        frames_ = 180;
    }
    void Frame() {
        if (rollIn_ > 0 && --rollIn_ == 0) {
            if (MyGameManager* manager = MyGameManager::GetInstance(); manager != nullptr && manager->currentPlayer)
                if (auto* barrel = manager->currentPlayer->GetComponentInChildren<BarrelScript>())
                    barrel->GetComponent<engine::Rigidbody>()->SetVelocity({6, 0, 0});
        }
        if (frames_ <= 0) return;
        --frames_;
        for (const RoomView* view : engine::Engine::Current().GetWorld().FindObjectsOfType<RoomView>()) {
            if (view->viewId != view_) continue;
            char line[96];
            std::snprintf(line, sizeof line, "crate %.6f %.4f %s", RoomService::Current().Time(),
                          view->Owner().GetTransform().Position().x,
                          RoomService::Current().IsMine(view->Owner()) ? "mine" : "other");
            ClientReport::Say(line);
        }
    }

private:
    std::uint32_t view_ = 0;
    int rollIn_ = 0;
    int frames_ = 0;
};

TEST(RoomsEndToEndClient, DISABLED_Client) {
    const char* port = std::getenv(CLIENT_PORT);
    const char* home = std::getenv(CLIENT_HOME);
    if (port == nullptr || home == nullptr) GTEST_SKIP() << "started by RoomsEndToEndTest only";
    engine::DataFolders::SetRoot(home);
    engine::Engine engine({.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR});
    NetworkRoomService room({.host = "127.0.0.1", .port = std::atoi(port), .embedded = false});
    RoomService::Install(&room);
    room.AttachTo(engine);
    ClientReport report;
    room.AddCallbackTarget(report);
    CrateWatch crates;

    ASSERT_TRUE(engine.Scenes().LoadSceneNow(0));
    std::string pending;
    bool lobbyOpened = false;
    for (const Clock::time_point until = Clock::now() + std::chrono::seconds(90); Clock::now() < until;) {
        const Clock::time_point frameStart = Clock::now();
        // The lobby opens once the loader has opened the main menu.
        if (!lobbyOpened && engine.Scenes().ActiveSceneBuildIndex() == 0) {
            engine::GameObject* menu = engine::GameObject::Find("Canvas/MainMenu");
            if (menu != nullptr && menu->ActiveInHierarchy()) {
                MenuManager::GetInstance()->ShowScreen(8);
                lobbyOpened = true;
            }
        }
        for (const std::string& command : ReadCommands(pending)) {
            if (command == "quit") {
                RoomService::Install(nullptr);
                return;
            }
            if (command == "find" || command == "cancel") {
                engine::Component* lobby = Find("Canvas/Online", "StartLobbyController");
                ASSERT_NE(lobby, nullptr);
                lobby->CallMethod(command == "find" ? "CreateOrJoinRoomBtn" : "CancelClicked");
            } else if (command == "start") {
                engine::Component* start = Find("Canvas/Online", "StartRoomController");
                ASSERT_NE(start, nullptr);
                start->CallMethod("StartGame");
            } else if (command == "die") {
                MyGameManager::GetInstance()->SetGameStatus(GameStatus::GameLost, false);
            } else if (command == "push") {
                crates.Push();
            } else if (command.starts_with("track ")) {
                crates.Track(static_cast<std::uint32_t>(std::stoul(command.substr(6))));
            }
        }
        engine.RunFrameWithDelta(FRAME);
        report.Frame();
        crates.Frame();
        std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    RoomService::Install(nullptr);
    FAIL() << "the client was never told to quit";
}

// --- the match -------------------------------------------------------------------------------

// One client process: its standard input and output, and every line it has said.
class Client {
public:
    Client(const std::string& name, int port, const std::filesystem::path& home) : name_(name) {
        std::filesystem::create_directories(home);
        int in[2];
        int out[2];
        EXPECT_EQ(pipe(in), 0);
        EXPECT_EQ(pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string portVar = std::string(CLIENT_PORT) + "=" + std::to_string(port);
        const std::string homeVar = std::string(CLIENT_HOME) + "=" + home.string();
        std::vector<std::string> env = {portVar, homeVar};
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string filter = "--gtest_filter=RoomsEndToEndClient.DISABLED_Client";
        std::string disabled = "--gtest_also_run_disabled_tests";
        std::vector<char*> argv = {const_cast<char*>(self.c_str()), filter.data(), disabled.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, self.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
        fcntl(out_, F_SETFL, O_NONBLOCK);
    }
    ~Client() {
        Quit();
        // VEXMOOR_ROOMS_E2E_TRANSCRIPT=1 shows what each client said, passing or not.
        if (std::getenv("VEXMOOR_ROOMS_E2E_TRANSCRIPT") != nullptr) std::cerr << name_ << ":\n" << Transcript();
        if (pid_ > 0) {
            int status = 0;
            for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waitpid(pid_, &status, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
            }
        }
        close(out_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Send(const std::string& command) {
        const std::string line = command + "\n";
        EXPECT_EQ(write(in_, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    }
    void Quit() {
        if (in_ < 0) return;
        Send("quit");
        close(in_);
        in_ = -1;
    }

    // The first line said since `from` (an index into Lines()) that matches `pattern`, waiting up
    // to `seconds`; none when it never comes.
    std::optional<std::smatch> WaitFor(const std::string& pattern, double seconds = 20, std::size_t from = 0) {
        const std::regex expression(pattern);
        const Clock::time_point until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        for (;;) {
            Read();
            for (std::size_t i = from; i < lines_.size(); ++i) {
                std::smatch match;
                if (std::regex_match(lines_[i], match, expression)) {
                    matched_.push_back(lines_[i]);
                    std::smatch kept;
                    std::regex_match(matched_.back(), kept, expression);
                    return kept;
                }
            }
            if (Clock::now() >= until) {
                ADD_FAILURE() << name_ << " never said /" << pattern << "/; it said:\n" << Transcript();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The last value said for `key` ("lobby", "arena", ...), after reading what is waiting.
    std::string Last(const std::string& key) {
        Read();
        for (auto line = lines_.rbegin(); line != lines_.rend(); ++line)
            if (line->rfind(key + " ", 0) == 0) return line->substr(key.size() + 1);
        return {};
    }
    [[nodiscard]] std::size_t Said() {
        Read();
        return lines_.size();
    }
    [[nodiscard]] const std::string& Line(std::size_t index) const { return lines_.at(index); }

private:
    void Read() {
        char buffer[4096];
        for (ssize_t n; (n = read(out_, buffer, sizeof buffer)) > 0;)
            partial_.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = partial_.find('\n')) != std::string::npos;) {
            lines_.push_back(partial_.substr(0, end));
            partial_.erase(0, end + 1);
        }
    }
    std::string Transcript() const {
        std::string all;
        for (const std::string& line : lines_) all += "  " + line + "\n";
        return all;
    }

    std::string name_;
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string partial_;
    std::vector<std::string> lines_;
    std::vector<std::string> matched_;  // keeps the strings the returned matches point into
};

class RoomsEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server_.Start(&error)) << error;
        home_ = std::filesystem::temp_directory_path() / ("vexmoor-rooms-e2e-" + std::to_string(getpid()));
        std::filesystem::remove_all(home_);
    }
    void TearDown() override {
        clients_.clear();
        server_.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    Client& Start(const std::string& name) {
        clients_.push_back(std::make_unique<Client>(name, server_.Port(), home_ / name));
        return *clients_.back();
    }

    rooms::RoomServer server_{rooms::RoomServerSettings{.log = [](const std::string&) {}}};
    std::filesystem::path home_;
    std::vector<std::unique_ptr<Client>> clients_;
};

double Seconds(const std::optional<std::smatch>& match) {
    return match ? std::stod((*match)[1].str()) : std::nan("");
}

TEST_F(RoomsEndToEndTest, TwoClientsFindARoomStartTogetherAndSeeEachOthersDeath) {
    Client& host = Start("host");
    Client& guest = Start("guest");
    // Connected: find-a-room shown, nothing else (find, cancel, loading, start).
    ASSERT_TRUE(host.WaitFor("lobby 1000", 40));
    ASSERT_TRUE(guest.WaitFor("lobby 1000", 40));

    // No open room: the host's search makes one, "Room" and a number below 10000, and it gets the
    // start button.
    host.Send("find");
    const auto created = host.WaitFor("room created (Room(0|[1-9][0-9]{0,3}))");
    ASSERT_TRUE(created);
    const std::string roomName = (*created)[1];
    ASSERT_TRUE(host.WaitFor("lobby 0101"));

    // The guest finds that room and sees no start button.
    guest.Send("find");
    ASSERT_TRUE(guest.WaitFor("room joined " + roomName));
    ASSERT_TRUE(guest.WaitFor("lobby 0100"));
    ASSERT_TRUE(host.WaitFor("players 2"));

    // Cancel leaves the room and shows find-a-room again; finding again joins it again.
    guest.Send("cancel");
    ASSERT_TRUE(guest.WaitFor("room left"));
    EXPECT_EQ(guest.Last("lobby"), "1000");
    ASSERT_TRUE(host.WaitFor("players 1"));
    const std::size_t guestBefore = guest.Said();
    const std::size_t hostBefore = host.Said();
    guest.Send("find");
    ASSERT_TRUE(guest.WaitFor("room joined " + roomName, 20, guestBefore));
    ASSERT_TRUE(host.WaitFor("players 2", 20, hostBefore));

    // The host's start takes both into the arena; the countdown starts them at one shared moment.
    host.Send("start");
    ASSERT_TRUE(host.WaitFor("scene 4"));
    ASSERT_TRUE(guest.WaitFor("scene 4"));
    const double hostStart = Seconds(host.WaitFor("started ([0-9.]+)", 20));
    const double guestStart = Seconds(guest.WaitFor("started ([0-9.]+)", 20));
    EXPECT_NEAR(hostStart, guestStart, FRAME + 0.005) << "within one frame on the shared clock";

    // Each sees both players and simulates exactly one: its own.
    ASSERT_TRUE(host.WaitFor("arena players=2 simulated=1 hiddenRiders=0 levels=1"));
    ASSERT_TRUE(guest.WaitFor("arena players=2 simulated=1 hiddenRiders=0 levels=1"));

    // The host's rider dies: on the guest the host's rider disappears.
    host.Send("die");
    ASSERT_TRUE(guest.WaitFor("arena players=2 simulated=1 hiddenRiders=1 levels=1"));
    EXPECT_EQ(host.Last("arena"), "players=2 simulated=1 hiddenRiders=0 levels=1") << "no puppet of its own died";

    // The host leaves: the room goes to the guest, who plays on in the arena the host had made.
    const std::size_t before = guest.Said();
    host.Quit();
    ASSERT_TRUE(guest.WaitFor("master me", 20, before));
    ASSERT_TRUE(guest.WaitFor("arena players=1 simulated=1 hiddenRiders=0 levels=1", 20, before));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(guest.Last("arena"), "players=1 simulated=1 hiddenRiders=0 levels=1");
}

// Where a crate was at shared time `t` by a client's trace ("crate TIME X ..." lines, in time
// order), between the two samples around it; none outside the trace.
std::optional<double> TraceAt(const std::vector<std::pair<double, double>>& trace, double t) {
    for (std::size_t i = 1; i < trace.size(); ++i) {
        const auto& [t0, x0] = trace[i - 1];
        const auto& [t1, x1] = trace[i];
        if (t0 <= t && t <= t1) return t1 > t0 ? x0 + (x1 - x0) * (t - t0) / (t1 - t0) : x1;
    }
    return std::nullopt;
}

TEST_F(RoomsEndToEndTest, ARiderPushesASharedCrateWhichBecomesItsClientsAndMovesOnTheOther) {
    Client& host = Start("host");
    Client& guest = Start("guest");
    ASSERT_TRUE(host.WaitFor("lobby 1000", 40));
    ASSERT_TRUE(guest.WaitFor("lobby 1000", 40));
    host.Send("find");
    ASSERT_TRUE(host.WaitFor("lobby 0101"));
    guest.Send("find");
    ASSERT_TRUE(guest.WaitFor("room joined .*"));
    ASSERT_TRUE(host.WaitFor("players 2"));
    host.Send("start");
    ASSERT_TRUE(host.WaitFor("started ([0-9.]+)", 30));
    ASSERT_TRUE(guest.WaitFor("started ([0-9.]+)", 30));

    // The host placed the crates; the guest's rider rolls into the one in its lane.
    const std::size_t guestFrom = guest.Said();
    const std::size_t hostFrom = host.Said();
    guest.Send("push");
    const auto pushing = guest.WaitFor("pushing ([0-9]+)", 10, guestFrom);
    ASSERT_TRUE(pushing);
    host.Send("track " + (*pushing)[1].str());

    // The crate is the guest's now, and the host's copy is the puppet.
    ASSERT_TRUE(guest.WaitFor("crate [0-9.]+ [-0-9.]+ mine", 10, guestFrom));
    ASSERT_TRUE(host.WaitFor("crate [0-9.]+ [-0-9.]+ other", 10, hostFrom));
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));  // both traces run three seconds
    auto trace = [](Client& client, std::size_t from, const char* whose) {
        std::vector<std::pair<double, double>> samples;
        const std::regex line(std::string("crate ([0-9.]+) ([-0-9.]+) ") + whose);
        for (std::size_t i = from; i < client.Said(); ++i) {
            std::smatch match;
            const std::string& said = client.Line(i);
            if (std::regex_match(said, match, line)) samples.emplace_back(std::stod(match[1]), std::stod(match[2]));
        }
        return samples;
    };
    const std::vector<std::pair<double, double>> owner = trace(guest, guestFrom, "mine");
    const std::vector<std::pair<double, double>> puppet = trace(host, hostFrom, "other");
    ASSERT_GE(owner.size(), 60u);
    ASSERT_GE(puppet.size(), 60u);
    EXPECT_EQ(trace(guest, guestFrom, "other").size() + owner.size(), trace(guest, guestFrom, "[a-z]+").size());
    EXPECT_TRUE(trace(host, hostFrom, "mine").empty() ||
                trace(host, hostFrom, "mine").back().first < puppet.front().first)
        << "once the guest's, the crate stays the guest's";
    EXPECT_GT(owner.back().second - owner.front().second, 0.5) << "pushed on by the guest's rider";

    // On the host the crate moves as it moved on the guest, the interpolation delay later.
    double worst = 0;
    double moved = 0;
    int compared = 0;
    for (const auto& [t, x] : puppet) {
        const std::optional<double> there = TraceAt(owner, t - NetworkRoomService::INTERPOLATION_DELAY);
        if (!there) continue;
        worst = std::max(worst, std::abs(x - *there));
        moved = std::max(moved, std::abs(x - puppet.front().second));
        ++compared;
    }
    EXPECT_GE(compared, 30);
    EXPECT_GT(moved, 0.5) << "the host's crate moves";
    EXPECT_LT(worst, 0.2) << "the host shows the crate where the guest had it "
                          << NetworkRoomService::INTERPOLATION_DELAY << " s before";
}

TEST_F(RoomsEndToEndTest, AClientEnteringTheArenaLaterStartsAtTheSameSharedMoment) {
    Client& host = Start("host");
    Client& late = Start("late");
    ASSERT_TRUE(host.WaitFor("lobby 1000", 40));
    ASSERT_TRUE(late.WaitFor("lobby 1000", 40));
    host.Send("find");
    ASSERT_TRUE(host.WaitFor("lobby 0101"));
    host.Send("start");
    ASSERT_TRUE(host.WaitFor("scene 4"));
    // Two seconds into the host's countdown the second player finds the room, which plays the
    // arena already: it goes straight there and counts down from a lower number.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    late.Send("find");
    ASSERT_TRUE(late.WaitFor("scene 4"));
    const double hostStart = Seconds(host.WaitFor("started ([0-9.]+)", 20));
    const double lateStart = Seconds(late.WaitFor("started ([0-9.]+)", 20));
    EXPECT_NEAR(hostStart, lateStart, FRAME + 0.005);
    ASSERT_TRUE(late.WaitFor("arena players=2 simulated=1 hiddenRiders=0 levels=1"));
    ASSERT_TRUE(host.WaitFor("arena players=2 simulated=1 hiddenRiders=0 levels=1"));
}

}  // namespace
}  // namespace vexmoor
