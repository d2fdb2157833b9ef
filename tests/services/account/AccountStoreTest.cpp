#include <gtest/gtest.h>

#include "services/account/AccountStore.h"
#include "support/ScratchFolder.h"

namespace vexmoor::account {
namespace {

TEST(LockoutPolicy, DoublesFromTheThresholdUpToTheCap) {
    const LockoutPolicy policy{10, 30'000, 3'600'000};
    const std::pair<int, std::int64_t> cases[] = {
        {0, 0},          {9, 0},          {10, 30'000},    {11, 60'000},      {12, 120'000},
        {16, 1'920'000}, {17, 3'600'000}, {18, 3'600'000}, {1000, 3'600'000},
    };
    for (const auto& [failures, lock] : cases) EXPECT_EQ(policy.LockFor(failures), lock) << failures;
}

TEST(AccountStore, MigratesOnceAndRefusesANewerSchema) {
    const testsupport::ScratchFolder folder("account-store");
    const std::string database = "sqlite:" + (folder / "accounts.db").string();
    EXPECT_EQ(AccountStore::Open(database, 1)->SchemaVersion(), 1);
    {
        // Opening again migrates nothing and keeps what is there.
        auto store = AccountStore::Open(database, 1);
        EXPECT_EQ(store->SchemaVersion(), 1);
        ASSERT_TRUE(store->DeviceSignIn("vexmoor", "hash-1", true, {"token-1", 10'000}, 0).has_value());
    }
    auto reopened = AccountStore::Open(database, 1);
    const auto found = reopened->DeviceSignIn("vexmoor", "hash-1", false, {"token-2", 10'000}, 0);
    ASSERT_TRUE(found.has_value());
    EXPECT_FALSE(found->created);

    // A database migrated by a later service is left alone.
    {
        auto raw = OpenSqlite((folder / "accounts.db").string(), 1);
        auto write = raw->Begin(true);
        write->Run("INSERT INTO schema_version (version) VALUES (99)", {});
        write->Commit();
    }
    try {
        (void)AccountStore::Open(database, 1);
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("newer"), std::string::npos) << error.what();
    }
}

TEST(AccountStore, SessionsEndAtTheirExpiry) {
    const testsupport::ScratchFolder folder("account-store");
    auto store = AccountStore::Open("sqlite:" + (folder / "accounts.db").string(), 1);
    const auto account = store->DeviceSignIn("vexmoor", "hash-1", true, {"token-1", 5'000}, 0);
    ASSERT_TRUE(account.has_value());
    EXPECT_TRUE(store->FindSession("token-1", 4'999).has_value());
    EXPECT_FALSE(store->FindSession("token-1", 5'000).has_value());
    EXPECT_FALSE(store->FindSession("token-2", 0).has_value());
    store->PurgeExpiredSessions(6'000);
    EXPECT_FALSE(store->FindSession("token-1", 0).has_value()) << "purged";
}

TEST(AccountStore, OpenRefusesUnknownDatabaseSettings) {
    for (const char* setting : {"", "sqlite:", "mysql://host/db", "/tmp/accounts.db"}) {
        EXPECT_THROW((void)AccountStore::Open(setting, 1), DatabaseError) << setting;
    }
}

}  // namespace
}  // namespace vexmoor::account
