#include "services/rooms/RoomServer.h"

#include <enet/enet.h>
#include <ctime>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unordered_map>

#include "services/rooms/Enet.h"
#include "services/rooms/RoomCore.h"

namespace vexmoor::rooms {
namespace {

// Events handled before the server looks at its timers and flushes: a flood of packets must not
// keep everybody's answers waiting in the send queue.
constexpr int EVENTS_PER_FLUSH = 1024;
// A peer cut off is given this long to take its goodbye before it is dropped outright.
constexpr double CLOSING_SECONDS = 0.5;
constexpr double TICK_SECONDS = 0.05;

double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

PeerId IdOf(const ENetPeer* peer) {
    return static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

struct RoomServer::Running final : Transport {
    RoomServerSettings settings;
    ENetHost* host = nullptr;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::unique_ptr<RoomCore> core;
    std::unordered_map<PeerId, ENetPeer*> peers;
    std::unordered_map<ENetPeer*, double> closing;  // cut off, until this time
    PeerId nextPeer = 1;
    int port = 0;
    std::thread thread;
    std::atomic<bool> stop{false};

    std::atomic<std::uint64_t> messagesIn{0}, messagesDropped{0}, peersCutOff{0};
    std::atomic<int> peerCount{0}, roomCount{0};
    std::atomic<double> cpuSeconds{0};

    [[nodiscard]] double Now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    void Send(std::span<const PeerId> to, Channel channel, std::span<const std::uint8_t> bytes) override {
        ENetPacket* packet =
            enet_packet_create(bytes.data(), bytes.size(), channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (!packet) return;
        for (PeerId id : to) {
            auto found = peers.find(id);
            if (found != peers.end()) enet_peer_send(found->second, static_cast<enet_uint8>(channel), packet);
        }
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void Disconnect(PeerId id) override {
        auto found = peers.find(id);
        if (found == peers.end()) return;
        ENetPeer* peer = found->second;
        peers.erase(found);
        peer->data = nullptr;
        enet_peer_disconnect_later(peer, 0);
        closing[peer] = Now() + CLOSING_SECONDS;
    }

    void Handle(ENetEvent& event) {
        const double now = Now();
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId id = nextPeer++;
                if (nextPeer == 0 || nextPeer > 0x7fffffff) nextPeer = 1;  // actor numbers are positive ints
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                peers[id] = event.peer;
                core->Connected(id, now);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                const PeerId id = IdOf(event.peer);
                if (id != 0) {
                    core->Receive(id, static_cast<Channel>(event.channelID),
                                  {event.packet->data, event.packet->dataLength}, now);
                }
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                closing.erase(event.peer);
                const PeerId id = IdOf(event.peer);
                event.peer->data = nullptr;
                if (id != 0) {
                    peers.erase(id);
                    core->Disconnected(id, now);
                }
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    void Sweep(double now) {
        for (auto it = closing.begin(); it != closing.end();) {
            if (now < it->second) {
                ++it;
                continue;
            }
            enet_peer_disconnect_now(it->first, 0);
            it = closing.erase(it);
        }
    }

    void Serve() {
        double lastTick = 0;
        while (!stop.load(std::memory_order_relaxed)) {
            // One receive of whatever datagrams are waiting, their events handled, then one
            // send of everything that produced: ENet walks every peer on each send, so sending
            // per event would cost the whole peer table each time.
            ENetEvent event;
            int result = enet_host_service(host, &event, 2);
            for (int handled = 0; result > 0; ++handled) {
                Handle(event);
                if (handled + 1 >= EVENTS_PER_FLUSH) break;
                result = enet_host_check_events(host, &event);
            }
            const double now = Now();
            if (now - lastTick >= TICK_SECONDS) {
                lastTick = now;
                core->Tick(now);
                Sweep(now);
                messagesIn = core->MessagesIn();
                messagesDropped = core->MessagesDropped();
                peersCutOff = core->PeersCutOff();
                peerCount = static_cast<int>(core->PeerCount());
                roomCount = static_cast<int>(core->RoomCount());
                cpuSeconds = ThreadCpuSeconds();
            }
            enet_host_flush(host);
        }
        core->Shutdown();
        // Give the goodbyes a moment to leave, then drop whoever is still there.
        const double until = Now() + 0.2;
        ENetEvent event;
        while (Now() < until && (!peers.empty() || !closing.empty())) {
            if (enet_host_service(host, &event, 5) > 0) Handle(event);
        }
        enet_host_flush(host);
    }
};

RoomServer::RoomServer(RoomServerSettings settings) : settings_(std::move(settings)) {}

RoomServer::~RoomServer() {
    Stop();
}

bool RoomServer::Start(std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (running_) return fail("the server is running already");
    const RoomServerSettings& s = settings_;
    if (s.port < 0 || s.port > 65535) return fail("port " + std::to_string(s.port) + " is out of range");
    if (s.maxPeers < 1 || s.maxPeers > ENET_PROTOCOL_MAXIMUM_PEER_ID) {
        return fail("max peers must be 1 to " + std::to_string(ENET_PROTOCOL_MAXIMUM_PEER_ID));
    }
    if (!(s.messagesPerSecond > 0) || !(s.bytesPerSecond > 0) || !(s.graceSeconds >= 0) ||
        !(s.helloTimeoutSeconds > 0)) {
        return fail("budgets and timeouts must be positive");
    }
    if (s.maxRooms < 1) return fail("max rooms must be at least 1");
    if (s.title.empty() || s.title.size() > MAX_TITLE_BYTES) return fail("a title has 1 to 64 bytes");
    if (!EnsureEnet()) return fail("ENet could not be initialised");

    ENetAddress address{};
    if (enet_address_set_host(&address, s.listen.c_str()) != 0) return fail("cannot resolve '" + s.listen + "'");
    address.port = static_cast<enet_uint16>(s.port);
    auto running = std::make_unique<Running>();
    running->settings = s;
    running->host = enet_host_create(&address, static_cast<size_t>(s.maxPeers), CHANNEL_COUNT, 0, 0);
    if (!running->host) return fail("cannot listen on " + s.listen + ":" + std::to_string(s.port));
    // Anything larger than a client may send is refused by the core (and the peer cut off); ENet
    // itself need not assemble more than a little over that.
    running->host->maximumPacketSize = 16 * MAX_CLIENT_PACKET_BYTES;
    running->host->maximumWaitingData = 64 * MAX_CLIENT_PACKET_BYTES;
    ENetAddress bound{};
    enet_socket_get_address(running->host->socket, &bound);
    running->port = bound.port;
    running->core = std::make_unique<RoomCore>(s, *running);
    Running* raw = running.get();
    running->thread = std::thread([raw] { raw->Serve(); });
    running_ = std::move(running);
    if (s.log) {
        s.log("ROOMS: serving on " + s.listen + ":" + std::to_string(running_->port));
    } else {
        std::fprintf(stderr, "ROOMS: serving on %s:%d\n", s.listen.c_str(), running_->port);
    }
    return true;
}

int RoomServer::Port() const {
    return running_ ? running_->port : 0;
}

void RoomServer::Stop() {
    if (!running_) return;
    running_->stop = true;
    if (running_->thread.joinable()) running_->thread.join();
    enet_host_destroy(running_->host);
    running_.reset();
}

double RoomServer::Now() const {
    return running_ ? running_->Now() : 0;
}

RoomServerStats RoomServer::Stats() const {
    RoomServerStats stats;
    if (!running_) return stats;
    stats.messagesIn = running_->messagesIn;
    stats.messagesDropped = running_->messagesDropped;
    stats.peersCutOff = running_->peersCutOff;
    stats.peers = running_->peerCount;
    stats.rooms = running_->roomCount;
    stats.cpuSeconds = running_->cpuSeconds;
    return stats;
}

}  // namespace vexmoor::rooms
