// vexmoor-rooms as an operator runs it: flags, the "listening on" line, clients served, and a
// graceful stop on SIGTERM or SIGINT.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "services/rooms/RoomTestSupport.h"

extern char** environ;

namespace rooms_test {
namespace {

// The executable with `arguments`; what it prints on standard output and error is collected.
class RoomsProcess {
public:
    explicit RoomsProcess(std::vector<std::string> arguments) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        arguments.insert(arguments.begin(), VEXMOOR_ROOMS_EXE);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            ADD_FAILURE() << "cannot start " << VEXMOOR_ROOMS_EXE;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~RoomsProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(out_);
        ::close(err_);
    }

    // Reads what is printed until `done(stdout)` or a few seconds pass.
    bool ReadUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done(out) && std::chrono::steady_clock::now() < deadline) {
            pollfd ready[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
            if (::poll(ready, 2, 20) <= 0) continue;
            char buffer[512];
            for (int i = 0; i < 2; ++i) {
                if (!(ready[i].revents & (POLLIN | POLLHUP))) continue;
                const ssize_t n = ::read(ready[i].fd, buffer, sizeof buffer);
                if (n > 0) (i == 0 ? out : err).append(buffer, static_cast<std::size_t>(n));
            }
        }
        return done(out);
    }
    // The exit status once it has ended (within a few seconds), or -1.
    int Wait() {
        for (int i = 0; i < 500 && pid_ > 0; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                // It has ended: both pipes read to their end.
                for (auto [fd, text] : {std::pair{out_, &out}, std::pair{err_, &err}}) {
                    char buffer[512];
                    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text->append(buffer, std::size_t(n));
                }
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }

    std::string out, err;

private:
    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
};

int PortOf(const std::string& printed) {
    const auto colon = printed.rfind(':');
    return colon == std::string::npos ? 0 : std::atoi(printed.c_str() + colon + 1);
}

TEST(RoomServerExecutableTest, ServesClientsUntilAStopSignalAndSaysGoodbyeToThem) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        RoomsProcess process({"--port", "0", "--title", "vexmoor", "--region", "test"});
        ASSERT_TRUE(process.ReadUntil([](const std::string& out) { return out.find('\n') != std::string::npos; }));
        ASSERT_EQ(process.out.rfind("listening on 127.0.0.1:", 0), 0u) << process.out;
        const int port = PortOf(process.out);
        ASSERT_GT(port, 0);

        RecordingClient client;
        ASSERT_TRUE(client.client->Connect("127.0.0.1", port, "vexmoor"));
        auto pump = [&](const std::function<bool()>& done) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done() && std::chrono::steady_clock::now() < deadline) {
                client.client->Service();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        ASSERT_TRUE(pump([&] { return client.client->IsConnected(); }));
        EXPECT_EQ(client.client->Region(), "test");
        client.client->CreateRoom({.name = "Room1"});
        ASSERT_TRUE(pump([&] { return client.client->InRoom(); }));

        process.Signal(signal);
        ASSERT_TRUE(pump([&] { return client.CountStarting("disconnected") > 0; }));
        EXPECT_EQ(client.lines.back(), "disconnected the server is shutting down");
        EXPECT_EQ(process.Wait(), 0);
        EXPECT_NE(process.err.find("ROOMS: actor "), std::string::npos) << process.err;
        EXPECT_NE(process.err.find("ROOMS: stopped"), std::string::npos) << process.err;
    }
}

TEST(RoomServerExecutableTest, HelpAndBadFlags) {
    RoomsProcess help({"--help"});
    EXPECT_EQ(help.Wait(), 0);
    EXPECT_NE(help.out.find("--max-peers"), std::string::npos);

    RoomsProcess bad({"--port", "x"});
    EXPECT_EQ(bad.Wait(), 2);
    EXPECT_NE(bad.err.find("ROOMS: --port: 'x' is not a port"), std::string::npos) << bad.err;

    RoomsProcess unusable({"--listen", "203.0.113.7"});  // an address this machine does not have
    EXPECT_EQ(unusable.Wait(), 1);
    EXPECT_NE(unusable.err.find("ROOMS: cannot listen on 203.0.113.7"), std::string::npos) << unusable.err;
}

}  // namespace
}  // namespace rooms_test
