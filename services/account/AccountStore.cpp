#include "services/account/AccountStore.h"

#include "services/account/Crypto.h"

#include <algorithm>
#include <string_view>

namespace vexmoor::account {

namespace {

// The schema, one migration per version, applied in order inside one transaction. A migration is
// never edited once released: changes go into a new one at the end.
struct Migration {
    std::vector<std::string_view> statements;
};

const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> migrations = {
        {{
            // Accounts belong to a title. E-mail and user name are kept as given and folded; the
            // folded ones are unique per title. An account has an e-mail address and a password
            // hash together or neither.
            R"sql(
                CREATE TABLE accounts (
                    id TEXT PRIMARY KEY,
                    title TEXT NOT NULL,
                    created_ms BIGINT NOT NULL,
                    email TEXT, email_folded TEXT,
                    username TEXT, username_folded TEXT,
                    password_hash TEXT,
                    failed_signins INTEGER NOT NULL DEFAULT 0,
                    locked_until_ms BIGINT NOT NULL DEFAULT 0,
                    UNIQUE (title, email_folded),
                    UNIQUE (title, username_folded),
                    CHECK ((email IS NULL) = (password_hash IS NULL)),
                    CHECK ((email IS NULL) = (username IS NULL)))
            )sql",
            // A device identifier, as a keyed hash, leads to one account of its title.
            R"sql(
                CREATE TABLE device_links (
                    title TEXT NOT NULL,
                    device_hash TEXT NOT NULL,
                    account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
                    PRIMARY KEY (title, device_hash))
            )sql",
            "CREATE INDEX device_links_account ON device_links (account_id)",
            // Sessions by the SHA-256 of their token.
            R"sql(
                CREATE TABLE sessions (
                    token_hash TEXT PRIMARY KEY,
                    account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
                    expires_ms BIGINT NOT NULL)
            )sql",
            "CREATE INDEX sessions_expiry ON sessions (expires_ms)",
            R"sql(
                CREATE TABLE player_data (
                    account_id TEXT NOT NULL REFERENCES accounts (id) ON DELETE CASCADE,
                    data_key TEXT NOT NULL,
                    data_value TEXT NOT NULL,
                    PRIMARY KEY (account_id, data_key))
            )sql",
        }},
    };
    return migrations;
}

constexpr int MAX_ATTEMPTS = 4;

std::int64_t Number(const std::optional<std::string>& column) {
    return column ? std::stoll(*column) : 0;
}

}  // namespace

std::int64_t LockoutPolicy::LockFor(int failures) const {
    if (failures < after) return 0;
    const int doublings = std::min(failures - after, 40);
    std::int64_t lock = baseMs;
    for (int i = 0; i < doublings && lock < maxMs; ++i) lock *= 2;
    return std::min(lock, maxMs);
}

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& database, int connections) {
    static constexpr std::string_view SQLITE = "sqlite:";
    std::unique_ptr<SqlDatabase> opened;
    if (database.rfind(SQLITE, 0) == 0) {
        const std::string path = database.substr(SQLITE.size());
        if (path.empty()) throw DatabaseError("the database setting names no SQLite file");
        opened = OpenSqlite(path, connections);
    } else if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        opened = OpenPostgres(database, connections);
    } else {
        throw DatabaseError("the database setting must start with \"sqlite:\" or \"postgresql://\"");
    }
    return std::make_unique<AccountStore>(std::move(opened));
}

AccountStore::AccountStore(std::unique_ptr<SqlDatabase> database) : database_(std::move(database)) {
    Migrate();
}

// Runs `operation(transaction)` in a transaction of its own and commits it; a transaction that lost
// a race (a key taken meanwhile) runs again from the start, and then sees the winner's rows.
template <class Operation>
auto AccountStore::Transaction(bool write, Operation operation) {
    for (int attempt = 1;; ++attempt) {
        try {
            auto transaction = database_->Begin(write);
            auto result = operation(*transaction);
            transaction->Commit();
            return result;
        } catch (const RetryableConflict&) {
            if (attempt == MAX_ATTEMPTS) throw;
        }
    }
}

