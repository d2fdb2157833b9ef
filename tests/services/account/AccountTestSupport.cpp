#include "services/account/AccountTestSupport.h"

#include <gtest/gtest.h>

#include "services/account/SqlDatabase.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace vexmoor::testsupport {

namespace {

constexpr const char* POSTGRES_BIN = "/usr/lib/postgresql/15/bin/";
constexpr int POSTGRES_PORT = 5432;  // names the socket file only: the cluster listens on no TCP port

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Runs a program to its end, its output appended to `log`; its exit status (-1 if it could not run).
int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The cluster's programs run as "nobody" when we are root.
std::vector<std::string> AsClusterUser(std::vector<std::string> argv) {
    if (::geteuid() != 0) return argv;
    std::vector<std::string> wrapped = {"/usr/sbin/runuser", "-u", "nobody", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

HttpAnswer ParseAnswer(const std::string& raw) {
    HttpAnswer answer;
    const auto headerEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.", 0) != 0 || headerEnd == std::string::npos) return answer;
    answer.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
    std::size_t line = raw.find("\r\n") + 2;
    while (line < headerEnd) {
        const std::size_t end = raw.find("\r\n", line);
        const std::string header = raw.substr(line, end - line);
        if (const auto colon = header.find(':'); colon != std::string::npos) {
            std::string value = header.substr(colon + 1);
            value.erase(0, value.find_first_not_of(' '));
            answer.headers[Lower(header.substr(0, colon))] = value;
        }
        line = end + 2;
    }
    answer.body = raw.substr(headerEnd + 4);
    if (const auto length = answer.headers.find("content-length"); length != answer.headers.end()) {
        answer.body.resize(std::min(answer.body.size(), std::size_t(std::stoull(length->second))));
    }
    answer.json = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.json.is_discarded()) answer.json = nullptr;
    return answer;
}

HttpAnswer Exchange(int port, const std::string& from, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return {};
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &source.sin_addr);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(std::uint16_t(port));
    inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(fd);
        return {};
    }
    // A server that answers early (413) and stops reading makes the rest of the send fail; the
    // answer is still there to read.
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += std::size_t(n);
    }
    std::string raw;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return ParseAnswer(raw);
}

class StopClusterAtExit : public ::testing::Environment {
public:
    void TearDown() override { PostgresCluster::Shared().Stop(); }
};
[[maybe_unused]] ::testing::Environment* const stopClusterAtExit =
    ::testing::AddGlobalTestEnvironment(new StopClusterAtExit);

}  // namespace

std::string HttpAnswer::Code() const {
    if (json.is_object() && json.contains("error") && json["error"].is_object()) {
        return json["error"].value("code", "");
    }
    return "";
}

std::int64_t HttpAnswer::RetryAfter() const {
    const auto found = headers.find("retry-after");
    return found == headers.end() ? 0 : std::stoll(found->second);
}

HttpAnswer SendHttp(int port, const HttpRequest& request) {
    std::string bytes = request.method + " " + request.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : request.headers) bytes += name + ": " + value + "\r\n";
    if (request.contentLength) {
        bytes += "Content-Type: application/json\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n";
    }
    bytes += "\r\n" + request.body;
    return Exchange(port, request.from, bytes);
}

HttpAnswer SendRaw(int port, const std::string& bytes) {
    return Exchange(port, "127.0.0.1", bytes);
}

PostgresCluster& PostgresCluster::Shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster()
    : folder_(std::filesystem::temp_directory_path() / ("vexmoor-account-pg-" + std::to_string(::getpid()))) {}

