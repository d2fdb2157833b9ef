/*
 * Tests how the engine decides whether the network is reachable: a forced answer wins while it is
 * set, and otherwise the machine's own interface addresses are judged one by one. The rule for a
 * single address is checked on made-up addresses, so it does not depend on the machine, while the
 * loopback test reads the real list.
 */
#include "engine/platform/Network.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Network;
using Address = engine::Network::InterfaceAddress;
using Family = engine::Network::InterfaceAddress::Family;

class NetworkTest : public ::testing::Test {
protected:
    // The override is static and would outlive the test, forcing the answer in whichever test runs
    // next.
    void TearDown() override { Network::SetReachabilityOverride(std::nullopt); }

    // Works out the unforced answer from the public pieces: one usable address is enough, and an
    // empty list gives false.
    static bool RealCheck() {
        const std::vector<Address> addresses = Network::Interfaces();
        return std::any_of(addresses.begin(), addresses.end(), &Network::IsUsable);
    }
};

TEST_F(NetworkTest, AnOverrideDecidesUntilItIsCleared) {
    EXPECT_EQ(Network::ReachabilityOverride(), std::nullopt);
    // Both values are forced, so whatever the machine's real state, at least one of them
    // contradicts it.
    for (const bool forced : {true, false, true}) {
        Network::SetReachabilityOverride(forced);
        EXPECT_EQ(Network::ReachabilityOverride(), forced);
        EXPECT_EQ(Network::IsReachable(), forced);
    }
    Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Network::ReachabilityOverride(), std::nullopt);
    // The machine may be online or offline, so the expected value is computed rather than fixed.
    EXPECT_EQ(Network::IsReachable(), RealCheck());
}

TEST_F(NetworkTest, OnlyAnAddressThatCanLeaveTheDeviceCounts) {
    struct Case {
        const char* name;
        Address address;
        bool usable;
    };
    // A usable baseline. The cases below change one field each, except link-local IPv6, which
    // changes two, so a failure points at the field responsible.
    const Address wired{.name = "eth0", .up = true, .running = true, .family = Family::IPv4};
    auto with = [&](auto change) {
        Address changed = wired;
        change(changed);
        return changed;
    };
    const std::vector<Case> cases = {
        {"wired IPv4", wired, true},
        {"global IPv6", with([](Address& a) { a.family = Family::IPv6; }), true},
        {"down", with([](Address& a) { a.up = false; }), false},
        {"up without a link", with([](Address& a) { a.running = false; }), false},
        {"loopback", with([](Address& a) { a.loopback = true; }), false},
        {"link-layer entry without an IP address", with([](Address& a) { a.family = Family::None; }), false},
        {"link-local IPv4", with([](Address& a) { a.linkLocal = true; }), false},
        {"link-local IPv6", with([](Address& a) {
             a.family = Family::IPv6;
             a.linkLocal = true;
         }),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Network::IsUsable(c.address), c.usable);
    }
}

TEST_F(NetworkTest, TheMachinesLoopbackIsListedAndNeverCounts) {
    const std::vector<Address> addresses = Network::Interfaces();
    const auto loopback = std::find_if(addresses.begin(), addresses.end(),
                                       [](const Address& a) { return a.loopback && a.family == Family::IPv4; });
    // Fatal on failure, because the iterator is dereferenced below.
    ASSERT_NE(loopback, addresses.end()) << "every Linux machine has an IPv4 loopback address";
    EXPECT_FALSE(loopback->name.empty());
    EXPECT_FALSE(loopback->linkLocal);
    EXPECT_FALSE(Network::IsUsable(*loopback));
}

}  // namespace
