// The account service end to end: the real executable on a loopback port, over SQLite and over
// PostgreSQL, one table of cases run on both. After each case the service's log is searched for
// every password, token, device identifier, e-mail address and key the case used.
#include <gtest/gtest.h>

#include "services/account/AccountTestSupport.h"
#include "services/account/Crypto.h"
#include "support/ScratchFolder.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace vexmoor::testsupport {
namespace {

using nlohmann::json;

constexpr const char* TITLE = "vexmoor";
constexpr const char* OPERATOR_KEY = "operator-key-of-the-tests-4f1c9a";
constexpr const char* DEVICE_KEY = "device-key-of-the-tests-77d02b";

class AccountServiceTest;

struct ServiceCase {
    const char* name;
    void (*run)(AccountServiceTest&);
};

// For gtest's listing of the cases.
[[maybe_unused]] void PrintTo(const ServiceCase& serviceCase, std::ostream* out) {
    *out << serviceCase.name;
}

class AccountServiceTest : public ::testing::TestWithParam<std::tuple<AccountDatabase, ServiceCase>> {
public:
    AccountServiceTest() : scratch_("account") {}

    void SetUp() override {
        ASSERT_TRUE(account::InitialiseCrypto());
        database_ = NewAccountDatabase(std::get<0>(GetParam()), scratch_.Path());
        Secret(OPERATOR_KEY);
        Secret(DEVICE_KEY);
    }

    void TearDown() override {
        if (server_) {
            EXPECT_EQ(server_->Stop(), 0) << "SIGTERM must end the service cleanly";
        }
        server_.reset();
        std::ifstream in(LogPath());
        std::stringstream text;
        text << in.rdbuf();
        const std::string log = text.str();
        EXPECT_NE(log.find("ACCOUNT: "), std::string::npos) << "the service logged nothing";
        for (const std::string& secret : secrets_) {
            EXPECT_EQ(log.find(secret), std::string::npos) << "the service's log holds \"" << secret << "\"";
        }
    }

    // The service with the tests' keys and `extra` settings; a second call restarts it on the same
    // database.
    void Start(const std::vector<std::string>& extra = {}) {
        if (server_) server_->Stop();
        extra_ = extra;
        std::vector<std::string> arguments = {"--db",       database_.setting, "--operator-key",
                                              OPERATOR_KEY, "--device-key",    DEVICE_KEY};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        server_ = std::make_unique<AccountProcess>(arguments, LogPath());
        ASSERT_GT(server_->Port(), 0);
    }
    void Restart() { Start(extra_); }
    AccountProcess& Server() { return *server_; }
    [[nodiscard]] int Port() const { return server_ ? server_->Port() : 0; }
    [[nodiscard]] const std::string& Database() const { return database_.setting; }
    [[nodiscard]] std::string Count(const std::string& table, const std::string& where = "") const {
        return QueryDatabase(database_.setting,
                             "SELECT COUNT(*) FROM " + table + (where.empty() ? "" : " WHERE " + where));
    }

    // Remembers a text the log must never hold.
    const std::string& Secret(const std::string& text) {
        const std::lock_guard lock(mutex_);
        return *secrets_.insert(text).first;
    }

    HttpAnswer Post(const std::string& path, const json& body, const std::string& token = "",
                    const std::string& from = "127.0.0.1") {
        return Send("POST", path, body.dump(), token.empty() ? "" : "Bearer " + token, from);
    }
    HttpAnswer Send(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& authorization = "", const std::string& from = "127.0.0.1") {
        HttpRequest request{method, path, body, {}, from};
        if (!authorization.empty()) request.headers.emplace_back("Authorization", authorization);
        HttpAnswer answer = SendHttp(Port(), request);
        if (answer.json.is_object() && answer.json.contains("ok") && answer.json["ok"].contains("token")) {
            Secret(answer.json["ok"]["token"].get<std::string>());
        }
        return answer;
    }

    HttpAnswer DeviceSignIn(const std::string& device, bool create, const std::string& from = "127.0.0.1",
                            const std::string& title = TITLE) {
        return Post("/v1/login/device", {{"title", title}, {"device", Secret(device)}, {"create", create}}, "", from);
    }
    HttpAnswer EmailSignIn(const std::string& email, const std::string& password,
                           const std::string& from = "127.0.0.1") {
        return Post("/v1/login/email", {{"title", TITLE}, {"email", Secret(email)}, {"password", Secret(password)}}, "",
                    from);
    }
    HttpAnswer Register(const std::string& token, const std::string& email, const std::string& password,
                        const std::string& username, const std::string& from = "127.0.0.1") {
        return Post("/v1/account/credentials",
                    {{"email", Secret(email)}, {"password", Secret(password)}, {"username", username}}, token, from);
    }
    HttpAnswer PutData(const std::string& account, const json& data, const std::string& key = OPERATOR_KEY) {
        return Send("PUT", "/v1/data", json{{"title", TITLE}, {"account", account}, {"data", data}}.dump(),
                    "Operator " + key);
    }

    struct SignedIn {
        std::string account, token;
    };
    // A device account, signed in; fails the test if that does not work.
    SignedIn NewDeviceAccount(const std::string& device, const std::string& from = "127.0.0.1") {
        HttpAnswer answer = DeviceSignIn(device, true, from);
        EXPECT_EQ(answer.status, 200) << answer.body;
        if (answer.status != 200) return {};
        return {answer.json["ok"]["account"], answer.json["ok"]["token"]};
    }
    // A device account with credentials.
    SignedIn NewRegisteredAccount(const std::string& device, const std::string& email, const std::string& password,
                                  const std::string& username) {
        SignedIn account = NewDeviceAccount(device);
        HttpAnswer registered = Register(account.token, email, password, username);
        EXPECT_EQ(registered.status, 200) << registered.body;
        return account;
    }

private:
    [[nodiscard]] std::filesystem::path LogPath() const { return scratch_ / "service.log"; }

