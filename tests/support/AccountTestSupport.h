// Shared set-up of the account tests: the account service's own server in-process on a loopback
// port with a scratch SQLite database, the game's account client installed for it, the password
// store on its file (no session bus), and frames run until an answer has come.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "online/AccountClient.h"
#include "online/CredentialStore.h"
#include "services/account/AccountServer.h"
#include "support/OnlineTestSupport.h"

namespace vexmoor::testsupport {

// An environment variable set for the life of the object, then put back as it was.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) previous_ = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (previous_)
            ::setenv(name_, previous_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> previous_;
};

// The password store with no session bus to find a keyring on: its file serves.
class FileCredentials {
public:
    FileCredentials() { CredentialStore::ResetForTests(); }
    ~FileCredentials() { CredentialStore::ResetForTests(); }

private:
    ScopedEnvironment bus_{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vexmoor-test-bus"};
    ScopedEnvironment runtime_{"XDG_RUNTIME_DIR", nullptr};
};

// The service's own server on a loopback port with a SQLite database in `folder`, and a client
// of it installed as the game's, for as long as the object lives.
class LoopbackAccountService {
public:
    static constexpr const char* OPERATOR_KEY = "operator-key-of-the-tests";
    static constexpr const char* TITLE = "vexmoor-test";

    explicit LoopbackAccountService(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        account::AccountSettings settings;
        settings.database = "sqlite:" + (folder / "accounts.sqlite3").string();
        settings.operatorKey = OPERATOR_KEY;
        settings.insecureFastHashForTests = true;  // argon2id at full cost takes a while per sign-in
        settings.log = [lines = lines_](const std::string& line) {
            const std::lock_guard lock(lines->mutex);
            lines->texts.push_back(line);
        };
        server_ = std::make_unique<account::AccountServer>(std::move(settings));
        std::string error;
        started_ = server_->Start(&error);
        EXPECT_TRUE(started_) << error;
        client_ = MakeClient();
        AccountClient::Install(client_.get());
    }
    ~LoopbackAccountService() {
        AccountClient::Install(nullptr);
        client_.reset();
        server_.reset();
    }
    LoopbackAccountService(const LoopbackAccountService&) = delete;
    LoopbackAccountService& operator=(const LoopbackAccountService&) = delete;

    [[nodiscard]] bool Started() const { return started_; }
    // What the service has logged so far (the game's own service writes the same to the game's log).
    [[nodiscard]] std::vector<std::string> ServiceLines() const {
        const std::lock_guard lock(lines_->mutex);
        return lines_->texts;
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(server_->Port()); }
    [[nodiscard]] AccountClient& Client() { return *client_; }

    // A client of the server, as a new process of the game would have.
    [[nodiscard]] std::unique_ptr<AccountClient> MakeClient() const {
        auto client = std::make_unique<AccountClient>(AccountClientSettings{.baseUrl = Url()});
        client->SetTitleId(TITLE);
        return client;
    }
    // The game's client replaced by a new one (a later start of the game).
    void Restart() {
        AccountClient::Install(nullptr);
        client_ = MakeClient();
        AccountClient::Install(client_.get());
    }

    // Sets (or with no value removes) one record of `account` through the operator's route.
    void SetRecord(const std::string& account, const std::string& key, const std::optional<std::string>& value) {
        httplib::Client http(Url());
        const nlohmann::json body = {
            {"title", TITLE}, {"account", account}, {"data", {{key, value ? nlohmann::json(*value) : nullptr}}}};
        const httplib::Result result = http.Put(
            "/v1/data", {{"Authorization", std::string("Operator ") + OPERATOR_KEY}}, body.dump(), "application/json");
        ASSERT_TRUE(result) << httplib::to_string(result.error());
        ASSERT_EQ(result->status, 200) << result->body;
    }

private:
    struct Lines {
        std::mutex mutex;
        std::vector<std::string> texts;
    };
    std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();  // written on the service's threads
    bool started_ = false;
    std::unique_ptr<account::AccountServer> server_;
    std::unique_ptr<AccountClient> client_;
};

class AccountServiceTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        credentials_ = std::make_unique<FileCredentials>();
        service_ = std::make_unique<LoopbackAccountService>(root_ / "service");
        ASSERT_TRUE(service_->Started());
        client_ = &service_->Client();
    }

    void TearDown() override {
        client_ = nullptr;
        service_.reset();
        credentials_.reset();
        OnlineTest::TearDown();
    }

    [[nodiscard]] std::string Url() const { return service_->Url(); }
    [[nodiscard]] std::unique_ptr<AccountClient> MakeClient() const { return service_->MakeClient(); }
    // A later start of the game: a new client, with no session.
    void Restart() {
        service_->Restart();
        client_ = &service_->Client();
    }
    void SetRecord(const std::string& account, const std::string& key, const std::optional<std::string>& value) {
        service_->SetRecord(account, key, value);
    }

    // Runs frames (and real time, for the service's threads) until `done` or ten seconds.
    bool RunUntil(const std::function<bool()>& done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            engine_->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Until every request of `client` has been answered.
    bool Settle(const AccountClient& client) {
        return RunUntil([&client] { return client.Outstanding() == 0; });
    }

    std::unique_ptr<FileCredentials> credentials_;
    std::unique_ptr<LoopbackAccountService> service_;
    AccountClient* client_ = nullptr;  // the game's client: service_'s
};

}  // namespace vexmoor::testsupport
