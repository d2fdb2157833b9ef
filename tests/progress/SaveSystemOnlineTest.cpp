// SaveSystem's read of the player's online data, against the account service on loopback.
#include <gtest/gtest.h>

#include <string>

#include "online/DeviceIdentity.h"
#include "progress/GameData.h"
#include "progress/SaveSystem.h"
#include "src/debug/LogCapture.h"
#include "support/AccountTestSupport.h"

namespace vexmoor {
namespace {

class SaveSystemOnlineTest : public testsupport::AccountServiceTest {
protected:
    void SignIn() {
        client_->LoginWithDevice(DeviceIdentity::Hash("a device of the tests"), true, {}, {});
        ASSERT_TRUE(Settle(*client_));
        ASSERT_TRUE(client_->IsSignedIn());
    }
};

TEST_F(SaveSystemOnlineTest, ScoreIsLoggedWhenThePlayerHasOneAndNothingOtherwise) {
    SignIn();
    GameData::GetInstance()._Coins(250);
    const std::string before = testsupport::ReadBytes(SaveFile());

    struct Case {
        const char* name;
        std::map<std::string, std::optional<std::string>> set;
        std::optional<std::string> expected;  // the "Data" line
    };
    const Case cases[] = {
        {"no records", {}, std::nullopt},
        {"records, no Score", {{"Coins", "12"}}, std::nullopt},
        {"a Score", {{"Score", "4200"}}, "SAVE: Data 4200"},
        {"an empty Score", {{"Score", ""}}, "SAVE: Data "},
        {"Score removed again", {{"Score", std::nullopt}}, std::nullopt},
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.set) SetRecord(client_->AccountId(), key, value);
        engine::LogCapture log;
        SaveSystem::GetOnlineUserData();
        ASSERT_TRUE(Settle(*client_)) << c.name;
        EXPECT_EQ(log.Count("Data "), c.expected ? 1u : 0u) << c.name;
        if (c.expected) {
            EXPECT_TRUE(log.Contains(*c.expected)) << c.name;
        }
        EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "")) << c.name;
    }
    EXPECT_EQ(GameData::GetInstance()._Coins(), 250) << "the online data never reaches the local record";
    EXPECT_EQ(testsupport::ReadBytes(SaveFile()), before);
}

TEST_F(SaveSystemOnlineTest, AReadThatFailsDoesNothing) {
    // Signed out: the service refuses the read.
    engine::LogCapture log;
    SaveSystem::GetGameDataFromCloud();
    EXPECT_EQ(client_->Outstanding(), 1) << "the cloud read is the online read";
    ASSERT_TRUE(Settle(*client_));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveSystemOnlineTest, TheCloudReadIsTheOnlineRead) {
    SignIn();
    SetRecord(client_->AccountId(), "Score", "77");
    engine::LogCapture log;
    SaveSystem::GetGameDataFromCloud();
    ASSERT_TRUE(Settle(*client_));
    EXPECT_EQ(log.Count("SAVE: Data 77"), 1u);
}

}  // namespace
}  // namespace vexmoor