    ScratchFolder scratch_;
    AccountDatabaseFixture database_{};
    std::unique_ptr<AccountProcess> server_;
    std::vector<std::string> extra_;
    std::mutex mutex_;
    std::set<std::string> secrets_;
};

std::string ErrorMessage(const HttpAnswer& answer) {
    return answer.json.is_object() && answer.json.contains("error") ? answer.json["error"].value("message", "") : "";
}

// ---------------------------------------------------------------------------------------------
// Sign-in and credentials

void DeviceSignInCreatesThenFindsTheAccount(AccountServiceTest& t) {
    t.Start();
    HttpAnswer missing = t.DeviceSignIn("device-one", false);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.Code(), "AccountNotFound");

    const auto before = std::chrono::system_clock::now();
    HttpAnswer created = t.DeviceSignIn("device-one", true);
    ASSERT_EQ(created.status, 200) << created.body;
    const json& ok = created.json["ok"];
    EXPECT_TRUE(ok["created"].get<bool>());
    const std::int64_t expires = ok["expires"];
    const std::int64_t dayAhead =
        std::chrono::duration_cast<std::chrono::seconds>((before + std::chrono::hours(24)).time_since_epoch()).count();
    EXPECT_NEAR(double(expires), double(dayAhead), 5.0) << "sessions last a day";
    EXPECT_EQ(ok["token"].get<std::string>().size(), 43u) << "32 bytes in unpadded base64url";

    HttpAnswer again = t.DeviceSignIn("device-one", true);
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.json["ok"]["created"].get<bool>());
    EXPECT_EQ(again.json["ok"]["account"], ok["account"]);
    EXPECT_NE(again.json["ok"]["token"], ok["token"]);

    // The same device in another title is another account; another device another account.
    HttpAnswer otherTitle = t.DeviceSignIn("device-one", true, "127.0.0.1", "othergame");
    EXPECT_NE(otherTitle.json["ok"]["account"], ok["account"]);
    HttpAnswer otherDevice = t.DeviceSignIn("device-two", true);
    EXPECT_NE(otherDevice.json["ok"]["account"], ok["account"]);

    // Both tokens of the account work.
    for (const auto* answer : {&created, &again}) {
        HttpAnswer data = t.Send("GET", "/v1/data", "", "Bearer " + (*answer).json["ok"]["token"].get<std::string>());
        EXPECT_EQ(data.status, 200);
        EXPECT_EQ(data.json["ok"]["data"], json::object());
    }
    EXPECT_EQ(t.Count("accounts"), "3");
    // Device links are kept only as keyed hashes.
    EXPECT_EQ(t.Count("device_links", "device_hash = 'device-one'"), "0");
}

void EmailSignInReachesTheRegisteredAccount(AccountServiceTest& t) {
    t.Start();
    const auto account = t.NewRegisteredAccount("reg-device", "Player.One@Example.com", "correct horse 1", "PlayerOne");
    // Any case of the address reaches it.
    for (const char* email : {"Player.One@Example.com", "player.one@example.com", "PLAYER.ONE@EXAMPLE.COM"}) {
        HttpAnswer signedIn = t.EmailSignIn(email, "correct horse 1");
        ASSERT_EQ(signedIn.status, 200) << email << ": " << signedIn.body;
        EXPECT_EQ(signedIn.json["ok"]["account"], account.account);
        EXPECT_FALSE(signedIn.json["ok"].contains("created"));
        HttpAnswer data = t.Send("GET", "/v1/data", "", "Bearer " + signedIn.json["ok"]["token"].get<std::string>());
        EXPECT_EQ(data.status, 200);
    }
    // A wrong password and an unknown address get the same answer.
    HttpAnswer wrong = t.EmailSignIn("player.one@example.com", "correct horse 2");
    HttpAnswer unknown = t.EmailSignIn("nobody@example.com", "correct horse 1");
    for (const HttpAnswer* answer : {&wrong, &unknown}) {
        EXPECT_EQ(answer->status, 401);
        EXPECT_EQ(answer->Code(), "InvalidCredentials");
        EXPECT_EQ(ErrorMessage(*answer), "The e-mail address or password is incorrect.");
    }
    // Passwords are stored as argon2id hashes only.
    EXPECT_EQ(t.Count("accounts", "password_hash LIKE '$argon2id$%'"), "1");
}

