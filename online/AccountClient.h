#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace vexmoor {

// Why a request to the account service failed. `code` is the service's error code
// ("InvalidCredentials", "AccountNotLinked", ...), or one of the client's own when no usable answer
// came: "Unreachable" (no connection), "Timeout" (no answer in time), "BadResponse" (an answer
// that is not the service's). `message` is for the player, shown as it is.
struct AccountFailure {
    std::string code;
    std::string message;
    int status = 0;  // the HTTP status; 0 when no answer came
};

// A signed-in account.
struct AccountSession {
    std::string account;
    std::int64_t expires = 0;  // Unix seconds
    bool created = false;      // device sign-in only: the account was made by this sign-in
};

// The player's records, by key.
using PlayerData = std::map<std::string, std::string>;

struct AccountClientSettings {
    // The service's base URL, "http://host:port" or "https://host:port" (ServiceEndpoints).
    std::string baseUrl;
    // Per request: connecting, sending and waiting for the answer each get this long.
    std::chrono::milliseconds timeout{10000};
    // https only: a certificate (PEM) to trust besides the system's, for a service with a
    // certificate of its own. Empty: the system's only.
    std::string caCertificateFile;
};

// The game's client of the account service. Requests go out one at a time, in the order made, on
// one worker thread of the client's own; each reports success or failure through its callbacks,
// which always run on the main thread, from Deliver, never from inside the call that made the
// request. While an engine runs, Deliver runs at the start of every frame, so a request's answer
// reaches its callbacks in the first frame that starts after it came in.
//
// The sign-in token lives in this object only (never on disk, never in the log): a successful
// sign-in keeps it, and the signed-in requests made after it carry it.
//
// Main thread, except the worker. Destroying the client drops the answers not yet delivered and
// stops a request under way.
class AccountClient {
public:
    using Done = std::function<void()>;
    using Failed = std::function<void(const AccountFailure&)>;

    explicit AccountClient(AccountClientSettings settings);
    ~AccountClient();
    AccountClient(const AccountClient&) = delete;
    AccountClient& operator=(const AccountClient&) = delete;

    // Which game the accounts belong to; sent with every sign-in. Empty until set.
    [[nodiscard]] const std::string& TitleId() const { return titleId_; }
    void SetTitleId(std::string titleId) { titleId_ = std::move(titleId); }

    [[nodiscard]] const AccountClientSettings& Settings() const { return settings_; }

    // --- requests; every callback may be empty
    // Signs in with the device identifier (DeviceIdentity), making the account when `create`
    // and there is none.
    void LoginWithDevice(const std::string& device, bool create, std::function<void(const AccountSession&)> succeeded,
                         Failed failed);
    void LoginWithEmail(const std::string& email, const std::string& password,
                        std::function<void(const AccountSession&)> succeeded, Failed failed);
    // Gives the signed-in account an e-mail address, a user name and a password.
    void AddUsernamePassword(const std::string& email, const std::string& password, const std::string& username,
                             Done succeeded, Failed failed);
    // Takes the device link off the signed-in account ("AccountNotLinked" when it has none).
    void UnlinkDevice(Done succeeded, Failed failed);
    // Links `device` to the signed-in account; with `force`, away from another account of the title.
    void LinkDevice(const std::string& device, bool force, Done succeeded, Failed failed);
    // Every record of the signed-in player.
    void GetPlayerData(std::function<void(const PlayerData&)> succeeded, Failed failed);

    // --- the session
    [[nodiscard]] bool IsSignedIn() const { return !token_.empty(); }
    // The signed-in account's identifier; empty when signed out.
    [[nodiscard]] const std::string& AccountId() const { return session_.account; }
    // The token itself, for the tests that check it reaches nothing but the service.
    [[nodiscard]] const std::string& TokenForTests() const { return token_; }

    // Runs the callbacks of every answer that has come in, in the order the requests were made.
    // Main thread; the frame's delivery calls it, and tests without an engine may.
    void Deliver();
    // Requests made whose callbacks have not run yet.
    [[nodiscard]] int Outstanding() const { return outstanding_; }
    // Answers that have come in and wait for Deliver. Any thread.
    [[nodiscard]] int AnswersWaiting() const;

    // --- the game's client
    // The installed client, else the process's own: for ServiceEndpoints::AccountUrl() when one
    // is set, else for the account service the game runs itself (EmbeddedAccountService), started
    // on first use. Main thread.
    [[nodiscard]] static AccountClient& Game();
    // Makes `client` the game's client (tests); nullptr goes back to the process's own. The caller
    // keeps it alive while it is installed.
    static void Install(AccountClient* client);

    struct Worker;  // the thread and its queues
    struct Reply;   // one request's answer, as the worker hands it over

private:
    // What a request does with the session: a signed-in request carries it, a sign-in starts one.
    enum class Session { None, Carried, Started };
    // Queues one request; `handle` runs on the main thread with the answer.
    void Send(const char* method, std::string path, std::string body, Session session,
              std::function<void(const Reply&)> handle);
    void SignedIn(const Reply& reply, const std::function<void(const AccountSession&)>& succeeded,
                  const Failed& failed);

    AccountClientSettings settings_;
    std::string titleId_;
    std::string token_;  // empty while signed out
    AccountSession session_;
    int outstanding_ = 0;
    std::unique_ptr<Worker> worker_;
};

}  // namespace vexmoor
