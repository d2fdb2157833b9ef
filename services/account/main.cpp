// vexmoor-account: the account service on its own. Prints "listening on HOST:PORT" once it serves
// and stops cleanly on SIGTERM or SIGINT.
#include "services/account/AccountCommandLine.h"
#include "services/account/AccountServer.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    using namespace vexmoor::account;
    const AccountCommandLine commandLine = ParseAccountCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (commandLine.help) {
        std::cout << AccountUsage();
        return 0;
    }
    if (!commandLine.error.empty()) {
        std::cerr << "vexmoor-account: " << commandLine.error << "\n" << AccountUsage();
        return 2;
    }

    // The signals are taken by sigwait below, on this thread, rather than by a handler: the server's
    // threads (started after this, so they inherit the mask) never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    AccountServer server(commandLine.settings);
    // A failed start is logged by the server ("ACCOUNT: cannot start: ...").
    if (!server.Start(nullptr)) return 1;
    std::cout << "listening on " << commandLine.settings.listen << ":" << server.Port() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    std::cerr << "ACCOUNT: " << (received == SIGTERM ? "SIGTERM" : "SIGINT") << ": shutting down\n";
    server.Stop();
    return 0;
}
