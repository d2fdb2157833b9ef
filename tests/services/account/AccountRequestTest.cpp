#include <gtest/gtest.h>

#include "services/account/AccountRequest.h"

#include <string>

namespace vexmoor::account {
namespace {

TEST(AccountRequest, EmailAddressesOfThePlainFormOnly) {
    struct Case {
        std::string email;
        bool valid;
    };
    const Case cases[] = {
        {"rider@example.com", true},
        {"Rider.One+barrel@mail.example.co.uk", true},
        {"o'brien@example.com", true},
        {"a@b.cd", true},
        {std::string(64, 'l') + "@" + std::string(63, 'd') + "." + std::string(63, 'd') + "." + std::string(57, 'd') +
             ".com",
         true},  // 254
        {std::string(64, 'l') + "@" + std::string(63, 'd') + "." + std::string(63, 'd') + "." + std::string(58, 'd') +
             ".com",
         false},                                         // 255
        {std::string(65, 'l') + "@example.com", false},  // local part over 64
        {"", false},
        {"rider", false},
        {"@example.com", false},
        {"rider@", false},
        {"rider@localhost", false},
        {"rider@@example.com", false},
        {"ri@der@example.com", false},
        {".rider@example.com", false},
        {"rider.@example.com", false},
        {"ri..der@example.com", false},
        {"rider@-example.com", false},
        {"rider@example-.com", false},
        {"rider@example..com", false},
        {"rider@exa_mple.com", false},
        {"ri der@example.com", false},
        {"rider@example.com ", false},
        {"rïder@example.com", false},
        {std::string("ri\0der@example.com", 18), false},
        {"\"rider\"@example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ValidEmail(c.email), c.valid) << c.email;
}

TEST(AccountRequest, UserNamesOfLettersDigitsAndThreeMarks) {
    const std::pair<std::string, bool> cases[] = {
        {"abc", true},
        {"Rider_One-2.0", true},
        {std::string(24, 'x'), true},
        {"ab", false},
        {std::string(25, 'x'), false},
        {"rider one", false},
        {"rider'", false},
        {"ridér", false},
        {"", false},
    };
    for (const auto& [name, valid] : cases) EXPECT_EQ(ValidUsername(name), valid) << name;
}

TEST(AccountRequest, PasswordLengthCountsCharactersNotBytes) {
    const auto login = [](const std::string& password) {
        return DecodeEmailLogin(R"({"title":"vexmoor","email":"a@example.com","password":")" + password + "\"}");
    };
    EXPECT_TRUE(std::holds_alternative<EmailLogin>(login("12345678")));
    EXPECT_TRUE(std::holds_alternative<RequestError>(login("1234567")));
    EXPECT_TRUE(std::holds_alternative<EmailLogin>(login(std::string(128, 'p'))));
    EXPECT_TRUE(std::holds_alternative<RequestError>(login(std::string(129, 'p'))));
    // Four two-byte letters are four characters, too few; 128 four-byte ones are enough.
    EXPECT_TRUE(std::holds_alternative<RequestError>(login("éééé")));
    std::string emoji;
    for (int i = 0; i < 128; ++i) emoji += "\xF0\x9F\x92\x80";
    EXPECT_TRUE(std::holds_alternative<EmailLogin>(login(emoji)));
    EXPECT_TRUE(std::holds_alternative<RequestError>(login(emoji + "\xF0\x9F\x92\x80")));
}

TEST(AccountRequest, BodiesAreCheckedForTypesAndUnknownFieldsIgnored) {
    const auto device = DecodeDeviceLogin(R"({"title":"vexmoor","device":"d1","create":true,"colour":"red"})");
    ASSERT_TRUE(std::holds_alternative<DeviceLogin>(device));
    EXPECT_EQ(std::get<DeviceLogin>(device).device, "d1");
    EXPECT_TRUE(std::get<DeviceLogin>(device).create);
    const auto noCreate = DecodeDeviceLogin(R"({"title":"vexmoor","device":"d1"})");
    ASSERT_TRUE(std::holds_alternative<DeviceLogin>(noCreate));
    EXPECT_FALSE(std::get<DeviceLogin>(noCreate).create) << "create is off unless asked for";

    for (const char* body : {R"({"title":"vexmoor","device":"d1","create":1})", R"({"title":"vexmoor"})",
                             R"({"title":["vexmoor"],"device":"d1"})", R"({"title":"vexmoor","device":null})",
                             "{\"title\":\"vexmoor\",\"device\":\"d1\"} trailing", "", "{}"}) {
        const auto decoded = DecodeDeviceLogin(body);
        ASSERT_TRUE(std::holds_alternative<RequestError>(decoded)) << body;
        EXPECT_EQ(std::get<RequestError>(decoded).status, 400) << body;
        EXPECT_EQ(std::get<RequestError>(decoded).code, "InvalidInput") << body;
    }
}

TEST(AccountRequest, DataChangesKeepTheirValuesAndRemovals) {
    const auto put = DecodeDataPut(R"({"title":"vexmoor","account":"abc","data":{"Score":"12","Old":null}})");
    ASSERT_TRUE(std::holds_alternative<DataPut>(put));
    const auto& changes = std::get<DataPut>(put).changes;
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].first, "Old");
    EXPECT_FALSE(changes[0].second.has_value());
    EXPECT_EQ(changes[1].first, "Score");
    EXPECT_EQ(changes[1].second, "12");
}

TEST(AccountRequest, BearerTokensHaveOneSpelling) {
    const std::string token(43, 'A');  // 32 zero bytes
    const auto decoded = DecodeBearer("Bearer " + token);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, std::string(32, '\0'));
    // 'B' as the last character sets a bit that 32 bytes leave unused: another spelling of the
    // same bytes, refused.
    for (const std::string& header : {"Bearer " + token.substr(0, 42) + "B", "Bearer " + token + "=",
                                      "Bearer " + token.substr(1), "bearer " + token, "Bearer  " + token,
                                      "Bearer " + token.substr(0, 42) + "+", std::string("Bearer "), token}) {
        EXPECT_FALSE(DecodeBearer(header).has_value()) << header;
    }
    EXPECT_EQ(DecodeOperator("Operator k3y"), "k3y");
    EXPECT_FALSE(DecodeOperator("Operator ").has_value());
    EXPECT_FALSE(DecodeOperator("Bearer k3y").has_value());
}

}  // namespace
}  // namespace vexmoor::account
