#include "online/EmbeddedAccountService.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include <httplib.h>

#include "online/AccountClient.h"
#include "online/DeviceIdentity.h"
#include "online/ServiceEndpoints.h"
#include "src/debug/LogCapture.h"
#include "support/OnlineTestSupport.h"

namespace vexmoor {
namespace {

using EmbeddedAccountServiceTest = testsupport::OnlineTest;

// With no service configured the game starts its own, once per process, and the game's client
// signs in to it. (The process keeps it: later tests of this process use the same one.)
TEST_F(EmbeddedAccountServiceTest, WithNothingConfiguredTheGameRunsTheServiceItselfOnLoopback) {
    ASSERT_FALSE(ServiceEndpoints::AccountUrl().has_value()) << "this test needs no --account-url";
    const bool startedEarlier = EmbeddedAccountService::Running();
    const std::string url = EmbeddedAccountService::Url();
    ASSERT_FALSE(url.empty());
    EXPECT_TRUE(EmbeddedAccountService::Running());
    EXPECT_EQ(url.rfind("http://127.0.0.1:", 0), 0u) << url;
    EXPECT_NE(url, "http://127.0.0.1:0");
    EXPECT_EQ(EmbeddedAccountService::Url(), url) << "once per process";
    if (!startedEarlier) {
        EXPECT_TRUE(std::filesystem::exists(EmbeddedAccountService::DatabaseFile()));
        EXPECT_EQ(EmbeddedAccountService::DatabaseFile(), DataFolder() / "accounts.sqlite3");
    }

    httplib::Client http(url);
    const httplib::Result health = http.Get("/v1/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    EXPECT_NE(health->body.find("up"), std::string::npos);

    AccountClient& game = AccountClient::Game();
    EXPECT_EQ(game.Settings().baseUrl, url);
    game.SetTitleId("vexmoor");
    bool signedIn = false;
    std::string failure;
    game.LoginWithDevice(
        DeviceIdentity::Hash("the embedded service's device"), true, [&](const AccountSession&) { signedIn = true; },
        [&](const AccountFailure& f) { failure = f.message; });
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (game.Outstanding() > 0 && std::chrono::steady_clock::now() < limit) {
        engine_->RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(signedIn) << failure;
}

}  // namespace
}  // namespace vexmoor
