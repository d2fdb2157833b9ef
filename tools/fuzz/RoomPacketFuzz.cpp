// libFuzzer target for the room server's packet handling: the verifier and the dispatch of every
// message, on a server state without sockets (RoomCore), reached by several peers in turn.
//
// The input is a series of records, each a 4-byte header and a payload:
//   byte 0: which peer (0 to 4: peers 1 to 5)
//   byte 1: what happens: 0 a packet on the control channel, 1 on the state channel, 2 the peer
//           drops its connection and connects again, 3 the clock moves on by the length's
//           milliseconds and the server ticks (no payload)
//   bytes 2-3: the payload's length, little-endian (cut short at the input's end)
// Before the first record peers 1 to 3 are welcomed, 1 has created "Room1" (with view 1 spawned)
// and 2 has joined it; peer 4 is welcomed and in no room; peer 5 is connected without a hello.
//
// Whatever the bytes, the server must not crash, must send only messages its own verifier
// accepts, and must never send to a peer it has cut off or that has gone.
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "services/rooms/RoomCore.h"

namespace {

using namespace vexmoor::rooms;

class CheckingTransport : public Transport {
public:
    void Send(std::span<const PeerId> peers, Channel, std::span<const std::uint8_t> bytes) override {
        const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());  // aligned, as ENet's are
        const wire::Message* message = ReadMessage(copy, MAX_SERVER_PACKET_BYTES);
        if (!message || message->body_type() == wire::Body_NONE || message->body_type() > wire::Body_MAX) {
            __builtin_trap();
        }
        for (PeerId peer : peers) {
            if (!live.count(peer)) __builtin_trap();
        }
    }
    void Disconnect(PeerId peer) override {
        if (!live.erase(peer)) __builtin_trap();
    }
    std::set<PeerId> live;
};

template <typename Make>
void Say(RoomCore& core, PeerId peer, double now, Make make) {
    flatbuffers::FlatBufferBuilder builder;
    const auto bytes = FinishMessage(builder, make(builder));
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    core.Receive(peer, Channel::Control, copy, now);
}

void Welcome(RoomCore& core, CheckingTransport& transport, PeerId peer, double now) {
    core.Connected(peer, now);
    transport.live.insert(peer);
    Say(core, peer, now, [&](auto& b) { return wire::CreateHelloDirect(b, PROTOCOL_VERSION, "vexmoor", now); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RoomServerSettings settings;
    settings.log = [](const std::string&) {};
    settings.maxRooms = 8;
    CheckingTransport transport;
    RoomCore core(settings, transport);
    double now = 1;
    for (PeerId peer = 1; peer <= 4; ++peer) Welcome(core, transport, peer, now);
    core.Connected(5, now);
    transport.live.insert(5);
    Say(core, 1, now, [](auto& b) { return wire::CreateCreateRoomDirect(b, "Room1", true, true, 4); });
    const auto pose = ToWire(Pose{{0, 0, 0}, {0, 0, 0, 1}});
    Say(core, 1, now, [&](auto& b) { return wire::CreateSpawnDirect(b, "Player", &pose, 0); });
    // A shared one too, whose holder's leaving hands it to the master.
    Say(core, 1, now, [&](auto& b) { return wire::CreateSpawnDirect(b, "Crate", &pose, 0, nullptr, true); });
    Say(core, 2, now, [](auto& b) { return wire::CreateJoinRandom(b); });

    std::size_t at = 0;
    while (at + 4 <= size) {
        const PeerId peer = 1 + data[at] % 5;
        const int what = data[at + 1] % 4;
        const std::size_t declared = data[at + 2] | (data[at + 3] << 8);
        const std::size_t length = what == 3 ? 0 : std::min(declared, size - at - 4);
        const std::vector<std::uint8_t> payload(data + at + 4, data + at + 4 + length);  // aligned copy
        at += 4 + length;
        now += 0.001;
        switch (what) {
            case 0:
            case 1:
                if (transport.live.count(peer)) {
                    core.Receive(peer, what == 0 ? Channel::Control : Channel::State, payload, now);
                }
                break;
            case 2:
                core.Disconnected(peer, now);
                transport.live.erase(peer);
                core.Connected(peer, now);
                transport.live.insert(peer);
                break;
            case 3:
                now += static_cast<double>(declared) / 1000;
                core.Tick(now);
                break;
        }
    }
    core.Shutdown();
    return 0;
}
