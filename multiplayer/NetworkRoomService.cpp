#include "multiplayer/NetworkRoomService.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/debug/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "multiplayer/RoomView.h"
#include "online/ServiceEndpoints.h"
#include "player/RagDollChangeScript.h"
#include "services/rooms/RoomServer.h"

namespace vexmoor {

namespace {

// Pumps the room services attached to one engine, at the start of each frame.
class RoomPump final : public engine::Subsystem {
public:
    // The service stays (with its connection and server) for the next engine of the process, but
    // it is no longer the current one without an engine to pump it.
    ~RoomPump() override {
        for (NetworkRoomService* service : services)
            if (&RoomService::Current() == service) RoomService::Install(nullptr);
    }
    void BeginFrame() override {
        const std::vector<NetworkRoomService*> running = services;
        for (NetworkRoomService* service : running)
            if (std::find(services.begin(), services.end(), service) != services.end()) service->Pump();
    }
    std::vector<NetworkRoomService*> services;
};

// The remote calls another client may make here; anything else it names is refused (a peer must
// not reach every method a scene may call).
constexpr std::string_view SEND_DEATH = "SendDeath";

std::unique_ptr<NetworkRoomService>& GameService() {
    static std::unique_ptr<NetworkRoomService> service;
    return service;
}

rooms::Pose ToPose(const engine::Vector3& position, const engine::Quaternion& rotation) {
    return {{position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z, rotation.w}};
}

// The room library's lines carry their own tag; the game's log gives them the module's.
std::string WithoutLibraryTag(const std::string& line) {
    constexpr std::string_view TAG = "ROOMS: ";
    return line.starts_with(TAG) ? line.substr(TAG.size()) : line;
}

}  // namespace

// --- the game's service ----------------------------------------------------------------------

const NetworkRoomService::TemplateEntry* NetworkRoomService::TemplateFor(std::string_view templateName) {
    static const std::map<std::string, TemplateEntry, std::less<>> templates = {
        {"Beach1", {"Templates/Arena/Beach1", false, true}},
        // The arena's shared objects: whoever's rider reaches one simulates it. The room keeps
        // them when their holder leaves (they pass to its master).
        {"Crate", {"Templates/Arena/Crate", true, false}},
        {"Player", {"Templates/Arena/Player", false, false}},
    };
    const auto found = templates.find(templateName);
    return found == templates.end() ? nullptr : &found->second;
}

NetworkRoomService::Settings NetworkRoomService::GameSettings() {
    Settings settings;
    if (const std::optional<std::string>& endpoint = ServiceEndpoints::RoomServer()) {
        // Checked on the command line already: HOST:PORT.
        const std::size_t colon = endpoint->rfind(':');
        settings.host = endpoint->substr(0, colon);
        int port = 0;
        std::from_chars(endpoint->data() + colon + 1, endpoint->data() + endpoint->size(), port);
        settings.port = port;
        settings.embedded = false;
        return settings;
    }
    const int port = engine::Prefs::GetInt(PORT_PREFERENCE, DEFAULT_PORT);
    if (port < 1 || port > 65535) {
        engine::Log::WarningOnce("room-port", "ROOM",
                                 "preference " + std::string(PORT_PREFERENCE) + " = " + std::to_string(port) +
                                     " is not a port; using " + std::to_string(DEFAULT_PORT));
    } else {
        settings.port = port;
    }
    return settings;
}

void NetworkRoomService::InstallForGame() {
    RoomService& current = Current();
    if (dynamic_cast<OfflineRoomService*>(&current) == nullptr) {
        // Another service serves (a test's, or ours): ours still needs pumping by this engine.
        if (auto* ours = dynamic_cast<NetworkRoomService*>(&current))
            if (engine::Engine* running = engine::Engine::TryCurrent()) ours->AttachTo(*running);
        return;
    }
    std::unique_ptr<NetworkRoomService>& service = GameService();
    if (!service) {
        service = std::make_unique<NetworkRoomService>(GameSettings());
        // Ended before the process's statics (the log among them), which the embedded server's
        // thread writes to until it stops.
        std::atexit([] { GameService().reset(); });
    }
    Install(service.get());
    if (engine::Engine* running = engine::Engine::TryCurrent()) service->AttachTo(*running);
}

void NetworkRoomService::ShutDownForTests() {
    if (&Current() == GameService().get()) Install(nullptr);
    GameService().reset();
}

NetworkRoomService::NetworkRoomService(Settings settings)
    : settings_(std::move(settings)), client_(std::make_unique<rooms::RoomClient>(Events())) {}

NetworkRoomService::~NetworkRoomService() {
    if (engine::Engine* running = engine::Engine::TryCurrent())
        if (auto* pump = running->FindSubsystem<RoomPump>()) std::erase(pump->services, this);
    if (&Current() == this) Install(nullptr);
    client_.reset();  // before the server it may be talking to
    if (server_) server_->Stop();
}

void NetworkRoomService::AttachTo(engine::Engine& engine) {
    RoomPump& pump = engine.GetOrCreateSubsystem<RoomPump>();
    if (std::find(pump.services.begin(), pump.services.end(), this) == pump.services.end())
        pump.services.push_back(this);
}

rooms::RoomEvents NetworkRoomService::Events() {
    rooms::RoomEvents events;
    events.connected = [this](int /*actor*/) { ForEachTarget([](RoomCallbacks& t) { t.OnConnectedToMaster(); }); };
    events.disconnected = [this](const std::string& reason) {
        ForgetViews();
        roomScene_.reset();
        ForEachTarget([&](RoomCallbacks& t) { t.OnDisconnected(reason); });
    };
    events.joinedRoom = [this](const std::string& /*room*/, bool created) {
        roomScene_.reset();
        if (created) ForEachTarget([](RoomCallbacks& t) { t.OnCreatedRoom(); });
        ForEachTarget([](RoomCallbacks& t) { t.OnJoinedRoom(); });
    };
    events.joinRandomFailed = [this](int code, const std::string& message) {
        ForEachTarget([&](RoomCallbacks& t) { t.OnJoinRandomFailed(static_cast<short>(code), message); });
    };
    events.createRoomFailed = [this](int code, const std::string& message) {
        ForEachTarget([&](RoomCallbacks& t) { t.OnCreateRoomFailed(static_cast<short>(code), message); });
    };
    events.leftRoom = [this] {
        ForgetViews();
        roomScene_.reset();
        ForEachTarget([](RoomCallbacks& t) { t.OnLeftRoom(); });
    };
    events.playerEntered = [this](int actor) {
        ForEachTarget([&](RoomCallbacks& t) { t.OnPlayerEnteredRoom(actor); });
    };
    events.playerLeft = [this](int actor) { ForEachTarget([&](RoomCallbacks& t) { t.OnPlayerLeftRoom(actor); }); };
    events.masterChanged = [this](int master) {
        // What the old master held for the room (the arena) is the new master's to hold now.
        if (master == client_->ActorNumber())
            for (const engine::Ref<engine::GameObject>& orphan : std::vector(orphans_))
                if (engine::GameObject* object = orphan.Get()) Publish(*object);
        ForEachTarget([&](RoomCallbacks& t) { t.OnMasterClientSwitched(master); });
    };
    events.loadScene = [this](int sceneIndex) { OnLoadScene(sceneIndex); };
    events.spawned = [this](const rooms::Spawned& spawned) { OnSpawned(spawned); };
    events.despawned = [this](std::uint32_t view) { OnDespawned(view); };
    events.ownerChanged = [this](std::uint32_t view, int owner) { OnOwnerChanged(view, owner); };
    // The library's own lines ("ROOMS: ...") join the game's log under the module's tag.
    events.log = [](const std::string& line) { engine::Log::Info("ROOM", WithoutLibraryTag(line)); };
    events.remoteCall = [this](int sender, std::uint32_t view, const std::string& method,
                               const std::vector<std::uint8_t>& arguments) {
        OnRemoteCall(sender, view, method, arguments);
    };
    return events;
}

// --- pumping ---------------------------------------------------------------------------------

void NetworkRoomService::Pump() {
    client_->Service();
    Reconcile();
}

void NetworkRoomService::Reconcile() {
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr || !client_->InRoom()) return;
    // Our own views whose object is gone go for everyone.
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (!it->second && client_->IsMine(it->first)) {
            client_->Despawn(it->first);
            it = objects_.erase(it);
        } else {
            ++it;
        }
    }
    // The others' views appear only in the room's own scene, once any load it asked for is done.
    engine::SceneManager& scenes = running->Scenes();
    if (!roomScene_ || scenes.HasPendingLoad() || scenes.ActiveSceneBuildIndex() != *roomScene_) return;
    for (const std::uint32_t view : client_->Views()) {
        if (client_->IsMine(view) || unknownTemplates_.contains(view)) continue;
        if (const auto found = objects_.find(view); found != objects_.end() && found->second) continue;
        const std::optional<rooms::Spawned> spawned = client_->View(view);
        if (!spawned) continue;
        if (engine::GameObject* orphan = Orphan(spawned->templateName)) {
            // The room's new copy of what we kept: ours is it.
            RoomView& copy = *orphan->GetComponent<RoomView>();
            copy.viewId = view;
            copy.ownerActor = spawned->owner;
            std::erase_if(orphans_, [orphan](const auto& kept) { return kept.Get() == orphan; });
            objects_[view] = orphan;
            continue;
        }
        Materialize(*spawned);
    }
}

