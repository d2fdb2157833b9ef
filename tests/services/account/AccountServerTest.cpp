// The service in-process, as the game runs it: what it refuses to start with, the keys it keeps
// beside a SQLite database, HTTPS.
#include <gtest/gtest.h>

#include "services/account/AccountServer.h"
#include "support/ScratchFolder.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdlib>
#include <mutex>

namespace vexmoor::account {
namespace {

struct Lines {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::function<void(const std::string&)> Sink() {
        return [this](const std::string& line) {
            const std::lock_guard lock(mutex);
            lines.push_back(line);
        };
    }
};

AccountSettings SqliteSettings(const testsupport::ScratchFolder& folder, Lines& log) {
    AccountSettings settings;
    settings.database = "sqlite:" + (folder / "accounts.db").string();
    settings.log = log.Sink();
    return settings;
}

TEST(AccountServer, RefusesSettingsItCannotRunSafely) {
    const testsupport::ScratchFolder folder("account-server");
    Lines log;
    struct Case {
        const char* what;
        std::function<void(AccountSettings&)> change;
        const char* reason;
    };
    const Case cases[] = {
        {"no database", [](AccountSettings& s) { s.database.clear(); }, "no database"},
        {"one pass", [](AccountSettings& s) { s.passwordOpsLimit = 1; }, "at least 2 passes and 19 MiB"},
        {"8 MiB", [](AccountSettings& s) { s.passwordMemLimit = 8 << 20; }, "at least 2 passes and 19 MiB"},
        {"a certificate without its key", [](AccountSettings& s) { s.tlsCertificate = "cert.pem"; }, "both"},
        {"PostgreSQL without a device key",
         [](AccountSettings& s) { s.database = "postgresql://nowhere.invalid/accounts"; }, "device key"},
        {"an unknown database", [](AccountSettings& s) { s.database = "mysql://x/y"; }, "sqlite:"},
        {"no threads", [](AccountSettings& s) { s.threads = 0; }, "threads"},
    };
    for (const Case& c : cases) {
        AccountSettings settings = SqliteSettings(folder, log);
        c.change(settings);
        AccountServer server(settings);
        std::string error;
        EXPECT_FALSE(server.Start(&error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(server.Port(), 0) << c.what;
    }
    // A cheap hash is for tests only, and then only when asked for by name.
    AccountSettings cheap = SqliteSettings(folder, log);
    cheap.passwordOpsLimit = 1;
    cheap.passwordMemLimit = 64 * 1024;
    cheap.insecureFastHashForTests = true;
    AccountServer server(cheap);
    std::string error;
    EXPECT_TRUE(server.Start(&error)) << error;
    EXPECT_GT(server.Port(), 0);
    server.Stop();
    server.Stop();  // again: nothing
    EXPECT_EQ(server.Port(), 0);
}

TEST(AccountServer, GeneratedKeysAreKeptBesideTheDatabaseForItsOwnerOnly) {
    const testsupport::ScratchFolder folder("account-server");
    Lines log;
    const auto signIn = [](int port) {
        httplib::Client client("127.0.0.1", port);
        const auto answer = client.Post(
            "/v1/login/device", R"({"title":"vexmoor","device":"kept-device","create":true})", "application/json");
        return answer && answer->status == 200 ? nlohmann::json::parse(answer->body)["ok"] : nlohmann::json();
    };
    std::string account;
    {
        AccountServer server(SqliteSettings(folder, log));
        ASSERT_TRUE(server.Start(nullptr));
        const auto first = signIn(server.Port());
        ASSERT_TRUE(first.is_object());
        EXPECT_TRUE(first["created"].get<bool>());
        account = first["account"];
    }
    const auto keysPath = folder / "accounts.db.keys";
    struct stat info {};
    ASSERT_EQ(::stat(keysPath.c_str(), &info), 0) << "no keys file";
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    const auto keys = nlohmann::json::parse(std::ifstream(keysPath));
    const std::string operatorKey = keys["operator-key"];
    EXPECT_GE(operatorKey.size(), 32u);
    EXPECT_NE(operatorKey, keys["device-key"].get<std::string>());
    {
        // The same keys next time: the device finds its account, the operator key works.
        AccountServer server(SqliteSettings(folder, log));
        ASSERT_TRUE(server.Start(nullptr));
        const auto again = signIn(server.Port());
        EXPECT_FALSE(again["created"].get<bool>());
        EXPECT_EQ(again["account"], account);
        httplib::Client client("127.0.0.1", server.Port());
        const auto put =
            client.Put("/v1/data", {{"Authorization", "Operator " + operatorKey}},
                       nlohmann::json{{"title", "vexmoor"}, {"account", account}, {"data", {{"Score", "3"}}}}.dump(),
                       "application/json");
        ASSERT_TRUE(put);
        EXPECT_EQ(put->status, 200) << put->body;
    }
    // Keys others may read are not keys any more: the service will not start on them.
    ::chmod(keysPath.c_str(), 0644);
    AccountServer server(SqliteSettings(folder, log));
    std::string error;
    EXPECT_FALSE(server.Start(&error));
    EXPECT_NE(error.find("readable by others"), std::string::npos) << error;
    // Nothing secret reached the log.
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.rfind("ACCOUNT: ", 0), 0u) << line;
        EXPECT_EQ(line.find(operatorKey), std::string::npos) << line;
        EXPECT_EQ(line.find("kept-device"), std::string::npos) << line;
    }
}

TEST(AccountServer, ServesHttpsWithACertificate) {
    const testsupport::ScratchFolder folder("account-server");
    const std::string cert = (folder / "cert.pem").string(), key = (folder / "key.pem").string();
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
        " -addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " > " + (folder / "openssl.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "openssl could not make a certificate";
    Lines log;
    AccountSettings settings = SqliteSettings(folder, log);
    settings.tlsCertificate = cert;
    settings.tlsKey = key;
    AccountServer server(settings);
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;

    httplib::SSLClient client("127.0.0.1", server.Port());
    client.set_ca_cert_path(cert.c_str());
    client.enable_server_certificate_verification(true);
    const auto health = client.Get("/v1/health");
    ASSERT_TRUE(health) << httplib::to_string(health.error());
    EXPECT_EQ(health->status, 200);
    EXPECT_EQ(nlohmann::json::parse(health->body), (nlohmann::json{{"ok", {{"status", "up"}}}}));
    // Plain HTTP gets no answer from it.
    httplib::Client plain("127.0.0.1", server.Port());
    plain.set_read_timeout(2, 0);
    const auto refused = plain.Get("/v1/health");
    EXPECT_TRUE(!refused || refused->status != 200);
}

}  // namespace
}  // namespace vexmoor::account
