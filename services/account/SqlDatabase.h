#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The little the account store needs of a SQL database, so that its statements are written once for
// SQLite and PostgreSQL. Statements number their parameters $1, $2, ... in both.
namespace vexmoor::account {

// Any failure of the database (connection, statement, commit). The request gets a 500.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A transaction that lost a race and may succeed when run again from the start: a unique key taken
// meanwhile, a serialisation failure, or a connection lost before the commit.
struct RetryableConflict : DatabaseError {
    using DatabaseError::DatabaseError;
};

using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;  // columns as text, none for NULL

class SqlTransaction {
public:
    virtual ~SqlTransaction() = default;  // rolls back unless committed
    virtual std::vector<SqlRow> Run(std::string_view sql, const std::vector<SqlValue>& parameters) = 0;
    virtual void Commit() = 0;
};

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;
    // Write transactions take the write lock at once (SQLite), so that two of them never both read
    // and then both write.
    virtual std::unique_ptr<SqlTransaction> Begin(bool write) = 0;
    // "sqlite" or "postgresql": the migrations' dialect.
    [[nodiscard]] virtual std::string_view Dialect() const = 0;
    // Upkeep off the request path, called about once a second (SQLite: a WAL checkpoint).
    virtual void Maintain() {}
};

// "sqlite:<path>": WAL, a busy timeout, one connection per concurrent transaction (up to
// `connections`). Throws DatabaseError.
[[nodiscard]] std::unique_ptr<SqlDatabase> OpenSqlite(const std::string& path, int connections);
// A "postgresql://" URI: a pool of `connections`. Throws DatabaseError.
[[nodiscard]] std::unique_ptr<SqlDatabase> OpenPostgres(const std::string& uri, int connections);

}  // namespace vexmoor::account
