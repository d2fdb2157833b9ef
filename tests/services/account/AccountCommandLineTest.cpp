#include <gtest/gtest.h>

#include "services/account/AccountCommandLine.h"
#include "support/ScratchFolder.h"

#include <fstream>

namespace vexmoor::account {
namespace {

TEST(AccountCommandLine, FlagsWinOverTheSettingsFile) {
    const testsupport::ScratchFolder folder("account-cli");
    std::ofstream(folder / "settings.json") << R"({"db": "sqlite:/var/lib/vexmoor/accounts.db", "port": 8443,
        "listen": "0.0.0.0", "tls-cert": "/etc/vexmoor/cert.pem", "tls-key": "/etc/vexmoor/key.pem",
        "lockout-seconds": 12.5, "insecure-fast-hash-for-tests": false})";
    const auto parsed = ParseAccountCommandLine(
        {"--port", "9000", "--config", (folder / "settings.json").string(), "--operator-key", "op", "--threads", "1"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.settings.database, "sqlite:/var/lib/vexmoor/accounts.db");
    EXPECT_EQ(parsed.settings.port, 9000) << "the flag, wherever --config stands";
    EXPECT_EQ(parsed.settings.listen, "0.0.0.0");
    EXPECT_EQ(parsed.settings.tlsCertificate, "/etc/vexmoor/cert.pem");
    EXPECT_EQ(parsed.settings.tlsKey, "/etc/vexmoor/key.pem");
    EXPECT_EQ(parsed.settings.operatorKey, "op");
    EXPECT_EQ(parsed.settings.threads, 1);
    EXPECT_DOUBLE_EQ(parsed.settings.lockoutSeconds, 12.5);
    EXPECT_FALSE(parsed.settings.insecureFastHashForTests);
}

TEST(AccountCommandLine, WhatCannotBeUsedIsNamed) {
    const testsupport::ScratchFolder folder("account-cli");
    std::ofstream(folder / "types.json") << R"({"port": "8443"})";
    std::ofstream(folder / "unknown.json") << R"({"database": "sqlite:x"})";
    std::ofstream(folder / "broken.json") << R"({"db": )";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "80a"}, "--port needs a whole number"},
        {{"--port", "70000"}, "--port is out of range"},
        {{"--threads", "0"}, "--threads is out of range"},
        {{"--lockout-seconds", "soon"}, "--lockout-seconds needs a number"},
        {{"--database", "sqlite:x"}, "unknown option --database"},
        {{"--config"}, "--config needs a file"},
        {{"--config", (folder / "missing.json").string()}, "cannot read"},
        {{"--config", (folder / "types.json").string()}, "\"port\" must be a whole number"},
        {{"--config", (folder / "unknown.json").string()}, "\"database\" is not a setting"},
        {{"--config", (folder / "broken.json").string()}, "is not a JSON object"},
    };
    for (const auto& [arguments, error] : cases) {
        const auto parsed = ParseAccountCommandLine(arguments);
        EXPECT_NE(parsed.error.find(error), std::string::npos) << arguments[0] << ": " << parsed.error;
    }
}

TEST(AccountCommandLine, HelpListsEverySetting) {
    EXPECT_TRUE(ParseAccountCommandLine({"--help"}).help);
    const std::string usage = AccountUsage();
    for (const char* flag : {"--db", "--listen", "--port", "--tls-cert", "--tls-key", "--operator-key", "--device-key",
                             "--config", "--help", "--insecure-fast-hash-for-tests"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
}  // namespace vexmoor::account