void AccountStore::Migrate() {
    Transaction(true, [&](SqlTransaction& t) {
        if (database_->Dialect() == "postgresql") {
            // Processes starting together over one database migrate one after the other.
            t.Run("SELECT pg_advisory_xact_lock(7310)", {});
        }
        t.Run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {});
        const auto rows = t.Run("SELECT MAX(version) FROM schema_version", {});
        const int current = rows.empty() ? 0 : int(Number(rows[0][0]));
        const auto& migrations = Migrations();
        if (current > int(migrations.size())) {
            throw DatabaseError("the database's schema (version " + std::to_string(current) +
                                ") is newer than this service knows");
        }
        for (int version = current + 1; version <= int(migrations.size()); ++version) {
            for (const auto statement : migrations[std::size_t(version - 1)].statements) t.Run(statement, {});
            t.Run("INSERT INTO schema_version (version) VALUES ($1)", {std::int64_t(version)});
        }
        return 0;
    });
}

int AccountStore::SchemaVersion() {
    return Transaction(false, [](SqlTransaction& t) {
        const auto rows = t.Run("SELECT MAX(version) FROM schema_version", {});
        return rows.empty() ? 0 : int(Number(rows[0][0]));
    });
}

std::optional<SignedIn> AccountStore::DeviceSignIn(const std::string& title, const std::string& deviceHash, bool create,
                                                   const NewSession& session, std::int64_t nowMs) {
    return Transaction(true, [&](SqlTransaction& t) -> std::optional<SignedIn> {
        SignedIn signedIn;
        const auto rows =
            t.Run("SELECT account_id FROM device_links WHERE title = $1 AND device_hash = $2", {title, deviceHash});
        if (!rows.empty()) {
            signedIn.account = *rows[0][0];
        } else {
            if (!create) return std::nullopt;
            signedIn.account = HexEncode(RandomBytes(8));
            signedIn.created = true;
            t.Run("INSERT INTO accounts (id, title, created_ms) VALUES ($1, $2, $3)", {signedIn.account, title, nowMs});
            t.Run("INSERT INTO device_links (title, device_hash, account_id) VALUES ($1, $2, $3)",
                  {title, deviceHash, signedIn.account});
        }
        t.Run("INSERT INTO sessions (token_hash, account_id, expires_ms) VALUES ($1, $2, $3)",
              {session.tokenHash, signedIn.account, session.expiresMs});
        return signedIn;
    });
}

std::optional<PasswordAccount> AccountStore::FindByEmail(const std::string& title, const std::string& emailFolded) {
    return Transaction(false, [&](SqlTransaction& t) -> std::optional<PasswordAccount> {
        const auto rows = t.Run(
            "SELECT id, password_hash, failed_signins, locked_until_ms FROM accounts"
            " WHERE title = $1 AND email_folded = $2",
            {title, emailFolded});
        if (rows.empty() || !rows[0][1]) return std::nullopt;
        return PasswordAccount{*rows[0][0], *rows[0][1], int(Number(rows[0][2])), Number(rows[0][3])};
    });
}

void AccountStore::EmailSignInSucceeded(const std::string& account, const std::optional<std::string>& newHash,
                                        const NewSession& session) {
    Transaction(true, [&](SqlTransaction& t) {
        if (newHash) {
            t.Run("UPDATE accounts SET failed_signins = 0, locked_until_ms = 0, password_hash = $2 WHERE id = $1",
                  {account, *newHash});
        } else {
            t.Run("UPDATE accounts SET failed_signins = 0, locked_until_ms = 0 WHERE id = $1", {account});
        }
        t.Run("INSERT INTO sessions (token_hash, account_id, expires_ms) VALUES ($1, $2, $3)",
              {session.tokenHash, account, session.expiresMs});
        return 0;
    });
}

PasswordAccount AccountStore::EmailSignInFailed(const std::string& account, const LockoutPolicy& policy,
                                                std::int64_t nowMs) {
    return Transaction(true, [&](SqlTransaction& t) {
        const auto rows = t.Run(
            "UPDATE accounts SET failed_signins = failed_signins + 1 WHERE id = $1"
            " RETURNING failed_signins, password_hash",
            {account});
        PasswordAccount after{account, "", 0, 0};
        if (rows.empty()) return after;
        after.failures = int(Number(rows[0][0]));
        after.passwordHash = rows[0][1].value_or("");
        if (const std::int64_t lock = policy.LockFor(after.failures); lock > 0) {
            after.lockedUntilMs = nowMs + lock;
            t.Run("UPDATE accounts SET locked_until_ms = $2 WHERE id = $1", {account, after.lockedUntilMs});
        }
        return after;
    });
}