engine::GameObject* NetworkRoomService::Materialize(const rooms::Spawned& spawned) {
    const TemplateEntry* entry = TemplateFor(spawned.templateName);
    engine::GameObject* original =
        entry != nullptr ? engine::Engine::Current().Assets().LoadTemplate(entry->resourcePath) : nullptr;
    if (original == nullptr) {
        engine::Log::Warning("ROOM", "no template \"" + spawned.templateName + "\" for view " +
                                         std::to_string(spawned.view) + "; it is not shown");
        unknownTemplates_.insert(spawned.view);
        return nullptr;
    }
    // Built under an inactive holder, so that the copy carries its view before any of its
    // components is created.
    engine::GameObject& holder = engine::GameObject::Create("RoomSpawn");
    holder.SetActive(false);
    const engine::Vector3 position{spawned.pose.position[0], spawned.pose.position[1], spawned.pose.position[2]};
    const engine::Quaternion rotation{spawned.pose.rotation[0], spawned.pose.rotation[1], spawned.pose.rotation[2],
                                      spawned.pose.rotation[3]};
    engine::GameObject& copy = engine::GameObject::Instantiate(*original, position, rotation, &holder.GetTransform());
    auto& view = copy.AddComponent<RoomView>();
    view.viewId = spawned.view;
    view.ownerActor = spawned.owner;
    view.templateName = spawned.templateName;
    view.transferable = entry->transferable;
    copy.GetTransform().SetParent(nullptr);
    engine::GameObject::Destroy(holder);
    objects_[spawned.view] = &copy;
    return &copy;
}

