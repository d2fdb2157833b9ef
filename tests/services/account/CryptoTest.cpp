#include <gtest/gtest.h>

#include "services/account/Crypto.h"

namespace vexmoor::account {
namespace {

TEST(Crypto, Base64UrlRoundTripsEveryLength) {
    ASSERT_TRUE(InitialiseCrypto());
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string bytes = RandomBytes(length);
        const std::string text = Base64UrlEncode(bytes);
        EXPECT_EQ(text.find_first_of("+/="), std::string::npos);
        EXPECT_EQ(Base64UrlDecode(text), bytes) << length;
    }
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
    for (const char* bad : {"A", "AB=", "A+B/", "AAAA A", "AB", "AAB"}) {
        // "AB" and "AAB" carry bits an encoder leaves zero.
        EXPECT_FALSE(Base64UrlDecode(bad).has_value()) << bad;
    }
}

TEST(Crypto, PasswordHashesAreArgon2idAtTheirCost) {
    ASSERT_TRUE(InitialiseCrypto());
    const PasswordCost cheap{1, 64 * 1024}, other{2, 64 * 1024};
    const auto hash = HashPassword("barrel rider", cheap);
    ASSERT_TRUE(hash.has_value());
    EXPECT_EQ(hash->rfind("$argon2id$", 0), 0u);
    EXPECT_NE(hash, HashPassword("barrel rider", cheap)) << "each hash has a salt of its own";
    EXPECT_TRUE(VerifyPassword(*hash, "barrel rider"));
    EXPECT_FALSE(VerifyPassword(*hash, "barrel ride"));
    EXPECT_FALSE(PasswordNeedsRehash(*hash, cheap));
    EXPECT_TRUE(PasswordNeedsRehash(*hash, other));
    EXPECT_TRUE(PasswordNeedsRehash("not a hash", cheap));
}

TEST(Crypto, DigestsOfTokensAndDevices) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string a = KeyedHashHex("key one", "device"), b = KeyedHashHex("key two", "device");
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b) << "the key matters";
    EXPECT_EQ(a, KeyedHashHex("key one", "device"));
    EXPECT_NE(a, KeyedHashHex("key one", "devicf"));
    EXPECT_TRUE(SameSecret("same", "same"));
    EXPECT_FALSE(SameSecret("same", "sane"));
    EXPECT_FALSE(SameSecret("same", "same "));
}

}  // namespace
}  // namespace vexmoor::account
