#include "online/EmbeddedAccountService.h"

#include <fcntl.h>     // open and its flags
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // close

#include <memory>
#include <mutex>

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "services/account/AccountServer.h"

namespace vexmoor {

namespace {

constexpr const char* TAG = "ACCOUNT";
constexpr const char* LOOPBACK = "127.0.0.1";

// The database holds the players' password hashes and sessions: it is the player's alone. The
// database library creates its files with the default mode (and its journal files with the
// database's), so the file is made, or narrowed, to 0600 before the service opens it.
void KeepPrivate(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, S_IRUSR | S_IWUSR);
    if (fd < 0) return;  // the service reports what is wrong with it
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        (void)::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}

struct Embedded {
    std::once_flag started;
    std::unique_ptr<account::AccountServer> server;
    std::string url;
};

Embedded& TheService() {
    static Embedded embedded;
    return embedded;
}

}  // namespace

std::string EmbeddedAccountService::Url() {
    Embedded& embedded = TheService();
    std::call_once(embedded.started, [&embedded] {
        KeepPrivate(DatabaseFile());
        account::AccountSettings settings;
        settings.database = "sqlite:" + DatabaseFile().string();
        settings.listen = LOOPBACK;
        settings.port = 0;
        // The service's lines carry their own tag; the game's log is safe to write from its threads.
        settings.log = [](const std::string& line) { engine::Log::Info(line); };
        auto server = std::make_unique<account::AccountServer>(std::move(settings));
        std::string error;
        if (!server->Start(&error)) {
            engine::Log::Warning(
                TAG, "The game's own account service did not start (" + error + "): the game plays on signed out");
            return;
        }
        embedded.url = "http://" + std::string(LOOPBACK) + ":" + std::to_string(server->Port());
        embedded.server = std::move(server);
        engine::Log::Info(TAG, "The game's own account service runs at " + embedded.url);
    });
    return embedded.url;
}

bool EmbeddedAccountService::Running() {
    return TheService().server != nullptr;
}

std::filesystem::path EmbeddedAccountService::DatabaseFile() {
    return engine::DataFolders::Data() / DATABASE_FILE_NAME;
}

}  // namespace vexmoor
