#include "services/rooms/ServerFlags.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/ScratchFolder.h"

namespace rooms_test {
namespace {

using namespace vexmoor::rooms;

TEST(ServerFlagsTest, EveryFlagSetsItsSettingWithTheValueNextOrAfterAnEqualsSign) {
    std::string error;
    const auto flags = ParseServerFlags({"--listen", "0.0.0.0", "--port=7777", "--title", "vexmoor-beta", "--region=eu",
                                         "--max-peers", "200", "--max-rooms=50", "--messages-per-second", "60.5",
                                         "--bytes-per-second=10000", "--grace-seconds", "0", "--hello-timeout=2"},
                                        &error);
    ASSERT_TRUE(flags) << error;
    const RoomServerSettings& s = flags->settings;
    EXPECT_EQ(s.listen, "0.0.0.0");
    EXPECT_EQ(s.port, 7777);
    EXPECT_EQ(s.title, "vexmoor-beta");
    EXPECT_EQ(s.region, "eu");
    EXPECT_EQ(s.maxPeers, 200);
    EXPECT_EQ(s.maxRooms, 50);
    EXPECT_EQ(s.messagesPerSecond, 60.5);
    EXPECT_EQ(s.bytesPerSecond, 10000);
    EXPECT_EQ(s.graceSeconds, 0);
    EXPECT_EQ(s.helloTimeoutSeconds, 2);
    EXPECT_FALSE(flags->help);

    const auto defaults = ParseServerFlags({}, &error);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->settings.listen, "127.0.0.1");
    EXPECT_EQ(defaults->settings.port, 0);
    EXPECT_TRUE(ParseServerFlags({"--help"}, &error)->help);
    EXPECT_NE(ServerFlagsHelp().find("--messages-per-second"), std::string::npos);
}

TEST(ServerFlagsTest, UnknownFlagsMissingValuesAndValuesOutOfRangeAreRefusedWithTheReason) {
    const struct {
        std::vector<std::string_view> arguments;
        const char* error;
    } cases[] = {
        {{"--colour", "red"}, "unknown flag --colour (see --help)"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--port"}, "--port needs a value"},
        {{"--port", "65536"}, "--port: '65536' is not a port (0 to 65535)"},
        {{"--port", "12ab"}, "--port: '12ab' is not a port (0 to 65535)"},
        {{"--max-peers", "0"}, "--max-peers: '0' is not a count of 1 to 4095"},
        {{"--max-peers", "5000"}, "--max-peers: '5000' is not a count of 1 to 4095"},
        {{"--messages-per-second", "0"}, "--messages-per-second: '0' is not a positive rate"},
        {{"--bytes-per-second=-5"}, "--bytes-per-second: '-5' is not a positive rate"},
        {{"--grace-seconds", "inf"}, "--grace-seconds: 'inf' is not a time of 0 or more"},
        {{"--title="}, "--title: '' is not a title of 1 to 64 bytes"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseServerFlags(c.arguments, &error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ServerFlagsTest, ASettingsFileTakesTheSameNamesAndLaterFlagsOverrideIt) {
    vexmoor::testsupport::ScratchFolder folder("rooms-flags");
    const std::string path = (folder / "rooms.conf").string();
    std::ofstream(path) << "# the arena's servers\n"
                           "port = 7000\n"
                           "\n"
                           "  region = eu-west  \n"
                           "messages-per-second=90\n";
    std::string error;
    const auto flags = ParseServerFlags({"--title", "beta", "--config", path, "--port", "7001"}, &error);
    ASSERT_TRUE(flags) << error;
    EXPECT_EQ(flags->settings.port, 7001);  // the flag after the file wins
    EXPECT_EQ(flags->settings.region, "eu-west");
    EXPECT_EQ(flags->settings.messagesPerSecond, 90);
    EXPECT_EQ(flags->settings.title, "beta");

    const struct {
        const char* text;
        std::string error;
    } broken[] = {
        {"port 7000\n", path + ":1: 'name = value' expected"},
        {"\nport = many\n", path + ":2: --port: 'many' is not a port (0 to 65535)"},
        {"colour = red\n", path + ":1: unknown flag --colour (see --help)"},
        {"config = other.conf\n", path + ":1: config is for the command line"},
    };
    for (const auto& c : broken) {
        std::ofstream(path) << c.text;
        EXPECT_FALSE(ParseServerFlags({"--config", path}, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_FALSE(ParseServerFlags({"--config", (folder / "missing.conf").string()}, &error));
    EXPECT_EQ(error, "cannot read the settings file '" + (folder / "missing.conf").string() + "'");
}

}  // namespace
}  // namespace rooms_test
