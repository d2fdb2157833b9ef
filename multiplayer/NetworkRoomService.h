#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "multiplayer/RoomService.h"
#include "services/rooms/RoomClient.h"

namespace vexmoor::rooms {
class RoomServer;
}

namespace vexmoor {

class RoomView;

// The room service over the room server's client library. Pumped once per frame at the start of
// the frame, so every callback runs on the main thread between frames' phases.
//
// Networked objects are copies of templates known by name (TemplateFor). Our own spawns are
// created here at once (the run manager wants its player now) and get their view identifier when
// the room answers; the room's other views are created once this client is in the room's scene
// (after any scene load the room asked for), each a copy carrying a RoomView from its creation
// on, so that its components know whose it is when they are created. Our own views whose object
// went (destroyed, or left behind by a scene load) are despawned for everyone.
class NetworkRoomService final : public RoomService {
public:
    // The room server's fixed default port on this machine: a second game window finds the first
    // window's embedded server there.
    static constexpr int DEFAULT_PORT = 27960;
    // Preference that moves the embedded server (and where the game looks for it) to another port.
    static constexpr const char* PORT_PREFERENCE = "RoomServerPort";
    static constexpr const char* TITLE = "vexmoor";
    // The owned view's pose is shown this far behind the shared clock on the other clients, so
    // there are states on both sides of the moment shown.
    static constexpr double INTERPOLATION_DELAY = 0.1;

    struct Settings {
        std::string host = "127.0.0.1";
        int port = DEFAULT_PORT;
        // Start a room server on host:port before connecting (unless one already listens there).
        bool embedded = true;
        std::string title = TITLE;
    };

    // What a template name stands for.
    struct TemplateEntry {
        std::string resourcePath;  // "Templates/Arena/Player"
        bool transferable;         // ownership may move to whoever asks
        // The room holds one; its copies stay when their owner leaves the room (the arena goes
        // on under the others), and the next owner takes the copy it has instead of a new one.
        bool outlivesOwner;
    };
    // The templates spawned through the room by name; none for any other name.
    [[nodiscard]] static const TemplateEntry* TemplateFor(std::string_view templateName);

    // The settings the game runs with: ServiceEndpoints::RoomServer() when set, otherwise an
    // embedded server on 127.0.0.1 at the port of PORT_PREFERENCE (DEFAULT_PORT).
    [[nodiscard]] static Settings GameSettings();
    // Makes the game's service the current one (created once per process) unless some service
    // other than the offline one is current already, and has the running engine pump it.
    static void InstallForGame();
    // Test hook: uninstalls and ends the game's service (and its embedded server).
    static void ShutDownForTests();

    explicit NetworkRoomService(Settings settings);
    ~NetworkRoomService() override;
    NetworkRoomService(const NetworkRoomService&) = delete;
    NetworkRoomService& operator=(const NetworkRoomService&) = delete;

    // Has `engine` pump this service at the start of each of its frames (once; the service leaves
    // the running engine's pump when it ends).
    void AttachTo(engine::Engine& engine);
    // Services the client (its callbacks run from here) and brings the room's views into the scene.
    void Pump();

    // --- RoomService
    [[nodiscard]] bool IsConnectedAndReady() const override;
    [[nodiscard]] bool IsMasterClient() const override;
    engine::GameObject* Instantiate(std::string_view templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) override;
    void Destroy(engine::GameObject& object) override;
    [[nodiscard]] bool IsMine(const engine::GameObject& object) const override;
    void ConnectUsingSettings() override;
    void Disconnect() override;
    void SetAutomaticallySyncScene(bool sync) override { syncScene_ = sync; }
    void JoinRandomRoom() override;
    void CreateRoom(const std::string& name, const RoomCreateOptions& options) override;
    void LeaveRoom() override;
    [[nodiscard]] bool InRoom() const override;
    [[nodiscard]] std::string RoomName() const override;
    [[nodiscard]] std::vector<int> Players() const override;
    [[nodiscard]] int ActorNumber() const override;
    [[nodiscard]] std::string Region() const override;
    void LoadLevel(int buildIndex) override;
    [[nodiscard]] double Time() const override;
    void SetRoomProperties(const std::map<std::string, std::string>& properties) override;
    [[nodiscard]] std::optional<std::string> RoomProperty(const std::string& key) const override;
    [[nodiscard]] std::uint32_t ViewIdOf(const engine::GameObject& object) const override;
    void RequestOwnership(std::uint32_t view) override;
    void RemoteCall(std::uint32_t view, const std::string& method, const std::vector<std::uint8_t>& arguments) override;

    // --- state of owned views, for the components that keep copies in step
    void SendState(const rooms::ViewState& state);
    [[nodiscard]] std::optional<rooms::Pose> SampleView(std::uint32_t view, double time) const;
    [[nodiscard]] std::optional<rooms::ViewState> LatestState(std::uint32_t view) const;
    [[nodiscard]] bool ServerRunningHere() const { return server_ != nullptr; }
    [[nodiscard]] int Port() const { return settings_.port; }

private:
    rooms::RoomEvents Events();
    void OnSpawned(const rooms::Spawned& spawned);
    void OnDespawned(std::uint32_t view);
    void OnOwnerChanged(std::uint32_t view, int owner);
    void OnRemoteCall(int sender, std::uint32_t view, const std::string& method,
                      const std::vector<std::uint8_t>& arguments);
    void OnLoadScene(int sceneIndex);
    // Copies of the room's views in the scene, and our own views' objects that went.
    void Reconcile();
    engine::GameObject* Materialize(const rooms::Spawned& spawned);
    // A copy left by an owner who left, of that template; none when there is none.
    [[nodiscard]] engine::GameObject* Orphan(const std::string& templateName) const;
    // Our own live copy of that template; none when we have none.
    [[nodiscard]] engine::GameObject* OwnCopy(const std::string& templateName) const;
    // Makes `object` ours and has the room number it (and show it to everyone).
    void Publish(engine::GameObject& object);
    void ForgetViews();
    [[nodiscard]] RoomView* ViewOf(std::uint32_t view) const;

    Settings settings_;
    std::unique_ptr<rooms::RoomServer> server_;  // the embedded server, when this game runs it
    bool serverTried_ = false;
    std::unique_ptr<rooms::RoomClient> client_;
    bool syncScene_ = false;
    std::optional<int> roomScene_;                                      // the scene the room plays, once told
    std::map<std::uint32_t, engine::Ref<engine::GameObject>> objects_;  // our copy of each view
    std::deque<engine::Ref<engine::GameObject>> pendingOwn_;            // our spawns, not yet numbered
    std::set<std::uint32_t> unknownTemplates_;                          // views we cannot make
    std::set<std::uint32_t> requested_;                                 // ownership asked, not yet moved
    std::vector<engine::Ref<engine::GameObject>> orphans_;              // copies whose owner left
};

}  // namespace vexmoor