// --- room events -----------------------------------------------------------------------------

void NetworkRoomService::OnSpawned(const rooms::Spawned& spawned) {
    if (spawned.owner != client_->ActorNumber()) return;  // made by Reconcile in the room's scene
    // Ours come back in the order we asked for them.
    while (!pendingOwn_.empty()) {
        engine::Ref<engine::GameObject> object = pendingOwn_.front();
        pendingOwn_.pop_front();
        RoomView* view = object ? object->GetComponent<RoomView>() : nullptr;
        if (view == nullptr || view->templateName != spawned.templateName) {
            // Destroyed before the room numbered it: it goes for everyone now.
            if (!object) client_->Despawn(spawned.view);
            if (!object) return;
            continue;
        }
        view->viewId = spawned.view;
        objects_[spawned.view] = object;
        return;
    }
    // A view of ours that nothing here asked for (left over from before): nobody plays it.
    client_->Despawn(spawned.view);
}

void NetworkRoomService::OnDespawned(std::uint32_t view) {
    const auto found = objects_.find(view);
    if (found == objects_.end()) return;
    if (engine::GameObject* object = found->second.Get()) {
        RoomView& copy = *object->GetComponent<RoomView>();
        const TemplateEntry* entry = TemplateFor(copy.templateName);
        if (entry != nullptr && entry->outlivesOwner) {
            // Its owner left: the others keep playing on it until someone holds it again.
            copy.viewId = 0;
            copy.ownerActor = 0;
            orphans_.emplace_back(object);
        } else {
            engine::GameObject::Destroy(*object);
        }
    }
    objects_.erase(found);
    requested_.erase(view);
}

engine::GameObject* NetworkRoomService::Orphan(const std::string& templateName) const {
    for (const engine::Ref<engine::GameObject>& orphan : orphans_)
        if (engine::GameObject* object = orphan.Get())
            if (object->GetComponent<RoomView>()->templateName == templateName) return object;
    return nullptr;
}

engine::GameObject* NetworkRoomService::OwnCopy(const std::string& templateName) const {
    for (const auto& [view, object] : objects_)
        if (engine::GameObject* copy = object.Get())
            if (client_->IsMine(view) && copy->GetComponent<RoomView>()->templateName == templateName) return copy;
    for (const engine::Ref<engine::GameObject>& pending : pendingOwn_)
        if (engine::GameObject* copy = pending.Get())
            if (copy->GetComponent<RoomView>()->templateName == templateName) return copy;
    return nullptr;
}

