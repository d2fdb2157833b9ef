#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vexmoor::account {

// How one account service runs. The defaults are the embedded service's: loopback, any free port,
// keys generated for the database and kept beside it (see AccountServer::Start).
struct AccountSettings {
    // "sqlite:<path>" (the embedded default) or a "postgresql://..." connection URI.
    std::string database;
    std::string listen = "127.0.0.1";
    int port = 0;  // 0: any free port; Port() tells which
    // Both set: HTTPS on the PEM files given; both empty: plain HTTP (loopback use only).
    std::string tlsCertificate, tlsKey;
    // The key of `Authorization: Operator <key>` (PUT /v1/data). Empty: generated (SQLite) or the
    // operator route refused (PostgreSQL).
    std::string operatorKey;
    // The key of the keyed hash under which device links are stored. Every process serving one
    // database must have the same. Empty: generated (SQLite); required for PostgreSQL.
    std::string deviceKey;

    int threads = 8;                          // requests served at once, >= 1
    std::int64_t sessionSeconds = 24 * 3600;  // lifetime of a session token, > 0
    std::size_t bodyLimit = 16 * 1024;        // bytes of a request body; larger gets 413
    int databaseConnections = 4;              // PostgreSQL pool size, >= 1

    // Sign-in token buckets: per client address (both sign-in routes) and per account (e-mail
    // sign-ins). `burst` requests at once, refilled at `perSecond`.
    double addressBurst = 30, addressPerSecond = 5;
    double accountBurst = 20, accountPerSecond = 1;
    // After `lockoutAfter` consecutive failed e-mail sign-ins of one account, each further failure
    // locks it for lockoutSeconds * 2^(failures - lockoutAfter), at most lockoutMaxSeconds.
    int lockoutAfter = 10;
    double lockoutSeconds = 30, lockoutMaxSeconds = 3600;

    // argon2id cost of new password hashes. Below 2 passes or 19 MiB is refused unless
    // insecureFastHashForTests is set (tests only: the game never sets it).
    unsigned long long passwordOpsLimit = 2;
    std::size_t passwordMemLimit = 19 * 1024 * 1024;
    bool insecureFastHashForTests = false;

    // Where the "ACCOUNT: ..." lines go; empty: standard error. Called from the service's threads.
    std::function<void(const std::string& line)> log;
};

class AccountService;

// The account service over HTTP (HTTPS with a certificate): serves on threads of its own between
// Start and Stop.
class AccountServer {
public:
    explicit AccountServer(AccountSettings settings);
    ~AccountServer();  // stops
    AccountServer(const AccountServer&) = delete;
    AccountServer& operator=(const AccountServer&) = delete;

    // Opens and migrates the database, binds and starts serving. With no operator or device key
    // set and a SQLite database, the keys are read from "<database file>.keys" (mode 0600),
    // written there with random keys the first time. False with a reason in `error` (when given)
    // if anything of that fails; nothing is left running then.
    bool Start(std::string* error);
    // The bound port; 0 before a successful Start.
    [[nodiscard]] int Port() const;
    // Stops accepting, lets requests under way finish, closes the database. Idempotent.
    void Stop();

private:
    struct Running;
    AccountSettings settings_;
    std::unique_ptr<Running> running_;
};

}  // namespace vexmoor::account