void CredentialsAreUniquePerTitleCaseFolded(AccountServiceTest& t) {
    t.Start();
    const auto first = t.NewRegisteredAccount("first-device", "Taken@Example.com", "first password", "Taken_Name");
    const auto second = t.NewDeviceAccount("second-device");

    struct Attempt {
        const char* email;
        const char* username;
        int status;
        const char* code;
    };
    const Attempt attempts[] = {
        {"taken@EXAMPLE.com", "fresh_name", 409, "EmailTaken"},
        {"fresh@example.com", "taken_name", 409, "UsernameTaken"},
        {"fresh@example.com", "TAKEN_NAME", 409, "UsernameTaken"},
    };
    for (const Attempt& attempt : attempts) {
        HttpAnswer answer = t.Register(second.token, attempt.email, "second password", attempt.username);
        EXPECT_EQ(answer.status, attempt.status) << attempt.email << " " << attempt.username;
        EXPECT_EQ(answer.Code(), attempt.code) << attempt.email << " " << attempt.username;
    }
    // Nothing of the refused attempts was kept: the second account still has no e-mail address.
    EXPECT_EQ(t.EmailSignIn("fresh@example.com", "second password").status, 401);
    EXPECT_EQ(t.Count("accounts", "email IS NOT NULL"), "1");

    EXPECT_EQ(t.Register(second.token, "fresh@example.com", "second password", "fresh_name").status, 200);
    EXPECT_EQ(t.EmailSignIn("fresh@example.com", "second password").json["ok"]["account"], second.account);
    // Credentials are given once; the first address keeps its password.
    HttpAnswer again = t.Register(first.token, "other@example.com", "third password", "other_name");
    EXPECT_EQ(again.status, 409);
    EXPECT_EQ(again.Code(), "CredentialsAlreadySet");
    EXPECT_EQ(t.EmailSignIn("taken@example.com", "first password").status, 200);
    // Another title has addresses and names of its own.
    HttpAnswer elsewhere = t.DeviceSignIn("first-device", true, "127.0.0.1", "othergame");
    EXPECT_EQ(t.Register(elsewhere.json["ok"]["token"], "taken@example.com", "first password", "taken_name").status,
              200);
}

void UnlinkThenForceLinkMovesTheDevice(AccountServiceTest& t) {
    t.Start();
    // The game's e-mail sign-in on a device that has an account of its own: sign in by e-mail,
    // unlink, link this device with force.
    const auto deviceAccount = t.NewDeviceAccount("this-device");
    const auto emailAccount = t.NewRegisteredAccount("old-device", "mover@example.com", "mover password", "mover");
    HttpAnswer signedIn = t.EmailSignIn("mover@example.com", "mover password");
    ASSERT_EQ(signedIn.status, 200);
    const std::string token = signedIn.json["ok"]["token"];

    EXPECT_EQ(t.Post("/v1/device/unlink", json::object(), token).status, 200);
    HttpAnswer notLinked = t.Post("/v1/device/unlink", json::object(), token);
    EXPECT_EQ(notLinked.status, 404);
    EXPECT_EQ(notLinked.Code(), "AccountNotLinked");
    EXPECT_EQ(t.DeviceSignIn("old-device", false).Code(), "AccountNotFound");

    HttpAnswer refused = t.Post("/v1/device/link", {{"device", "this-device"}, {"force", false}}, token);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.Code(), "DeviceLinkedElsewhere");
    EXPECT_EQ(t.DeviceSignIn("this-device", false).json["ok"]["account"], deviceAccount.account);

    EXPECT_EQ(t.Post("/v1/device/link", {{"device", "this-device"}, {"force", true}}, token).status, 200);
    EXPECT_EQ(t.DeviceSignIn("this-device", false).json["ok"]["account"], emailAccount.account);
    // Linking again is no change; a device never linked before simply links.
    EXPECT_EQ(t.Post("/v1/device/link", {{"device", "this-device"}}, token).status, 200);
    EXPECT_EQ(t.Post("/v1/device/link", {{"device", "third-device"}}, token).status, 200);
    EXPECT_EQ(t.DeviceSignIn("third-device", false).json["ok"]["account"], emailAccount.account);
    // The signed-out routes need a session.
    EXPECT_EQ(t.Post("/v1/device/link", {{"device", "x"}, {"force", true}}).status, 401);
    EXPECT_EQ(t.Post("/v1/device/unlink", json::object()).status, 401);
}

