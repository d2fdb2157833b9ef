#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Whether the device can reach a network, the way a phone reports "any connection" before a
// request is tried: some interface other than loopback is up and has an address that is not
// link-local. It says nothing about whether a particular server answers.
//
// Safe to call from any thread (service callbacks ask it on their own threads).
class Network {
public:
    Network() = delete;

    // One address of one interface, as the machine lists them.
    struct InterfaceAddress {
        enum class Family { None, IPv4, IPv6 };

        std::string name;      // "eth0", "wlan0", "lo"
        bool up = false;       // administratively up
        bool running = false;  // the link is there (a cable, an associated radio)
        bool loopback = false;
        Family family = Family::None;  // None: the entry carries no IP address (a link-layer entry)
        bool linkLocal = false;        // 169.254.0.0/16 or fe80::/10: only the local link, no route out
    };

    // True when the reachability override says so or, without one, when any listed address is
    // usable (see IsUsable). Reads the interface list on every call; a failure to read it is
    // logged once under "PLATFORM" and counts as unreachable.
    [[nodiscard]] static bool IsReachable();

    // Tests and the offline switch: a value decides IsReachable from now on; nullopt goes back to
    // the real check.
    static void SetReachabilityOverride(std::optional<bool> reachable);
    [[nodiscard]] static std::optional<bool> ReachabilityOverride();

    // The machine's interface addresses, in the order the system lists them; empty when the list
    // cannot be read.
    [[nodiscard]] static std::vector<InterfaceAddress> Interfaces();

    // An address that can carry traffic off the device: up and running, not loopback, with an IP
    // address that is not link-local.
    [[nodiscard]] static bool IsUsable(const InterfaceAddress& address);
};

}  // namespace engine
