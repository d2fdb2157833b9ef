#pragma once

#include "services/account/SqlDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The accounts, their device links, credentials, sessions and player data. Each operation is one
// transaction: it happens whole or not at all. Safe from any thread. Database failures throw
// DatabaseError.
namespace vexmoor::account {

// A session to store with a sign-in.
struct NewSession {
    std::string tokenHash;  // hex SHA-256 of the token; the token itself is never stored
    std::int64_t expiresMs;
};

struct SignedIn {
    std::string account;
    bool created = false;
};

// What an e-mail sign-in needs to decide, read before the (slow) password check.
struct PasswordAccount {
    std::string account;
    std::string passwordHash;
    int failures = 0;                // consecutive failed sign-ins
    std::int64_t lockedUntilMs = 0;  // 0: not locked
};

struct SessionAccount {
    std::string account, title;
};

// When repeated failures lock an account: after `after` failures, each further one locks it for
// baseMs * 2^(failures - after), at most maxMs.
struct LockoutPolicy {
    int after = 10;
    std::int64_t baseMs = 30'000, maxMs = 3'600'000;
    [[nodiscard]] std::int64_t LockFor(int failures) const;
};

struct NewCredentials {
    std::string email, emailFolded, username, usernameFolded, passwordHash;
};

enum class CredentialsOutcome { Stored, EmailTaken, UsernameTaken, AlreadySet, NoAccount };
enum class LinkOutcome { Linked, LinkedElsewhere };

class AccountStore {
public:
    // Opens "sqlite:<path>" or "postgresql://..." and brings its schema up to date.
    static std::unique_ptr<AccountStore> Open(const std::string& database, int connections);

    explicit AccountStore(std::unique_ptr<SqlDatabase> database);

    // The schema's version after migrating: the number of migrations applied.
    [[nodiscard]] int SchemaVersion();

    // The account linked to `deviceHash` in `title`, created with its link when there is none and
    // `create` is set; none otherwise. The session is stored for it.
    std::optional<SignedIn> DeviceSignIn(const std::string& title, const std::string& deviceHash, bool create,
                                         const NewSession& session, std::int64_t nowMs);

    std::optional<PasswordAccount> FindByEmail(const std::string& title, const std::string& emailFolded);
    // The password was right: the failure count starts again, the hash is replaced by `newHash`
    // when given (a stronger cost), and the session is stored.
    void EmailSignInSucceeded(const std::string& account, const std::optional<std::string>& newHash,
                              const NewSession& session);
    // The password was wrong: counts the failure and locks the account when the policy says so.
    // Returns the account as it is afterwards.
    PasswordAccount EmailSignInFailed(const std::string& account, const LockoutPolicy& policy, std::int64_t nowMs);

    // The account of an unexpired session.
    std::optional<SessionAccount> FindSession(const std::string& tokenHash, std::int64_t nowMs);

    // Gives an account without credentials its e-mail address, user name and password hash; both
    // are unique per title, compared folded.
    CredentialsOutcome SetCredentials(const std::string& account, const NewCredentials& credentials);

    // Removes every device link of the account; false if it had none.
    bool UnlinkDevices(const std::string& account);
    // Links `deviceHash` to the account. A link of it to another account of the title moves here
    // with `force`, and is refused without.
    LinkOutcome LinkDevice(const std::string& account, const std::string& title, const std::string& deviceHash,
                           bool force);

    std::vector<std::pair<std::string, std::string>> Data(const std::string& account);
    // False if the title has no such account; nothing is changed then.
    bool PutData(const std::string& title, const std::string& account,
                 const std::vector<std::pair<std::string, std::optional<std::string>>>& changes);

    // Drops sessions that have expired.
    void PurgeExpiredSessions(std::int64_t nowMs);
    // The database's upkeep; about once a second.
    void Maintain() { database_->Maintain(); }

private:
    void Migrate();
    template <class Operation>
    auto Transaction(bool write, Operation operation);

    std::unique_ptr<SqlDatabase> database_;
};

}  // namespace vexmoor::account