void NetworkRoomService::Publish(engine::GameObject& object) {
    RoomView& view = *object.GetComponent<RoomView>();
    std::erase_if(orphans_, [&object](const auto& kept) { return kept.Get() == &object; });
    view.viewId = 0;
    view.ownerActor = client_->ActorNumber();
    const engine::Transform& at = object.GetTransform();
    const TemplateEntry* entry = TemplateFor(view.templateName);
    client_->Spawn(view.templateName, ToPose(at.Position(), at.Rotation()), 0, entry != nullptr && entry->transferable);
    pendingOwn_.emplace_back(&object);
}

void NetworkRoomService::OnOwnerChanged(std::uint32_t view, int owner) {
    requested_.erase(view);
    if (RoomView* copy = ViewOf(view)) copy->ownerActor = owner;
}

void NetworkRoomService::OnLoadScene(int sceneIndex) {
    roomScene_ = sceneIndex;
    // The master loads what it asked for; the others follow when they sync scenes.
    if (!syncScene_ && !client_->IsMaster()) return;
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr || running->Scenes().ActiveSceneBuildIndex() == sceneIndex) return;
    running->Scenes().LoadScene(sceneIndex);
}

void NetworkRoomService::OnRemoteCall(int sender, std::uint32_t view, const std::string& method,
                                      const std::vector<std::uint8_t>& arguments) {
    if (method != SEND_DEATH) {
        engine::Log::WarningOnce("room-call-" + method, "ROOM",
                                 "actor " + std::to_string(sender) + " called \"" + method + "\"; refused");
        return;
    }
    // Only the client that plays a player may announce its death.
    const std::optional<rooms::Spawned> spawned = client_->View(view);
    const std::optional<std::int32_t> id = DecodeInt32(arguments);
    if (!spawned || spawned->owner != sender || !id) {
        engine::Log::Warning("ROOM", "actor " + std::to_string(sender) + " sent SendDeath for view " +
                                         std::to_string(view) + " it does not own; refused");
        return;
    }
    RoomView* copy = ViewOf(view);
    if (copy == nullptr) return;  // not in this scene
    for (RagDollChangeScript* death : copy->Owner().GetComponentsInChildren<RagDollChangeScript>(true))
        death->SendDeath(*id);
}

// --- operations ------------------------------------------------------------------------------

bool NetworkRoomService::IsConnectedAndReady() const {
    return client_->IsConnected() && client_->ClockReady();
}

bool NetworkRoomService::IsMasterClient() const {
    return client_->InRoom() && client_->IsMaster();
}

engine::GameObject* NetworkRoomService::Instantiate(std::string_view templateName, const engine::Vector3& position,
                                                    const engine::Quaternion& rotation) {
    if (!client_->InRoom()) {
        engine::Log::Warning("ROOM", "not in a room; \"" + std::string(templateName) + "\" was not spawned");
        return nullptr;
    }
    // The room holds one of these: the copy we have (our own, or the one its last owner left) is it.
    if (const TemplateEntry* entry = TemplateFor(templateName); entry != nullptr && entry->outlivesOwner) {
        if (engine::GameObject* copy = OwnCopy(std::string(templateName))) return copy;
        if (engine::GameObject* orphan = Orphan(std::string(templateName))) {
            Publish(*orphan);
            return orphan;
        }
    }
    const rooms::Spawned own{.view = 0,
                             .owner = client_->ActorNumber(),
                             .templateName = std::string(templateName),
                             .pose = ToPose(position, rotation),
                             .group = 0};
    engine::GameObject* copy = Materialize(own);
    objects_.erase(0);
    if (copy == nullptr) return nullptr;
    client_->Spawn(own.templateName, own.pose, own.group, copy->GetComponent<RoomView>()->transferable);
    pendingOwn_.emplace_back(copy);
    return copy;
}

void NetworkRoomService::Destroy(engine::GameObject& object) {
    const RoomView* view = object.GetComponentInParent<RoomView>();
    if (view != nullptr && view->viewId != 0 && view->ownerActor == client_->ActorNumber()) {
        client_->Despawn(view->viewId);
        objects_.erase(view->viewId);
    }
    // A spawn not yet numbered goes once the room numbers it (see OnSpawned).
    engine::GameObject::Destroy(object);
}

bool NetworkRoomService::IsMine(const engine::GameObject& object) const {
    const RoomView* view = object.GetComponentInParent<RoomView>();
    return view != nullptr && client_->IsConnected() && view->ownerActor == client_->ActorNumber();
}

