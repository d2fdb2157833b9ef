#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vexmoor::rooms {

// How one room server runs. The defaults are the embedded server's: loopback, any free port.
struct RoomServerSettings {
    std::string listen = "127.0.0.1";
    int port = 0;                   // 0: any free port; Port() tells which
    std::string title = "vexmoor";  // hellos naming another title are refused
    int maxPeers = 1024;            // connections at once, 1 to 4095
    std::string region = "local";   // the name clients show for where they are connected

    // Per-peer budgets (token buckets, refilled per second, holding half a second's worth). A peer
    // over either is warned and its excess dropped; still over `graceSeconds` after the warning,
    // it is cut off.
    double messagesPerSecond = 120;
    double bytesPerSecond = 48 * 1024;
    double graceSeconds = 0.25;
    double helloTimeoutSeconds = 5;  // a connection without a hello by then is cut off
    int maxRooms = 4096;

    // Where the "ROOMS: ..." lines go; empty: standard error. Called from the server's thread.
    std::function<void(const std::string& line)> log;
};

// What the server has done since Start; read from any thread.
struct RoomServerStats {
    std::uint64_t messagesIn = 0;       // accepted and handled
    std::uint64_t messagesDropped = 0;  // refused by a check or over budget
    std::uint64_t peersCutOff = 0;      // disconnected by the server for a reason
    int peers = 0;                      // connected now
    int rooms = 0;                      // open now
    double cpuSeconds = 0;              // CPU time of the server's thread
};

// The authoritative room server on ENet: serves every room on one thread of its own between Start
// and Stop (rooms are independent; more rooms than one thread serves means more processes).
class RoomServer {
public:
    explicit RoomServer(RoomServerSettings settings);
    ~RoomServer();  // stops
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    // Binds and starts serving. False with a reason in `error` (when given) if the address cannot
    // be used or the settings are out of range; nothing is left running then.
    bool Start(std::string* error);
    [[nodiscard]] int Port() const;  // the bound port; 0 before a successful Start
    // Tells every peer the server is going, flushes, and joins the thread. Idempotent.
    void Stop();

    [[nodiscard]] double Now() const;  // the server's clock (what clients estimate), seconds
    [[nodiscard]] RoomServerStats Stats() const;

private:
    struct Running;
    RoomServerSettings settings_;
    std::unique_ptr<Running> running_;
};

}  // namespace vexmoor::rooms
