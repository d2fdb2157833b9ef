/*
 * Judges reachability from the machine's own network interfaces. Nothing is sent, so a true answer
 * means that some interface has a usable address, not that a remote host responds. An override,
 * when set, decides instead and the interfaces are not listed. Each call lists them afresh, and a
 * failed listing counts as none.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>     // getifaddrs: the interface list
#include <net/if.h>      // IFF_UP, IFF_RUNNING, IFF_LOOPBACK
#include <netinet/in.h>  // sockaddr_in, sockaddr_in6

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/debug/Log.h"

namespace engine {

namespace {

// -1: no override; 0 or 1: the overriding answer.
std::atomic<int>& OverrideState() {
    // Atomic, so one thread can set the override while another asks.
    static std::atomic<int> state{-1};
    return state;
}

bool IsLinkLocalV4(const sockaddr_in& address) {
    // The address is stored in network byte order, so bytes[0] is its first part on any processor.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address.sin_addr.s_addr);
    return bytes[0] == 169 && bytes[1] == 254;
}

bool IsLinkLocalV6(const sockaddr_in6& address) {
    const unsigned char* bytes = address.sin6_addr.s6_addr;
    // The mask keeps the top two bits, so second bytes 0x80 to 0xbf match and 0xc0 does not.
    return bytes[0] == 0xfe && (bytes[1] & 0xc0) == 0x80;
}

}  // namespace

bool Network::IsReachable() {
    // Loaded once, so both tests below see the same value.
    const int forced = OverrideState().load(std::memory_order_acquire);
    if (forced >= 0) return forced == 1;
    const std::vector<InterfaceAddress> addresses = Interfaces();
    return std::any_of(addresses.begin(), addresses.end(), &Network::IsUsable);
}

void Network::SetReachabilityOverride(std::optional<bool> reachable) {
    OverrideState().store(reachable ? (*reachable ? 1 : 0) : -1, std::memory_order_release);
}

std::optional<bool> Network::ReachabilityOverride() {
    const int forced = OverrideState().load(std::memory_order_acquire);
    if (forced < 0) return std::nullopt;
    return forced == 1;
}

// The system lists an entry per address, so one interface can appear several times under the same
// name.
std::vector<Network::InterfaceAddress> Network::Interfaces() {
    std::vector<InterfaceAddress> result;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        // Copied at once, because building the message or logging could overwrite errno.
        const int error = errno;
        Log::WarningOnce("Network:getifaddrs", "PLATFORM",
                         std::string("Failed to list network interfaces: ") + std::strerror(error));
        return result;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        InterfaceAddress address;
        address.name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        address.up = (entry->ifa_flags & IFF_UP) != 0;
        address.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        address.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        // An interface may have no address; it is still listed, without a family being set here.
        if (entry->ifa_addr != nullptr) {
            if (entry->ifa_addr->sa_family == AF_INET) {
                address.family = InterfaceAddress::Family::IPv4;
                // The cast is valid only once the family has been checked.
                address.linkLocal = IsLinkLocalV4(*reinterpret_cast<const sockaddr_in*>(entry->ifa_addr));
            } else if (entry->ifa_addr->sa_family == AF_INET6) {
                address.family = InterfaceAddress::Family::IPv6;
                address.linkLocal = IsLinkLocalV6(*reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr));
            }
        }
        result.push_back(std::move(address));
    }
    ::freeifaddrs(list);
    return result;
}

bool Network::IsUsable(const InterfaceAddress& address) {
    // Up means switched on, running means the link works. Loopback stays on the machine and
    // link-local addresses are not routed, so neither counts.
    return address.up && address.running && !address.loopback && address.family != InterfaceAddress::Family::None &&
           !address.linkLocal;
}

}  // namespace engine