void NetworkRoomService::ConnectUsingSettings() {
    if (settings_.embedded && !serverTried_) {
        serverTried_ = true;
        // The server's lines come from its own thread; the log takes lines from any thread.
        auto server = std::make_unique<rooms::RoomServer>(rooms::RoomServerSettings{
            .listen = settings_.host,
            .port = settings_.port,
            .title = settings_.title,
            .log = [](const std::string& line) { engine::Log::Info("ROOM", WithoutLibraryTag(line)); }});
        std::string error;
        if (server->Start(&error)) {
            engine::Log::Info("ROOM",
                              "room server started on " + settings_.host + ":" + std::to_string(server->Port()));
            settings_.port = server->Port();
            server_ = std::move(server);
        } else {
            // Most likely another game window on this machine runs one there: play on that one.
            engine::Log::Info("ROOM", "no room server of our own (" + error + "); joining the one at " +
                                          settings_.host + ":" + std::to_string(settings_.port));
        }
    }
    client_->Connect(settings_.host, settings_.port, settings_.title);
}

void NetworkRoomService::Disconnect() {
    client_->Disconnect();
    ForgetViews();
}

void NetworkRoomService::JoinRandomRoom() {
    client_->JoinRandomRoom();
}

void NetworkRoomService::CreateRoom(const std::string& name, const RoomCreateOptions& options) {
    client_->CreateRoom(
        {.name = name, .visible = options.visible, .open = options.open, .maxPlayers = options.maxPlayers});
}

void NetworkRoomService::LeaveRoom() {
    client_->LeaveRoom();
}

bool NetworkRoomService::InRoom() const {
    return client_->InRoom();
}

std::string NetworkRoomService::RoomName() const {
    return client_->RoomName();
}

std::vector<int> NetworkRoomService::Players() const {
    return client_->Players();
}

int NetworkRoomService::ActorNumber() const {
    return client_->ActorNumber();
}

std::string NetworkRoomService::Region() const {
    return client_->Region();
}

void NetworkRoomService::LoadLevel(int buildIndex) {
    if (IsMasterClient()) client_->LoadScene(buildIndex);
}

double NetworkRoomService::Time() const {
    return client_->ServerTime();
}

void NetworkRoomService::SetRoomProperties(const std::map<std::string, std::string>& properties) {
    client_->SetRoomProperties(properties);
}

std::optional<std::string> NetworkRoomService::RoomProperty(const std::string& key) const {
    return client_->RoomProperty(key);
}

std::uint32_t NetworkRoomService::ViewIdOf(const engine::GameObject& object) const {
    const RoomView* view = object.GetComponentInParent<RoomView>();
    return view != nullptr ? view->viewId : 0;
}

void NetworkRoomService::RequestOwnership(std::uint32_t view) {
    const RoomView* copy = ViewOf(view);
    // Players and the arena stay with their client; asking again before the answer adds nothing.
    if (copy == nullptr || !copy->transferable || copy->ownerActor == client_->ActorNumber() ||
        requested_.contains(view))
        return;
    requested_.insert(view);
    client_->RequestOwnership(view);
}

void NetworkRoomService::RemoteCall(std::uint32_t view, const std::string& method,
                                    const std::vector<std::uint8_t>& arguments) {
    client_->RemoteCall(view, method, arguments);
}

void NetworkRoomService::SendState(const rooms::ViewState& state) {
    client_->SendState(state);
}

std::optional<rooms::Pose> NetworkRoomService::SampleView(std::uint32_t view, double time) const {
    return client_->SampleView(view, time);
}

std::optional<rooms::ViewState> NetworkRoomService::LatestState(std::uint32_t view) const {
    return client_->LatestState(view);
}

RoomView* NetworkRoomService::ViewOf(std::uint32_t view) const {
    const auto found = objects_.find(view);
    if (found == objects_.end() || !found->second) return nullptr;
    return found->second->GetComponent<RoomView>();
}

void NetworkRoomService::ForgetViews() {
    // Copies of other clients' views leave with the room; our own objects stay ours to keep.
    for (auto& [view, object] : objects_)
        if (engine::GameObject* copy = object.Get(); copy != nullptr && !client_->IsMine(view))
            engine::GameObject::Destroy(*copy);
    for (const engine::Ref<engine::GameObject>& orphan : orphans_)
        if (engine::GameObject* object = orphan.Get()) engine::GameObject::Destroy(*object);
    orphans_.clear();
    objects_.clear();
    pendingOwn_.clear();
    unknownTemplates_.clear();
    requested_.clear();
}

}  // namespace vexmoor
