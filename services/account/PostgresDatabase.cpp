#include "services/account/SqlDatabase.h"

#include <pqxx/pqxx>

#include <condition_variable>
#include <map>
#include <mutex>

namespace vexmoor::account {

namespace {

// One server connection and the statements prepared on it, used by one transaction at a time.
struct PostgresConnection {
    explicit PostgresConnection(const std::string& uri) : connection(uri) {
        // A statement stuck behind a lock fails the request rather than holding a thread for ever.
        pqxx::nontransaction setup(connection);
        setup.exec("SET statement_timeout = 10000");
    }

    const std::string& Prepared(std::string_view sql) {
        const std::string key(sql);
        if (const auto found = names.find(key); found != names.end()) return found->second;
        std::string name = "s" + std::to_string(names.size());
        connection.prepare(name, key);
        return names.emplace(key, std::move(name)).first->second;
    }

    pqxx::connection connection;
    std::map<std::string, std::string, std::less<>> names;
    bool broken = false;
};

// libpqxx's failures as the store's: a lost race may be run again, anything else is a failure.
[[noreturn]] void Rethrow() {
    try {
        throw;
    } catch (const pqxx::unique_violation& e) {
        throw RetryableConflict(e.what());
    } catch (const pqxx::transaction_rollback& e) {  // serialisation failures, deadlocks
        throw RetryableConflict(e.what());
    } catch (const pqxx::failure& e) {
        throw DatabaseError(e.what());
    } catch (const pqxx::usage_error& e) {
        throw DatabaseError(e.what());
    }
}

class PostgresDatabase;

class PostgresTransaction final : public SqlTransaction {
public:
    PostgresTransaction(PostgresDatabase& database, std::unique_ptr<PostgresConnection> connection);
    ~PostgresTransaction() override;

    std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) override {
        // Parameters travel as text (or NULL); numbers are spelt out here, kept alive until the call.
        std::vector<std::string> numbers;
        numbers.reserve(parameters.size());
        std::vector<const char*> values;
        values.reserve(parameters.size());
        for (const SqlValue& parameter : parameters) {
            if (const auto* number = std::get_if<std::int64_t>(&parameter)) {
                values.push_back(numbers.emplace_back(std::to_string(*number)).c_str());
            } else if (const auto* text = std::get_if<std::string>(&parameter)) {
                values.push_back(text->c_str());
            } else {
                values.push_back(nullptr);
            }
        }
        try {
            const pqxx::result result =
                work_->exec_prepared(connection_->Prepared(sql), pqxx::prepare::make_dynamic_params(values));
            std::vector<SqlRow> rows;
            rows.reserve(result.size());
            for (const auto& row : result) {
                SqlRow out;
                out.reserve(row.size());
                for (const auto& field : row) {
                    if (field.is_null()) {
                        out.emplace_back(std::nullopt);
                    } else {
                        out.emplace_back(std::string(field.c_str(), field.size()));
                    }
                }
                rows.push_back(std::move(out));
            }
            return rows;
        } catch (const std::exception& e) {
            // A lost connection shows as broken_connection or, inside libpqxx, as plain failures
            // ("not connected"). Nothing of this transaction was committed: run it again on a new one.
            if (!connection_->connection.is_open()) {
                connection_->broken = true;
                throw RetryableConflict(e.what());
            }
            Rethrow();
        }
    }

    void Commit() override {
        try {
            work_->commit();
        } catch (const pqxx::broken_connection&) {
            connection_->broken = true;
            Rethrow();
        } catch (...) {
            Rethrow();
        }
    }

private:
    PostgresDatabase& database_;
    std::unique_ptr<PostgresConnection> connection_;
    std::unique_ptr<pqxx::work> work_;
};

class PostgresDatabase final : public SqlDatabase {
public:
    PostgresDatabase(std::string uri, int connections) : uri_(std::move(uri)), capacity_(std::max(connections, 1)) {
        // The first connection is made now, so that a wrong address or password fails the start.
        Give(Connect());
        ++opened_;
    }

    std::unique_ptr<SqlTransaction> Begin(bool) override {
        return std::make_unique<PostgresTransaction>(*this, Take());
    }
    [[nodiscard]] std::string_view Dialect() const override { return "postgresql"; }

    void Give(std::unique_ptr<PostgresConnection> connection) {
        {
            const std::lock_guard lock(mutex_);
            if (connection->broken) {
                // The server went away (a restart, a fail-over): the idle ones are as dead.
                opened_ -= 1 + int(idle_.size());
                idle_.clear();
            } else {
                idle_.push_back(std::move(connection));
            }
        }
        available_.notify_one();
    }

private:
    std::unique_ptr<PostgresConnection> Connect() {
        try {
            return std::make_unique<PostgresConnection>(uri_);
        } catch (...) {
            Rethrow();
        }
    }

    std::unique_ptr<PostgresConnection> Take() {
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
                    return Connect();
                } catch (...) {
                    lock.lock();
                    --opened_;
                    throw;
                }
            }
            available_.wait(lock);
        }
    }

    std::string uri_;
    int capacity_;
    int opened_ = 0;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PostgresConnection>> idle_;
};

PostgresTransaction::PostgresTransaction(PostgresDatabase& database, std::unique_ptr<PostgresConnection> connection)
    : database_(database), connection_(std::move(connection)) {
    try {
        work_ = std::make_unique<pqxx::work>(connection_->connection);
    } catch (const std::exception& e) {
        // Nothing has begun: another connection may do.
        connection_->broken = true;
        database_.Give(std::move(connection_));
        throw RetryableConflict(e.what());
    }
}

PostgresTransaction::~PostgresTransaction() {
    try {
        work_.reset();  // aborts unless committed
    } catch (...) {
        connection_->broken = true;
    }
    database_.Give(std::move(connection_));
}

}  // namespace

std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& uri, int connections) {
    return std::make_unique<PostgresDatabase>(uri, connections);
}

}  // namespace vexmoor::account
