// An X display of the process's own for tests and benchmarks that open a window: a virtual
// frame buffer server (Xvfb) started on first use on a display number it picks itself, with
// DISPLAY pointing at it, and stopped when the process ends. Drawing on it goes through Mesa's
// software rasteriser, so pictures come out the same on every machine.
//
// Header only: the test suite and the benchmarks both use it, and neither builds the other's
// sources.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define VEXMOOR_TESTS_LSAN 1
#else
#define VEXMOOR_TESTS_LSAN 0
#endif

namespace vexmoor::testsupport {

// While it lives, the leak checker ignores new allocations. The window tests hold one: the X11,
// D-Bus and GL driver libraries they load keep process-long allocations (some from modules that
// are unloaded again, which no suppression can name). Memory errors are still caught.
class WindowSystemLeakScope {
public:
    WindowSystemLeakScope() {
#if VEXMOOR_TESTS_LSAN
        __lsan_disable();
#endif
    }
    ~WindowSystemLeakScope() {
#if VEXMOOR_TESTS_LSAN
        __lsan_enable();
#endif
    }
    WindowSystemLeakScope(const WindowSystemLeakScope&) = delete;
    WindowSystemLeakScope& operator=(const WindowSystemLeakScope&) = delete;
};

class XvfbDisplay {
public:
    // Screen of the server; windows must fit inside it.
    static constexpr const char* SCREEN = "1920x1080x24";
    // How long the server may take to come up.
    static constexpr int START_TIMEOUT_MS = 15000;

    // The display, started on the first call; nullptr when no server could be started (see
    // FailureReason). Later calls give the same answer.
    static const XvfbDisplay* Shared() {
        State& state = TheState();
        if (!state.tried) {
            state.tried = true;
            state.display = Start(state.reason);
        }
        return state.display.get();
    }

    // Whether this process has started its display (without starting it).
    static bool Started() { return TheState().display != nullptr; }

    // Why Shared() gave nullptr; empty when it did not.
    static const std::string& FailureReason() {
        Shared();
        return TheState().reason;
    }

    // ":<number>", as DISPLAY now reads.
    [[nodiscard]] const std::string& Name() const { return name_; }

    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;
    ~XvfbDisplay() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    struct State {
        bool tried = false;
        std::unique_ptr<XvfbDisplay> display;
        std::string reason;
    };

    XvfbDisplay(pid_t pid, std::string name) : pid_(pid), name_(std::move(name)) {}

    static State& TheState() {
        static State state;
        return state;
    }

    static std::unique_ptr<XvfbDisplay> Start(std::string& reason) {
        int channel[2];
        if (::pipe(channel) != 0) {
            reason = "no pipe for Xvfb to report its display on";
            return nullptr;
        }
        const pid_t pid = ::fork();
        if (pid < 0) {
            reason = "cannot start a process for Xvfb";
            ::close(channel[0]);
            ::close(channel[1]);
            return nullptr;
        }
        if (pid == 0) {
            // The server goes with the test process, even when that one crashes.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::close(channel[0]);
            const int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, STDOUT_FILENO);
                ::dup2(quiet, STDERR_FILENO);
            }
            const std::string fd = std::to_string(channel[1]);
            // -displayfd: the server takes the first free display number and writes it here.
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", SCREEN, "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(channel[1]);
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && ::poll(&wait, 1, START_TIMEOUT_MS) > 0) {
            char buffer[16];
            const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
            if (got <= 0) break;
            number.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(channel[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
            reason = "Xvfb could not be started (is it installed and on PATH?)";
            return nullptr;
        }
        const std::string name = ":" + number;
        ::setenv("DISPLAY", name.c_str(), 1);
        return std::unique_ptr<XvfbDisplay>(new XvfbDisplay(pid, name));
    }

    pid_t pid_;
    std::string name_;
};

}  // namespace vexmoor::testsupport
