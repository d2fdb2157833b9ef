// A room service that the multiplayer tests drive by hand: it records what the game asks of it,
// answers from fields the test sets, and delivers callbacks when the test says so.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "multiplayer/RoomService.h"
#include "multiplayer/RoomView.h"

namespace vexmoor::testsupport {

class FakeRoom final : public RoomService {
public:
    struct Spawn {
        std::string templateName;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    struct Call {
        std::uint32_t view;
        std::string method;
        std::vector<std::uint8_t> arguments;
    };
    struct Created {
        std::string name;
        RoomCreateOptions options;
    };

    FakeRoom() { Install(this); }
    ~FakeRoom() override { Install(nullptr); }
    FakeRoom(const FakeRoom&) = delete;
    FakeRoom& operator=(const FakeRoom&) = delete;

    // --- what the game sees
    bool connected = true;
    bool master = false;
    bool inRoom = false;
    int actor = 1;
    double time = 0.0;
    std::string region = "local";
    std::string roomName;
    std::vector<int> players;
    std::map<std::string, std::string> properties;
    // Templates spawned by name: their copies get a RoomView owned by `actor`, numbered in order.
    std::map<std::string, const engine::GameObject*> templates;

    // --- what the game asked
    int connects = 0;
    int disconnects = 0;
    int joinRandoms = 0;
    int leaves = 0;
    std::optional<bool> syncScene;
    std::vector<Created> created;
    std::vector<int> loadedLevels;
    std::vector<Spawn> spawns;
    std::vector<std::string> destroyed;  // names of objects destroyed through the room
    std::vector<std::uint32_t> ownershipRequests;
    std::vector<Call> calls;
    std::vector<std::map<std::string, std::string>> propertyWrites;

    // Delivers a callback to every registered target.
    template <class F>
    void Fire(F&& callback) {
        ForEachTarget(std::forward<F>(callback));
    }

    // Gives `object` the view `view`, owned by `owner`.
    static RoomView& GiveView(engine::GameObject& object, std::uint32_t view, int owner) {
        RoomView* existing = object.GetComponent<RoomView>();
        RoomView& roomView = existing != nullptr ? *existing : object.AddComponent<RoomView>();
        roomView.viewId = view;
        roomView.ownerActor = owner;
        return roomView;
    }

    [[nodiscard]] bool IsConnectedAndReady() const override { return connected; }
    [[nodiscard]] bool IsMasterClient() const override { return master; }
    engine::GameObject* Instantiate(std::string_view templateName, const engine::Vector3& position,
                                    const engine::Quaternion& rotation) override {
        spawns.push_back({std::string(templateName), position, rotation});
        const auto found = templates.find(std::string(templateName));
        if (found == templates.end()) return nullptr;
        // As the room service does: the copy has its view before its components are created.
        engine::GameObject& holder = engine::GameObject::Create("Holder");
        holder.SetActive(false);
        engine::GameObject& copy =
            engine::GameObject::Instantiate(*found->second, position, rotation, &holder.GetTransform());
        GiveView(copy, nextView_++, actor);
        copy.GetTransform().SetParent(nullptr);
        engine::GameObject::Destroy(holder);
        return &copy;
    }
    void Destroy(engine::GameObject& object) override {
        destroyed.push_back(object.Name());
        engine::GameObject::Destroy(object);
    }
    [[nodiscard]] bool IsMine(const engine::GameObject& object) const override {
        const RoomView* view = object.GetComponentInParent<RoomView>();
        return view != nullptr && view->ownerActor == actor;
    }
    void ConnectUsingSettings() override { ++connects; }
    void Disconnect() override { ++disconnects; }
    void SetAutomaticallySyncScene(bool sync) override { syncScene = sync; }
    void JoinRandomRoom() override { ++joinRandoms; }
    void CreateRoom(const std::string& name, const RoomCreateOptions& options) override {
        created.push_back({name, options});
    }
    void LeaveRoom() override { ++leaves; }
    [[nodiscard]] bool InRoom() const override { return inRoom; }
    [[nodiscard]] std::string RoomName() const override { return roomName; }
    [[nodiscard]] std::vector<int> Players() const override { return players; }
    [[nodiscard]] int ActorNumber() const override { return actor; }
    [[nodiscard]] std::string Region() const override { return region; }
    void LoadLevel(int buildIndex) override { loadedLevels.push_back(buildIndex); }
    [[nodiscard]] double Time() const override { return time; }
    void SetRoomProperties(const std::map<std::string, std::string>& changed) override {
        propertyWrites.push_back(changed);
        for (const auto& [key, value] : changed) properties[key] = value;
    }
    [[nodiscard]] std::optional<std::string> RoomProperty(const std::string& key) const override {
        const auto found = properties.find(key);
        if (found == properties.end()) return std::nullopt;
        return found->second;
    }
    [[nodiscard]] std::uint32_t ViewIdOf(const engine::GameObject& object) const override {
        const RoomView* view = object.GetComponentInParent<RoomView>();
        return view != nullptr ? view->viewId : 0;
    }
    void RequestOwnership(std::uint32_t view) override { ownershipRequests.push_back(view); }
    void RemoteCall(std::uint32_t view, const std::string& method,
                    const std::vector<std::uint8_t>& arguments) override {
        calls.push_back({view, method, arguments});
    }

private:
    std::uint32_t nextView_ = 1;
};

}  // namespace vexmoor::testsupport
