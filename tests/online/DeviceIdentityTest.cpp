#include "online/DeviceIdentity.h"

#include <gtest/gtest.h>

#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <string>
#include <vector>

#include "src/debug/LogCapture.h"
#include "support/LogTestSupport.h"
#include "support/ProgressTestSupport.h"
#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

constexpr const char* MACHINE_ID = "3d1219c7c4c5404aaa1f6d2a48adfda4";

bool IsHexDigest(const std::string& text) {
    return text.size() == 64 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class DeviceIdentityTest : public log_test::QuietLogTest {
protected:
    testsupport::ScratchFolder folder{"device"};
    [[nodiscard]] fs::path MachineId() const { return folder / "machine-id"; }
    [[nodiscard]] fs::path Data() const { return folder / "data"; }
    [[nodiscard]] fs::path Fallback() const { return Data() / DeviceIdentity::FALLBACK_FILE_NAME; }
};

TEST_F(DeviceIdentityTest, TheMachineIdIsSentOnlyAsItsKeyedHash) {
    WriteBytes(MachineId(), std::string(MACHINE_ID) + "\n");
    const std::string identifier = DeviceIdentity::Derive(MachineId(), Data());

    EXPECT_TRUE(IsHexDigest(identifier)) << identifier;
    EXPECT_EQ(identifier.find(MACHINE_ID), std::string::npos);
    EXPECT_EQ(identifier, DeviceIdentity::Hash(MACHINE_ID));
    EXPECT_EQ(DeviceIdentity::Derive(MachineId(), Data()), identifier) << "the same device, the same identifier";
    EXPECT_FALSE(fs::exists(Fallback())) << "no fallback is made while there is a machine id";

    // Keyed with the game's context: not the plain hash of the id that anyone could work out.
    ASSERT_GE(sodium_init(), 0);
    std::array<unsigned char, crypto_generichash_BYTES> plain{};
    crypto_generichash(plain.data(), plain.size(), reinterpret_cast<const unsigned char*>(MACHINE_ID), 32, nullptr, 0);
    std::array<char, crypto_generichash_BYTES * 2 + 1> plainHex{};
    sodium_bin2hex(plainHex.data(), plainHex.size(), plain.data(), plain.size());
    EXPECT_NE(identifier, std::string(plainHex.data()));

    // Upper-case digits are the same id; another machine is another device.
    WriteBytes(MachineId(), "3D1219C7C4C5404AAA1F6D2A48ADFDA4");
    EXPECT_EQ(DeviceIdentity::Derive(MachineId(), Data()), identifier);
    WriteBytes(MachineId(), "4d1219c7c4c5404aaa1f6d2a48adfda4\n");
    EXPECT_NE(DeviceIdentity::Derive(MachineId(), Data()), identifier);
}

TEST_F(DeviceIdentityTest, WithoutAUsableMachineIdARandomIdentifierIsKeptPrivatelyInTheDataFolder) {
    struct Case {
        const char* name;
        std::optional<std::string> machineId;  // none: no file
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt},
        {"empty", ""},
        {"not yet made", "uninitialized\n"},
        {"all zero", std::string(32, '0') + "\n"},
        {"too short", "3d1219c7c4c5404aaa1f6d2a48adfda\n"},
        {"not hexadecimal", "3d1219c7c4c5404aaa1f6d2a48adfdaz\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        if (c.machineId) WriteBytes(MachineId(), *c.machineId);

        const std::string first = DeviceIdentity::Derive(MachineId(), Data());
        EXPECT_TRUE(IsHexDigest(first)) << c.name;
        ASSERT_TRUE(fs::exists(Fallback())) << c.name;
        struct stat info {};
        ASSERT_EQ(::stat(Fallback().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << c.name;
        std::string kept = ReadBytes(Fallback());
        ASSERT_EQ(kept.size(), 33u) << c.name;
        kept.pop_back();
        EXPECT_EQ(first, DeviceIdentity::Hash(kept)) << c.name << ": the kept id is sent hashed too";
        EXPECT_EQ(DeviceIdentity::Derive(MachineId(), Data()), first)
            << c.name << ": the next start is the same device";
    }
}

TEST_F(DeviceIdentityTest, ADamagedFallbackIsReplacedAndSaidSo) {
    WriteBytes(Fallback(), "not an identifier");
    engine::LogCapture log;
    const std::string identifier = DeviceIdentity::Derive(folder / "no-machine-id", Data());
    EXPECT_TRUE(IsHexDigest(identifier));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "holds no device identifier"), 1u);
    EXPECT_EQ(DeviceIdentity::Derive(folder / "no-machine-id", Data()), identifier);
}

TEST_F(DeviceIdentityTest, TheProcessIdentifierComesFromThisMachine) {
    const std::string& identifier = DeviceIdentity::Get();
    EXPECT_TRUE(IsHexDigest(identifier));
    EXPECT_EQ(&DeviceIdentity::Get(), &identifier) << "worked out once";
    if (fs::exists(DeviceIdentity::MACHINE_ID_FILE)) {
        EXPECT_EQ(identifier, DeviceIdentity::Derive(DeviceIdentity::MACHINE_ID_FILE, Data()));
    }
}

}  // namespace
}  // namespace vexmoor
