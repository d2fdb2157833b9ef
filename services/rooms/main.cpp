// vexmoor-rooms: the room service on its own. Serves until SIGTERM or SIGINT.

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "services/rooms/RoomServer.h"
#include "services/rooms/ServerFlags.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    auto flags = vexmoor::rooms::ParseServerFlags(arguments, &error);
    if (!flags) {
        std::fprintf(stderr, "ROOMS: %s\n", error.c_str());
        return 2;
    }
    if (flags->help) {
        std::fputs(vexmoor::rooms::ServerFlagsHelp().c_str(), stdout);
        return 0;
    }
    // The signals are waited for here; the server's thread, started after this, inherits the mask
    // and never sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    vexmoor::rooms::RoomServer server(flags->settings);
    if (!server.Start(&error)) {
        std::fprintf(stderr, "ROOMS: %s\n", error.c_str());
        return 1;
    }
    std::printf("listening on %s:%d\n", flags->settings.listen.c_str(), server.Port());
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    std::fprintf(stderr, "ROOMS: stopping (%s)\n", signal == SIGTERM ? "SIGTERM" : "SIGINT");
    server.Stop();
    std::fprintf(stderr, "ROOMS: stopped\n");
    return 0;
}
