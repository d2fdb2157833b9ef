#include "services/account/SqlDatabase.h"

#include <sqlite3.h>

#include <condition_variable>
#include <map>
#include <mutex>

namespace vexmoor::account {

namespace {

// One connection with its prepared statements, used by one transaction at a time.
class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            const std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("cannot open " + path + ": " + reason);
        }
        sqlite3_extended_result_codes(db_, 1);
        // Writers wait for each other rather than fail; WAL lets readers go on meanwhile.
        sqlite3_busy_timeout(db_, 5000);
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL keeps the database consistent through any crash of the process or the
        // machine; a power cut may lose the last commits, never half of one.
        Execute("PRAGMA synchronous=NORMAL");
        Execute("PRAGMA foreign_keys=ON");
        // Checkpoints (and their fsync) are left to Maintain, so that no request waits for one.
        Execute("PRAGMA wal_autocheckpoint=0");
        // A WAL that grew under a burst is cut back to this once a checkpoint has caught up.
        Execute("PRAGMA journal_size_limit=67108864");
    }
    ~SqliteConnection() {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string reason = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            Raise(std::string(sql) + ": " + reason, sqlite3_extended_errcode(db_));
        }
    }

    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) {
        sqlite3_stmt* statement = Prepare(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const int index = int(i) + 1;
            if (const auto* number = std::get_if<std::int64_t>(&parameters[i])) {
                sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&parameters[i])) {
                sqlite3_bind_text(statement, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, index);
            }
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) break;
            if (step != SQLITE_ROW) {
                const int code = sqlite3_extended_errcode(db_);
                const std::string reason = sqlite3_errmsg(db_);
                sqlite3_reset(statement);
                Raise(reason, code);
            }
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            row.reserve(std::size_t(columns));
            for (int c = 0; c < columns; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back(std::nullopt);
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, std::size_t(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

private:
    [[noreturn]] static void Raise(const std::string& reason, int code) {
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY) throw RetryableConflict(reason);
        throw DatabaseError(reason);
    }

    sqlite3_stmt* Prepare(std::string_view sql) {
        const std::string key(sql);
        if (const auto found = statements_.find(key); found != statements_.end()) return found->second;
        // SQLite's numbered parameters are ?N where PostgreSQL's are $N.
        std::string text = key;
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '$' && text[i + 1] >= '0' && text[i + 1] <= '9') text[i] = '?';
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
            SQLITE_OK) {
            throw DatabaseError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db_));
        }
        statements_.emplace(key, statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

class SqliteDatabase;

class SqliteTransaction final : public SqlTransaction {
public:
    SqliteTransaction(SqliteDatabase& database, std::unique_ptr<SqliteConnection> connection, bool write);
    ~SqliteTransaction() override;
    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) override {
        return connection_->Run(sql, parameters);
    }
    void Commit() override {
        connection_->Execute("COMMIT");
        open_ = false;
    }

private:
    SqliteDatabase& database_;
    std::unique_ptr<SqliteConnection> connection_;
    std::unique_lock<std::mutex> writing_;
    bool open_ = false;
};

class SqliteDatabase final : public SqlDatabase {
public:
    SqliteDatabase(std::string path, int connections) : path_(std::move(path)), capacity_(std::max(connections, 1)) {
        // Opening the first connection creates the file and switches it to WAL before anyone else
        // reads it.
        Give(std::make_unique<SqliteConnection>(path_));
        ++opened_;
    }

    std::unique_ptr<SqlTransaction> Begin(bool write) override {
        return std::make_unique<SqliteTransaction>(*this, Take(), write);
    }
    [[nodiscard]] std::string_view Dialect() const override { return "sqlite"; }

    // Copies what the WAL holds into the database without waiting for readers or writers; the WAL
    // is reused from its start once a checkpoint has caught up.
    void Maintain() override {
        auto connection = Take();
        try {
            connection->Execute("PRAGMA wal_checkpoint(PASSIVE)");
        } catch (const DatabaseError&) {
            // Busy: the next round catches up.
        }
        Give(std::move(connection));
    }

    // Writers of this process queue here rather than in SQLite's busy handler, which sleeps in
    // steps of milliseconds; the busy timeout is left for other processes on the same file.
    std::mutex& WriteMutex() { return writeMutex_; }

    void Give(std::unique_ptr<SqliteConnection> connection) {
        {
            const std::lock_guard lock(mutex_);
            idle_.push_back(std::move(connection));
        }
        available_.notify_one();
    }

private:
    std::unique_ptr<SqliteConnection> Take() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!idle_.empty()) {
                auto connection = std::move(idle_.back());
                idle_.pop_back();
                return connection;
            }
            if (opened_ < capacity_) {
                ++opened_;
                lock.unlock();
                try {
                    return std::make_unique<SqliteConnection>(path_);
                } catch (...) {
                    lock.lock();
                    --opened_;
                    throw;
                }
            }
            available_.wait(lock);
        }
    }

    std::string path_;
    int capacity_;
    int opened_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::mutex writeMutex_;
};

SqliteTransaction::SqliteTransaction(SqliteDatabase& database, std::unique_ptr<SqliteConnection> connection, bool write)
    : database_(database), connection_(std::move(connection)) {
    if (write) writing_ = std::unique_lock(database_.WriteMutex());
    try {
        connection_->Execute(write ? "BEGIN IMMEDIATE" : "BEGIN");
        open_ = true;
    } catch (...) {
        database_.Give(std::move(connection_));
        throw;
    }
}

SqliteTransaction::~SqliteTransaction() {
    if (open_) {
        try {
            connection_->Execute("ROLLBACK");
        } catch (const DatabaseError&) {
            // A failed rollback leaves SQLite's own automatic rollback; the connection stays usable.
        }
    }
    if (writing_.owns_lock()) writing_.unlock();
    database_.Give(std::move(connection_));
}

}  // namespace

std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path, int connections) {
    return std::make_unique<SqliteDatabase>(path, connections);
}

}  // namespace vexmoor::account