std::optional<SessionAccount> AccountStore::FindSession(const std::string& tokenHash, std::int64_t nowMs) {
    return Transaction(false, [&](SqlTransaction& t) -> std::optional<SessionAccount> {
        const auto rows = t.Run(
            "SELECT a.id, a.title FROM sessions s JOIN accounts a ON a.id = s.account_id"
            " WHERE s.token_hash = $1 AND s.expires_ms > $2",
            {tokenHash, nowMs});
        if (rows.empty()) return std::nullopt;
        return SessionAccount{*rows[0][0], *rows[0][1]};
    });
}

CredentialsOutcome AccountStore::SetCredentials(const std::string& account, const NewCredentials& credentials) {
    return Transaction(true, [&](SqlTransaction& t) {
        const auto self = t.Run("SELECT title, email FROM accounts WHERE id = $1", {account});
        if (self.empty()) return CredentialsOutcome::NoAccount;
        if (self[0][1]) return CredentialsOutcome::AlreadySet;
        const std::string& title = *self[0][0];
        if (!t.Run("SELECT 1 FROM accounts WHERE title = $1 AND email_folded = $2", {title, credentials.emailFolded})
                 .empty()) {
            return CredentialsOutcome::EmailTaken;
        }
        if (!t.Run("SELECT 1 FROM accounts WHERE title = $1 AND username_folded = $2",
                   {title, credentials.usernameFolded})
                 .empty()) {
            return CredentialsOutcome::UsernameTaken;
        }
        t.Run(
            "UPDATE accounts SET email = $2, email_folded = $3, username = $4, username_folded = $5,"
            " password_hash = $6, failed_signins = 0, locked_until_ms = 0 WHERE id = $1",
            {account, credentials.email, credentials.emailFolded, credentials.username, credentials.usernameFolded,
             credentials.passwordHash});
        return CredentialsOutcome::Stored;
    });
}

bool AccountStore::UnlinkDevices(const std::string& account) {
    return Transaction(true, [&](SqlTransaction& t) {
        return !t.Run("DELETE FROM device_links WHERE account_id = $1 RETURNING device_hash", {account}).empty();
    });
}

LinkOutcome AccountStore::LinkDevice(const std::string& account, const std::string& title,
                                     const std::string& deviceHash, bool force) {
    return Transaction(true, [&](SqlTransaction& t) {
        const auto rows =
            t.Run("SELECT account_id FROM device_links WHERE title = $1 AND device_hash = $2", {title, deviceHash});
        if (!rows.empty()) {
            if (*rows[0][0] == account) return LinkOutcome::Linked;
            if (!force) return LinkOutcome::LinkedElsewhere;
            t.Run("UPDATE device_links SET account_id = $3 WHERE title = $1 AND device_hash = $2",
                  {title, deviceHash, account});
        } else {
            t.Run("INSERT INTO device_links (title, device_hash, account_id) VALUES ($1, $2, $3)",
                  {title, deviceHash, account});
        }
        return LinkOutcome::Linked;
    });
}

std::vector<std::pair<std::string, std::string>> AccountStore::Data(const std::string& account) {
    return Transaction(false, [&](SqlTransaction& t) {
        std::vector<std::pair<std::string, std::string>> data;
        for (const auto& row :
             t.Run("SELECT data_key, data_value FROM player_data WHERE account_id = $1 ORDER BY data_key", {account})) {
            data.emplace_back(*row[0], *row[1]);
        }
        return data;
    });
}

bool AccountStore::PutData(const std::string& title, const std::string& account,
                           const std::vector<std::pair<std::string, std::optional<std::string>>>& changes) {
    return Transaction(true, [&](SqlTransaction& t) {
        if (t.Run("SELECT 1 FROM accounts WHERE id = $1 AND title = $2", {account, title}).empty()) return false;
        for (const auto& [key, value] : changes) {
            if (value) {
                t.Run(
                    "INSERT INTO player_data (account_id, data_key, data_value) VALUES ($1, $2, $3)"
                    " ON CONFLICT (account_id, data_key) DO UPDATE SET data_value = excluded.data_value",
                    {account, key, *value});
            } else {
                t.Run("DELETE FROM player_data WHERE account_id = $1 AND data_key = $2", {account, key});
            }
        }
        return true;
    });
}

void AccountStore::PurgeExpiredSessions(std::int64_t nowMs) {
    Transaction(true, [&](SqlTransaction& t) {
        t.Run("DELETE FROM sessions WHERE expires_ms <= $1", {nowMs});
        return 0;
    });
}

}  // namespace vexmoor::account
