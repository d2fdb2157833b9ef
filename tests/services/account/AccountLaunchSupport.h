// Starting the account service and a throwaway PostgreSQL cluster from a test or a benchmark:
// header-only and free of any test framework, so that both can use it. Failures come back as text.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace vexmoor::testsupport {

// Runs a program to its end, its output appended to `log`; its exit status (-1 if it could not run
// or did not exit).
inline int RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& log) {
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

// A PostgreSQL 15 cluster in `folder`, reached through its unix socket only (no TCP port). Its
// programs run as "nobody" when we are root, since PostgreSQL refuses to run as root.
class ScratchPostgres {
public:
    static constexpr const char* BIN = "/usr/lib/postgresql/15/bin/";
    static constexpr int PORT = 5432;  // names the socket file only

    explicit ScratchPostgres(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~ScratchPostgres() { Stop(); }
    ScratchPostgres(const ScratchPostgres&) = delete;
    ScratchPostgres& operator=(const ScratchPostgres&) = delete;

    // Empty when started, else why not. Not `durable`: fsync off, for tests, which crash the
    // service and never the database server; durable: PostgreSQL's defaults, for measurements.
    std::string Start(bool durable = false) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_);
        if (::geteuid() == 0 && ::chown(folder_.c_str(), 65534, 65534) != 0) return "cannot hand the folder to nobody";
        if (RunProgram(AsClusterUser({std::string(BIN) + "initdb", "-D", (folder_ / "data").string(), "-U", "postgres",
                                      "-A", "trust", "-E", "UTF8", "--no-sync"}),
                       folder_ / "initdb.log") != 0) {
            return "initdb failed (PostgreSQL 15 is installed by scripts/setup); see " +
                   (folder_ / "initdb.log").string();
        }
        const std::string options = "-p " + std::to_string(PORT) + " -k " + folder_.string() +
                                    " -c listen_addresses='' -c max_connections=200" + (durable ? "" : " -c fsync=off");
        if (RunProgram(AsClusterUser({std::string(BIN) + "pg_ctl", "-D", (folder_ / "data").string(), "-l",
                                      (folder_ / "server.log").string(), "-o", options, "-w", "start"}),
                       folder_ / "pg_ctl.log") != 0) {
            return "the PostgreSQL cluster did not start; see " + (folder_ / "server.log").string();
        }
        started_ = true;
        return "";
    }

    // A new, empty database as a connection URI; none if it cannot be made.
    std::optional<std::string> NewDatabase(const std::string& name) {
        if (!started_) return std::nullopt;
        if (RunProgram({std::string(BIN) + "psql", "-h", folder_.string(), "-p", std::to_string(PORT), "-U", "postgres",
                        "-d", "postgres", "-q", "-c", "CREATE DATABASE " + name},
                       folder_ / "psql.log") != 0) {
            return std::nullopt;
        }
        return "postgresql://postgres@/" + name + "?host=" + folder_.string() + "&port=" + std::to_string(PORT);
    }

    void Stop() {
        if (!started_) return;
        started_ = false;
        RunProgram(AsClusterUser({std::string(BIN) + "pg_ctl", "-D", (folder_ / "data").string(), "-m", "immediate",
                                  "-w", "stop"}),
                   folder_ / "pg_ctl.log");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& Folder() const { return folder_; }

private:
    static std::vector<std::string> AsClusterUser(std::vector<std::string> argv) {
        if (::geteuid() != 0) return argv;
        std::vector<std::string> wrapped = {"/usr/sbin/runuser", "-u", "nobody", "--"};
        wrapped.insert(wrapped.end(), argv.begin(), argv.end());
        return wrapped;
    }

    std::filesystem::path folder_;
    bool started_ = false;
};

// A running service executable: started, waited for until it prints "listening on HOST:PORT".
class LaunchedService {
public:
    LaunchedService() = default;
    ~LaunchedService() { Stop(); }
    LaunchedService(const LaunchedService&) = delete;
    LaunchedService& operator=(const LaunchedService&) = delete;

    // Empty when it serves, else why not. Its standard error is appended to `log`.
    std::string Launch(const std::string& executable, const std::vector<std::string>& arguments,
                       const std::filesystem::path& log) {
        int out[2];
        if (::pipe2(out, O_CLOEXEC) != 0) return "no pipe";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        std::vector<std::string> argv = {executable};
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
            return "cannot start " + executable;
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
        const auto colon = printed.rfind(':');
        if (printed.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            Kill();
            return "the service did not start: printed \"" + printed + "\"; see " + log.string();
        }
        port_ = std::atoi(printed.c_str() + colon + 1);
        return "";
    }

    [[nodiscard]] int Port() const { return port_; }
    [[nodiscard]] bool Running() const { return pid_ > 0; }

    // SIGKILL, then reaped.
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        pid_ = -1;
        port_ = 0;
    }

    // SIGTERM, then reaped; the exit status (-1 when it did not end within 10 s and was killed).
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                port_ = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        Kill();
        return -1;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace vexmoor::testsupport