void PlayerDataNeedsTheOperatorKey(AccountServiceTest& t) {
    t.Start();
    const auto player = t.NewDeviceAccount("data-device");
    const auto getData = [&] { return t.Send("GET", "/v1/data", "", "Bearer " + player.token); };

    const std::string body = json{{"title", TITLE}, {"account", player.account}, {"data", {{"Score", "9"}}}}.dump();
    struct Refusal {
        const char* authorization;
        int status;
        const char* code;
    };
    const std::string playerToken = "Bearer " + player.token;
    const Refusal refusals[] = {
        {"", 401, "Unauthorized"},
        {"Operator wrong-key", 403, "Forbidden"},
        {"Operator operator-key-of-the-tests-4f1c9", 403, "Forbidden"},  // a prefix of the key
        {"operator operator-key-of-the-tests-4f1c9a", 401, "Unauthorized"},
        {playerToken.c_str(), 401, "Unauthorized"},  // a player cannot write
    };
    for (const Refusal& refusal : refusals) {
        HttpAnswer answer = t.Send("PUT", "/v1/data", body, refusal.authorization);
        EXPECT_EQ(answer.status, refusal.status) << refusal.authorization;
        EXPECT_EQ(answer.Code(), refusal.code) << refusal.authorization;
    }
    EXPECT_EQ(getData().json["ok"]["data"], json::object()) << "a refused write stored something";

    EXPECT_EQ(t.PutData(player.account, {{"Score", "42"}, {"Name", "rider"}}).status, 200);
    EXPECT_EQ(getData().json["ok"]["data"], (json{{"Name", {{"value", "rider"}}}, {"Score", {{"value", "42"}}}}));
    EXPECT_EQ(t.PutData(player.account, {{"Score", nullptr}, {"Name", "skeleton"}}).status, 200);
    EXPECT_EQ(getData().json["ok"]["data"], (json{{"Name", {{"value", "skeleton"}}}}));

    HttpAnswer unknown = t.PutData("0000000000000000", {{"Score", "1"}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.Code(), "AccountNotFound");
    HttpAnswer otherTitle = t.Send(
        "PUT", "/v1/data", json{{"title", "othergame"}, {"account", player.account}, {"data", {{"A", "1"}}}}.dump(),
        std::string("Operator ") + OPERATOR_KEY);
    EXPECT_EQ(otherTitle.status, 404);
    EXPECT_EQ(t.Send("GET", "/v1/data", "").status, 401);
}

void FirstSignInsOfOneDeviceAtOnceMakeOneAccount(AccountServiceTest& t) {
    t.Start();
    // Eight first sign-ins of one device race each other; one of them creates the account and the
    // others find it (a transaction that loses the race runs again).
    constexpr int RACERS = 8;
    std::vector<HttpAnswer> answers(RACERS);
    std::vector<std::thread> racers;
    t.Secret("racing-device");
    const int port = t.Port();
    for (int i = 0; i < RACERS; ++i) {
        racers.emplace_back([&, i] {
            answers[std::size_t(i)] =
                SendHttp(port, {"POST",
                                "/v1/login/device",
                                json{{"title", TITLE}, {"device", "racing-device"}, {"create", true}}.dump(),
                                {},
                                "127.5.0." + std::to_string(i + 1)});
        });
    }
    for (auto& racer : racers) racer.join();
    int created = 0;
    for (const HttpAnswer& answer : answers) {
        ASSERT_EQ(answer.status, 200) << answer.body;
        t.Secret(answer.json["ok"]["token"]);
        EXPECT_EQ(answer.json["ok"]["account"], answers[0].json["ok"]["account"]);
        created += answer.json["ok"]["created"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(t.Count("accounts"), "1");
    EXPECT_EQ(t.Count("sessions"), std::to_string(RACERS));
}

void SignInUpgradesAnOlderPasswordHash(AccountServiceTest& t) {
    t.Start();
    t.NewRegisteredAccount("upgrade-device", "upgrade@example.com", "upgrade password", "upgrader");
    EXPECT_EQ(t.Count("accounts", "password_hash LIKE '%,t=2,%'"), "1");
    // The service now hashes at three passes: the next sign-in with the right password re-hashes.
    t.Start({"--password-ops", "3"});
    EXPECT_EQ(t.EmailSignIn("upgrade@example.com", "wrong password").status, 401);
    EXPECT_EQ(t.Count("accounts", "password_hash LIKE '%,t=2,%'"), "1") << "a wrong password changes no hash";
    EXPECT_EQ(t.EmailSignIn("upgrade@example.com", "upgrade password").status, 200);
    EXPECT_EQ(t.Count("accounts", "password_hash LIKE '%,t=3,%'"), "1");
    EXPECT_EQ(t.EmailSignIn("upgrade@example.com", "upgrade password").status, 200);
}

// ---------------------------------------------------------------------------------------------
// Hostile clients

void RepeatedWrongPasswordsLockOnlyThatAccount(AccountServiceTest& t) {
    // A one-second first lock doubling to at most two, so that the case waits little.
    t.Start({"--lockout-seconds", "1", "--lockout-max-seconds", "2"});
    t.NewRegisteredAccount("victim-device", "victim@example.com", "victim right password", "victim");
    t.NewRegisteredAccount("bystander-device", "bystander@example.com", "bystander password", "bystander");

    // From many addresses, as a spread-out attacker would: the lock is the account's, whatever the
    // address (each address stays under its own limit here).
    std::vector<HttpAnswer> answers;
    for (int i = 0; i < 1000; ++i) {
        const std::string from = "127.2." + std::to_string(i / 20) + ".1";
        answers.push_back(t.EmailSignIn("victim@example.com", "wrong password " + std::to_string(i), from));
    }
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(answers[std::size_t(i)].Code(), "InvalidCredentials") << "attempt " << i + 1;
    }
    EXPECT_EQ(answers[9].status, 429) << "the tenth failure locks the account";
    EXPECT_EQ(answers[9].Code(), "AccountLocked");
    EXPECT_EQ(answers[9].RetryAfter(), 1);
    int refusedWithoutCheck = 0;
    for (std::size_t i = 9; i < answers.size(); ++i) {
        ASSERT_EQ(answers[i].Code(), "AccountLocked") << "attempt " << i + 1 << ": " << answers[i].body;
        EXPECT_EQ(answers[i].status, 429);
        EXPECT_GE(answers[i].RetryAfter(), 1);
        EXPECT_LE(answers[i].RetryAfter(), 2) << "the lock is capped";
        ++refusedWithoutCheck;
    }
    EXPECT_EQ(refusedWithoutCheck, 991);

    // Once a lock ends, the next failure locks it for longer: twice the first, at the cap.
    for (int round = 0; round < 2; ++round) {
        HttpAnswer probe = t.EmailSignIn("victim@example.com", "still wrong", "127.3.0.1");
        std::this_thread::sleep_for(std::chrono::seconds(probe.RetryAfter()) + std::chrono::milliseconds(100));
        HttpAnswer failed = t.EmailSignIn("victim@example.com", "still wrong", "127.3.0.1");
        EXPECT_EQ(failed.Code(), "AccountLocked");
        EXPECT_EQ(failed.RetryAfter(), 2) << "round " << round;
        // Locked means locked: even the right password is refused, while others sign in.
        EXPECT_EQ(t.EmailSignIn("victim@example.com", "victim right password", "127.3.0.2").Code(), "AccountLocked");
        EXPECT_EQ(t.EmailSignIn("bystander@example.com", "bystander password", "127.3.0.3").status, 200);
    }

    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(t.EmailSignIn("victim@example.com", "victim right password", "127.3.0.4").status, 200);
    // The count is of consecutive failures: after a success, one failure does not lock.
    EXPECT_EQ(t.EmailSignIn("victim@example.com", "wrong again", "127.3.0.4").Code(), "InvalidCredentials");
}

void SignInsToOneAccountAreLimited(AccountServiceTest& t) {
    t.Start({"--account-burst", "3", "--account-per-second", "0.5"});
    t.NewRegisteredAccount("busy-device", "busy@example.com", "busy password", "busy");
    t.NewRegisteredAccount("quiet-device", "quiet@example.com", "quiet password", "quiet");
    // Right passwords from ever new addresses: the account's own bucket still runs dry (giving it
    // its credentials took the first of its three).
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(t.EmailSignIn("busy@example.com", "busy password", "127.6.0." + std::to_string(i + 1)).status, 200)
            << i;
    }
    HttpAnswer limited = t.EmailSignIn("busy@example.com", "busy password", "127.6.1.1");
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.Code(), "TooManyRequests");
    EXPECT_GE(limited.RetryAfter(), 1);
    EXPECT_LE(limited.RetryAfter(), 2) << "one sign-in every two seconds";
    EXPECT_EQ(t.EmailSignIn("quiet@example.com", "quiet password", "127.6.1.1").status, 200);
}

