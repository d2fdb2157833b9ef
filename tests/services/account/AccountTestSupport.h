// The account service as its tests meet it: the real executable started on an ephemeral loopback
// port, a throwaway PostgreSQL cluster shared by the test process, and a small HTTP client that can
// send what a well-behaved one would not (any source address on 127/8, broken requests).
#pragma once

#include "services/account/AccountLaunchSupport.h"

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vexmoor::testsupport {

enum class AccountDatabase { Sqlite, Postgres };
inline void PrintTo(AccountDatabase database, std::ostream* out) {
    *out << (database == AccountDatabase::Sqlite ? "SQLite" : "PostgreSQL");
}

// One HTTP exchange's answer. `json` is null when the body is not JSON.
struct HttpAnswer {
    int status = 0;                              // 0: no answer (connection refused or closed)
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    nlohmann::json json;

    [[nodiscard]] std::string Code() const;         // error.code, or "" on success
    [[nodiscard]] std::int64_t RetryAfter() const;  // the Retry-After header, 0 when absent
};

struct HttpRequest {
    std::string method = "POST";
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string from = "127.0.0.1";  // the source address (any of 127/8 reaches the loopback)
    bool contentLength = true;       // false: no Content-Length header at all
};

// Sends one request on a connection of its own ("Connection: close") and reads the whole answer.
[[nodiscard]] HttpAnswer SendHttp(int port, const HttpRequest& request);
// Sends raw bytes as they are and reads whatever comes back.
[[nodiscard]] HttpAnswer SendRaw(int port, const std::string& bytes);

// A throwaway PostgreSQL 15 cluster in a scratch folder, reached through its unix socket only;
// started on first use, stopped when the test process ends. Run as "nobody" when the tests run as
// root (PostgreSQL refuses to run as root).
class PostgresCluster {
public:
    static PostgresCluster& Shared();
    // A new, empty database of the cluster, as a connection URI for the service.
    [[nodiscard]] std::string NewDatabase();
    void Stop();

private:
    PostgresCluster();
    ~PostgresCluster();
    std::unique_ptr<ScratchPostgres> cluster_;
    bool started_ = false;
    int databases_ = 0;
};

// The service executable, running until Kill or Stop (or the object's end).
class AccountProcess {
public:
    // Starts VEXMOOR_ACCOUNT_EXE with `arguments`, its standard error appended to `log`, and waits
    // for its "listening on" line. Fails the test (and Port() stays 0) if it does not come.
    AccountProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log);
    AccountProcess(const AccountProcess&) = delete;
    AccountProcess& operator=(const AccountProcess&) = delete;

    [[nodiscard]] int Port() const { return service_.Port(); }
    // SIGKILL, then reaped: nothing of the service runs afterwards.
    void Kill() { service_.Kill(); }
    // SIGTERM, then reaped; the exit status (-1 when it did not end within 10 s and was killed).
    int Stop() { return service_.Stop(); }

private:
    LaunchedService service_;
};

// The database a test's service uses, fresh for each test.
struct AccountDatabaseFixture {
    AccountDatabase kind;
    std::string setting;  // what --db gets
};
[[nodiscard]] AccountDatabaseFixture NewAccountDatabase(AccountDatabase kind, const std::filesystem::path& folder);

// The single value of a query run directly on the service's database (a count, say), as text.
[[nodiscard]] std::string QueryDatabase(const std::string& setting, const std::string& sql);

}  // namespace vexmoor::testsupport