std::string PostgresCluster::NewDatabase() {
    if (!started_) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (::geteuid() == 0 && ::chown(folder_.c_str(), 65534, 65534) != 0) {
            ADD_FAILURE() << "cannot hand " << folder_ << " to nobody";
        }
        const auto log = folder_ / "setup.log";
        const int initialised =
            RunProgram(AsClusterUser({std::string(POSTGRES_BIN) + "initdb", "-D", (folder_ / "data").string(), "-U",
                                      "postgres", "-A", "trust", "-E", "UTF8", "--no-sync"}),
                       folder_ / "initdb.log");
        EXPECT_EQ(initialised, 0) << "initdb failed (PostgreSQL 15 is installed by scripts/setup); see "
                                  << folder_ / "initdb.log";
        // fsync off: the tests crash the service, never the database server.
        const std::string options = "-p " + std::to_string(POSTGRES_PORT) + " -k " + folder_.string() +
                                    " -c listen_addresses='' -c fsync=off -c max_connections=200";
        const int startedStatus =
            RunProgram(AsClusterUser({std::string(POSTGRES_BIN) + "pg_ctl", "-D", (folder_ / "data").string(), "-l",
                                      (folder_ / "server.log").string(), "-o", options, "-w", "start"}),
                       folder_ / "pg_ctl.log");
        EXPECT_EQ(startedStatus, 0) << "the PostgreSQL cluster did not start; see " << folder_ / "server.log";
        started_ = initialised == 0 && startedStatus == 0;
        (void)log;
    }
    const std::string name = "account_" + std::to_string(++databases_);
    const int created =
        RunProgram({std::string(POSTGRES_BIN) + "psql", "-h", folder_.string(), "-p", std::to_string(POSTGRES_PORT),
                    "-U", "postgres", "-d", "postgres", "-q", "-c", "CREATE DATABASE " + name},
                   folder_ / "psql.log");
    EXPECT_EQ(created, 0) << "cannot create a database; see " << folder_ / "psql.log";
    return "postgresql://postgres@/" + name + "?host=" + folder_.string() + "&port=" + std::to_string(POSTGRES_PORT);
}

void PostgresCluster::Stop() {
    if (!started_) return;
    started_ = false;
    RunProgram(AsClusterUser({std::string(POSTGRES_BIN) + "pg_ctl", "-D", (folder_ / "data").string(), "-m",
                              "immediate", "-w", "stop"}),
               folder_ / "pg_ctl.log");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

AccountProcess::AccountProcess(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    std::vector<std::string> argv = {VEXMOOR_ACCOUNT_EXE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const int spawned = posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        pid_ = -1;
        ADD_FAILURE() << "cannot start " << VEXMOOR_ACCOUNT_EXE;
        return;
    }
    std::string printed;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char buffer[256];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        printed.append(buffer, std::size_t(n));
    }
    ::close(out[0]);
    static constexpr std::string_view PREFIX = "listening on ";
    const auto colon = printed.rfind(':');
    if (printed.rfind(PREFIX, 0) != 0 || colon == std::string::npos) {
        ADD_FAILURE() << "the service did not start: printed \"" << printed << "\"; see " << log;
        Kill();
        return;
    }
    port_ = std::atoi(printed.c_str() + colon + 1);
}

AccountProcess::~AccountProcess() {
    if (pid_ > 0) Stop();
}

void AccountProcess::Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    port_ = 0;
}

int AccountProcess::Stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            port_ = 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Kill();
    return -1;
}

AccountDatabaseFixture NewAccountDatabase(AccountDatabase kind, const std::filesystem::path& folder) {
    if (kind == AccountDatabase::Sqlite) return {kind, "sqlite:" + (folder / "accounts.db").string()};
    return {kind, PostgresCluster::Shared().NewDatabase()};
}

std::string QueryDatabase(const std::string& setting, const std::string& sql) {
    auto database = setting.rfind("sqlite:", 0) == 0 ? account::OpenSqlite(setting.substr(7), 1)
                                                     : account::OpenPostgres(setting, 1);
    auto transaction = database->Begin(false);
    const auto rows = transaction->Run(sql, {});
    transaction->Commit();
    if (rows.empty() || rows[0].empty() || !rows[0][0]) return "";
    return *rows[0][0];
}

}  // namespace vexmoor::testsupport