void AFloodFromOneAddressIsSlowed(AccountServiceTest& t) {
    t.Start();
    const auto start = std::chrono::steady_clock::now();
    HttpAnswer limited;
    int device = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
        limited = t.DeviceSignIn("flood-" + std::to_string(device++), true, "127.0.0.2");
        if (limited.status != 200) break;
    }
    ASSERT_EQ(limited.status, 429) << "no limit within a second, after " << device << " sign-ins";
    EXPECT_EQ(limited.Code(), "TooManyRequests");
    EXPECT_GE(limited.RetryAfter(), 1);
    // The refused sign-in created nothing; other addresses are not slowed.
    EXPECT_EQ(t.DeviceSignIn("flood-" + std::to_string(device - 1), false, "127.0.0.3").Code(), "AccountNotFound");
    EXPECT_EQ(t.Count("accounts"), std::to_string(device - 1));
    EXPECT_EQ(t.DeviceSignIn("calm-device", true, "127.0.0.4").status, 200);
    // E-mail sign-ins from the flooding address share its limit.
    EXPECT_EQ(t.EmailSignIn("flooder@example.com", "some password", "127.0.0.2").Code(), "TooManyRequests");
}

void HostileInputIsRefusedAndStoresNothing(AccountServiceTest& t) {
    t.Start();
    const auto player = t.NewDeviceAccount("honest-device");
    const std::string bearer = "Bearer " + player.token;
    const std::string operatorKey = std::string("Operator ") + OPERATOR_KEY;
    const std::string longLocal(64, 'a');
    const std::string overlongEmail = longLocal + "@" + std::string(185, 'b') + ".com";  // 254 + 1

    struct Hostile {
        const char* what;
        std::string method, path, body, authorization;
        int status;
        const char* code;
    };
    const auto device = [](const json& fields) { return fields.dump(); };
    const std::vector<Hostile> cases = {
        {"truncated JSON", "POST", "/v1/login/device", "{\"title\": \"vexmoor\"", "", 400, "InvalidInput"},
        {"not an object", "POST", "/v1/login/device", "[\"vexmoor\", \"d\"]", "", 400, "InvalidInput"},
        {"null", "POST", "/v1/login/device", "null", "", 400, "InvalidInput"},
        {"empty body", "POST", "/v1/login/device", "", "", 400, "InvalidInput"},
        {"deep nesting", "POST", "/v1/login/device", std::string(8000, '[') + std::string(8000, ']'), "", 400,
         "InvalidInput"},
        {"invalid UTF-8", "POST", "/v1/login/device", "{\"title\":\"vexmoor\",\"device\":\"\xff\xfe\"}", "", 400,
         "InvalidInput"},
        {"title of a number", "POST", "/v1/login/device", device({{"title", 5}, {"device", "d"}}), "", 400,
         "InvalidInput"},
        {"device of a number", "POST", "/v1/login/device", device({{"title", TITLE}, {"device", 7}}), "", 400,
         "InvalidInput"},
        {"create of a string", "POST", "/v1/login/device",
         device({{"title", TITLE}, {"device", "d"}, {"create", "yes"}}), "", 400, "InvalidInput"},
        {"SQL in the title", "POST", "/v1/login/device",
         device({{"title", "vexmoor'; DROP TABLE accounts; --"}, {"device", "d"}, {"create", true}}), "", 400,
         "InvalidInput"},
        {"SQL in the device", "POST", "/v1/login/device",
         device({{"title", TITLE}, {"device", "' OR '1'='1"}, {"create", true}}), "", 400, "InvalidInput"},
        {"SQL that is a valid device", "POST", "/v1/login/device",
         device({{"title", TITLE}, {"device", "x'OR'1'='1'--"}, {"create", false}}), "", 404, "AccountNotFound"},
        {"overlong title", "POST", "/v1/login/device",
         device({{"title", std::string(65, 't')}, {"device", "d"}, {"create", true}}), "", 400, "InvalidInput"},
        {"overlong device", "POST", "/v1/login/device",
         device({{"title", TITLE}, {"device", std::string(257, 'd')}, {"create", true}}), "", 400, "InvalidInput"},
        {"SQL in the e-mail", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", "' OR 1=1 --"}, {"password", "whatever1"}}), "", 400, "InvalidInput"},
        {"SQL that is a valid e-mail", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", "o'brien'--@example.com"}, {"password", "' OR ''='"}}), "", 401,
         "InvalidCredentials"},
        {"overlong e-mail", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", overlongEmail}, {"password", "whatever1"}}), "", 400, "InvalidInput"},
        {"short password", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", "a@example.com"}, {"password", "seven77"}}), "", 400, "InvalidInput"},
        {"overlong password", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", "a@example.com"}, {"password", std::string(129, 'p')}}), "", 400,
         "InvalidInput"},
        {"password of a number", "POST", "/v1/login/email",
         device({{"title", TITLE}, {"email", "a@example.com"}, {"password", 12345678}}), "", 400, "InvalidInput"},
        {"short user name", "POST", "/v1/account/credentials",
         device({{"email", "h@example.com"}, {"password", "password1"}, {"username", "ab"}}), bearer, 400,
         "InvalidInput"},
        {"overlong user name", "POST", "/v1/account/credentials",
         device({{"email", "h@example.com"}, {"password", "password1"}, {"username", std::string(25, 'u')}}), bearer,
         400, "InvalidInput"},
        {"SQL in the user name", "POST", "/v1/account/credentials",
         device({{"email", "h@example.com"}, {"password", "password1"}, {"username", "x';--"}}), bearer, 400,
         "InvalidInput"},
        {"markup in the user name", "POST", "/v1/account/credentials",
         device({{"email", "h@example.com"}, {"password", "password1"}, {"username", "<b>hi</b>"}}), bearer, 400,
         "InvalidInput"},
        {"e-mail without a domain", "POST", "/v1/account/credentials",
         device({{"email", "h@localhost"}, {"password", "password1"}, {"username", "honest"}}), bearer, 400,
         "InvalidInput"},
        {"unlink with an array", "POST", "/v1/device/unlink", "[1, 2]", bearer, 400, "InvalidInput"},
        {"link with force of a string", "POST", "/v1/device/link", device({{"device", "z"}, {"force", "true"}}), bearer,
         400, "InvalidInput"},
        {"data of a list", "PUT", "/v1/data",
         device({{"title", TITLE}, {"account", player.account}, {"data", json::array({"Score"})}}), operatorKey, 400,
         "InvalidInput"},
        {"data value of a number", "PUT", "/v1/data",
         device({{"title", TITLE}, {"account", player.account}, {"data", {{"Score", 5}}}}), operatorKey, 400,
         "InvalidInput"},
        {"data key with SQL", "PUT", "/v1/data",
         device({{"title", TITLE}, {"account", player.account}, {"data", {{"a'); DROP TABLE x;--", "1"}}}}),
         operatorKey, 400, "InvalidInput"},
        {"data value with NUL", "PUT", "/v1/data",
         device({{"title", TITLE}, {"account", player.account}, {"data", {{"Score", std::string("1\0 2", 4)}}}}),
         operatorKey, 400, "InvalidInput"},
        {"overlong data value", "PUT", "/v1/data",
         device({{"title", TITLE}, {"account", player.account}, {"data", {{"Score", std::string(8193, 'v')}}}}),
         operatorKey, 400, "InvalidInput"},
        {"a 1 MB body", "POST", "/v1/login/device", std::string(1 << 20, ' '), "", 413, "BodyTooLarge"},
        {"unknown route", "GET", "/v1/../etc/passwd", "", "", 404, "NotFound"},
        {"wrong method", "GET", "/v1/login/device", "", "", 405, "MethodNotAllowed"},
    };
    for (const Hostile& hostile : cases) {
        HttpAnswer answer = t.Send(hostile.method, hostile.path, hostile.body, hostile.authorization);
        EXPECT_EQ(answer.status, hostile.status) << hostile.what << ": " << answer.body;
        EXPECT_EQ(answer.Code(), hostile.code) << hostile.what;
        EXPECT_FALSE(ErrorMessage(answer).empty()) << hostile.what << ": an error says what is wrong";
    }
    // A chunked body, which would escape the cap on Content-Length, is not taken at all.
    const std::string chunk(64 * 1024, ' ');
    HttpAnswer chunked = SendRaw(t.Port(),
                                 "POST /v1/login/device HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                 "Transfer-Encoding: chunked\r\n\r\n10000\r\n" +
                                     chunk + "\r\n0\r\n\r\n");
    EXPECT_EQ(chunked.status, 411) << chunked.body;
    EXPECT_EQ(chunked.Code(), "InvalidInput");
    // Too many keys at once.
    json many = json::object();
    for (int i = 0; i < 65; ++i) many["k" + std::to_string(i)] = "v";
    EXPECT_EQ(t.PutData(player.account, many).status, 400);

    EXPECT_EQ(t.Count("accounts"), "1");
    EXPECT_EQ(t.Count("accounts", "email IS NOT NULL"), "0");
    EXPECT_EQ(t.Count("device_links"), "1");
    EXPECT_EQ(t.Count("player_data"), "0");
    EXPECT_EQ(t.Count("sessions"), "1");
    // And the service still serves.
    EXPECT_EQ(t.DeviceSignIn("honest-device", false).json["ok"]["account"], player.account);
}

void TokensMustBeKnownAndUnexpired(AccountServiceTest& t) {
    t.Start({"--session-seconds", "2"});
    const auto player = t.NewDeviceAccount("token-device");
    const auto get = [&](const std::string& authorization) { return t.Send("GET", "/v1/data", "", authorization); };
    ASSERT_EQ(get("Bearer " + player.token).status, 200);

    std::string altered = player.token;
    altered[5] = altered[5] == 'A' ? 'B' : 'A';
    const std::string guessed = account::Base64UrlEncode(account::RandomBytes(32));
    for (const std::string& authorization :
         {"Bearer " + guessed, "Bearer " + altered, "Bearer " + player.token + "=", "Bearer " + player.token + "A",
          "Bearer " + player.token.substr(1), "bearer " + player.token, "Basic " + player.token, player.token,
          std::string("Bearer ")}) {
        HttpAnswer answer = get(authorization);
        EXPECT_EQ(answer.status, 401) << authorization;
        EXPECT_EQ(answer.Code(), "Unauthorized") << authorization;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2200));
    EXPECT_EQ(get("Bearer " + player.token).status, 401) << "an expired session";
    HttpAnswer fresh = t.DeviceSignIn("token-device", false);
    EXPECT_EQ(get("Bearer " + fresh.json["ok"]["token"].get<std::string>()).status, 200);
}

// ---------------------------------------------------------------------------------------------
// Crash safety

void KilledDuringRegistrationsEveryAccountIsWholeOrAbsent(AccountServiceTest& t) {
    t.Start();
    struct Attempt {
        std::string device, email, password;
        std::string account;      // set once the device sign-in was answered
        bool registered = false;  // the credentials were answered 200
    };
    constexpr int WORKERS = 4;
    std::vector<std::vector<Attempt>> attempts(WORKERS);
    std::atomic<int> registered{0};
    std::atomic<bool> serverGone{false};
    const int port = t.Port();
    std::vector<std::thread> workers;
    for (int w = 0; w < WORKERS; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; !serverGone && i < 200; ++i) {
                const std::string from = "127.1." + std::to_string(w) + "." + std::to_string(i % 250 + 1);
                Attempt attempt{"crash-" + std::to_string(w) + "-" + std::to_string(i),
                                "crash" + std::to_string(w) + "." + std::to_string(i) + "@example.com",
                                "crash password " + std::to_string(w) + "-" + std::to_string(i)};
                t.Secret(attempt.device);
                t.Secret(attempt.email);
                t.Secret(attempt.password);
                attempts[std::size_t(w)].push_back(attempt);
                Attempt& kept = attempts[std::size_t(w)].back();
                HttpAnswer signedIn =
                    SendHttp(port, {"POST",
                                    "/v1/login/device",
                                    json{{"title", TITLE}, {"device", kept.device}, {"create", true}}.dump(),
                                    {},
                                    from});
                if (signedIn.status != 200) break;  // the service is gone
                kept.account = signedIn.json.at("ok").at("account");
                const std::string token = t.Secret(signedIn.json.at("ok").at("token"));
                HttpAnswer credentials =
                    SendHttp(port, {"POST",
                                    "/v1/account/credentials",
                                    json{{"email", kept.email},
                                         {"password", kept.password},
                                         {"username", "crash_" + std::to_string(w) + "_" + std::to_string(i)}}
                                        .dump(),
                                    {{"Authorization", "Bearer " + token}},
                                    from});
                if (credentials.status != 200) break;
                kept.registered = true;
                ++registered;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (registered < 12 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    t.Server().Kill();  // mid-burst: every worker has a request under way
    serverGone = true;
    for (auto& worker : workers) worker.join();
    ASSERT_GE(registered.load(), 12) << "the burst was too slow to be interrupted";

    t.Restart();
    int found = 0, absent = 0;
    for (int w = 0; w < WORKERS; ++w) {
        int i = 0;
        for (const Attempt& attempt : attempts[std::size_t(w)]) {
            const std::string from = "127.4." + std::to_string(w) + "." + std::to_string(i++ % 250 + 1);
            HttpAnswer device =
                SendHttp(t.Port(), {"POST",
                                    "/v1/login/device",
                                    json{{"title", TITLE}, {"device", attempt.device}, {"create", false}}.dump(),
                                    {},
                                    from});
            ASSERT_TRUE(device.status == 200 || device.status == 404) << attempt.device << ": " << device.body;
            if (!attempt.account.empty()) {
                ASSERT_EQ(device.status, 200) << "an answered sign-in was lost: " << attempt.device;
                EXPECT_EQ(device.json["ok"]["account"], attempt.account);
            }
            if (device.status == 404) {
                ++absent;
                continue;
            }
            t.Secret(device.json["ok"]["token"]);
            ++found;
            HttpAnswer email = SendHttp(
                t.Port(), {"POST",
                           "/v1/login/email",
                           json{{"title", TITLE}, {"email", attempt.email}, {"password", attempt.password}}.dump(),
                           {},
                           from});
            ASSERT_TRUE(email.status == 200 || email.status == 401) << attempt.email << ": " << email.body;
            if (attempt.registered) {
                EXPECT_EQ(email.status, 200) << "answered credentials were lost: " << attempt.email;
            }
            if (email.status == 200) {
                t.Secret(email.json["ok"]["token"]);
                EXPECT_EQ(email.json["ok"]["account"], device.json["ok"]["account"]);
            }
        }
    }
    EXPECT_GE(found, 12);
    // Whole: every account has its device link, and an e-mail address only with its user name and
    // password hash.
    EXPECT_EQ(t.Count("accounts a", "NOT EXISTS (SELECT 1 FROM device_links d WHERE d.account_id = a.id)"), "0");
    EXPECT_EQ(
        t.Count("accounts", "(email IS NULL) <> (password_hash IS NULL) OR (email IS NULL) <> (username IS NULL)"),
        "0");
    EXPECT_EQ(t.Count("accounts"), std::to_string(found));
    if (std::get<0>(t.GetParam()) == AccountDatabase::Sqlite) {
        t.Server().Stop();
        EXPECT_EQ(QueryDatabase(t.Database(), "PRAGMA integrity_check"), "ok");
        t.Restart();
    }
    std::size_t attempted = 0;
    for (const auto& worker : attempts) attempted += worker.size();
    EXPECT_EQ(std::size_t(found + absent), attempted);
}

void ADatabaseFailureIsAnInternalErrorAndLeavesNothingHalfDone(AccountServiceTest& t) {
    t.Start();
    // Sessions can no longer be stored: a first sign-in, which also creates the account and its
    // link, must fail whole.
    EXPECT_EQ(QueryDatabase(t.Database(), "DROP TABLE sessions"), "");
    HttpAnswer failed = t.DeviceSignIn("unlucky-device", true);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.Code(), "InternalError");
    EXPECT_FALSE(ErrorMessage(failed).empty());
    EXPECT_EQ(t.Count("accounts"), "0");
    EXPECT_EQ(t.Count("device_links"), "0");
    EXPECT_EQ(t.Send("GET", "/v1/health", "").status, 200) << "the service serves on";
}

const ServiceCase CASES[] = {
    {"DeviceSignInCreatesThenFindsTheAccount", DeviceSignInCreatesThenFindsTheAccount},
    {"EmailSignInReachesTheRegisteredAccount", EmailSignInReachesTheRegisteredAccount},
    {"CredentialsAreUniquePerTitleCaseFolded", CredentialsAreUniquePerTitleCaseFolded},
    {"UnlinkThenForceLinkMovesTheDevice", UnlinkThenForceLinkMovesTheDevice},
    {"PlayerDataNeedsTheOperatorKey", PlayerDataNeedsTheOperatorKey},
    {"FirstSignInsOfOneDeviceAtOnceMakeOneAccount", FirstSignInsOfOneDeviceAtOnceMakeOneAccount},
    {"SignInUpgradesAnOlderPasswordHash", SignInUpgradesAnOlderPasswordHash},
    {"RepeatedWrongPasswordsLockOnlyThatAccount", RepeatedWrongPasswordsLockOnlyThatAccount},
    {"SignInsToOneAccountAreLimited", SignInsToOneAccountAreLimited},
    {"AFloodFromOneAddressIsSlowed", AFloodFromOneAddressIsSlowed},
    {"HostileInputIsRefusedAndStoresNothing", HostileInputIsRefusedAndStoresNothing},
    {"TokensMustBeKnownAndUnexpired", TokensMustBeKnownAndUnexpired},
    {"KilledDuringRegistrationsEveryAccountIsWholeOrAbsent", KilledDuringRegistrationsEveryAccountIsWholeOrAbsent},
    {"ADatabaseFailureIsAnInternalErrorAndLeavesNothingHalfDone",
     ADatabaseFailureIsAnInternalErrorAndLeavesNothingHalfDone},
};

// When PostgreSQL drops every connection (a restart, a fail-over), requests go on over new ones.
TEST(AccountServicePostgres, LostConnectionsAreReplaced) {
    const ScratchFolder scratch("account");
    const std::string database = PostgresCluster::Shared().NewDatabase();
    AccountProcess server({"--db", database, "--device-key", DEVICE_KEY, "--threads", "4"}, scratch / "service.log");
    ASSERT_GT(server.Port(), 0);
    const auto signIn = [&](const std::string& from) {
        return SendHttp(server.Port(), {"POST",
                                        "/v1/login/device",
                                        json{{"title", TITLE}, {"device", "steady-device"}, {"create", true}}.dump(),
                                        {},
                                        from});
    };
    // Several connections in the pool.
    std::vector<std::thread> warm;
    for (int i = 0; i < 4; ++i) warm.emplace_back([&, i] { (void)signIn("127.7.0." + std::to_string(i + 1)); });
    for (auto& thread : warm) thread.join();
    ASSERT_EQ(signIn("127.7.1.1").status, 200);

    EXPECT_EQ(QueryDatabase(database,
                            "SELECT COUNT(pg_terminate_backend(pid)) > 0 FROM pg_stat_activity"
                            " WHERE datname = current_database() AND pid <> pg_backend_pid()"),
              "t");
    for (int i = 0; i < 3; ++i) {
        HttpAnswer answer = signIn("127.7.2." + std::to_string(i + 1));
        EXPECT_EQ(answer.status, 200) << "request " << i << " after the loss: " << answer.body;
    }
    EXPECT_EQ(server.Stop(), 0);
}

TEST_P(AccountServiceTest, Case) {
    std::get<1>(GetParam()).run(*this);
}

INSTANTIATE_TEST_SUITE_P(Databases, AccountServiceTest,
                         ::testing::Combine(::testing::Values(AccountDatabase::Sqlite, AccountDatabase::Postgres),
                                            ::testing::ValuesIn(CASES)),
                         [](const ::testing::TestParamInfo<AccountServiceTest::ParamType>& info) {
                             return std::string(std::get<0>(info.param) == AccountDatabase::Sqlite ? "Sqlite_"
                                                                                                   : "Postgres_") +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace vexmoor::testsupport
