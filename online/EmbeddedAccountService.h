#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vexmoor {

// The account service the game runs itself when nothing points it at another one
// (ServiceEndpoints::AccountUrl unset): the service's own server on 127.0.0.1, on a free port,
// with its SQLite database "accounts.sqlite3" (and the service's keys beside it) in the data
// folder. Started once per process, on first use; it serves on threads of its own until the
// process ends. A service that cannot start is logged once under "ACCOUNT", and the game plays
// on signed out.
class EmbeddedAccountService {
public:
    EmbeddedAccountService() = delete;

    static constexpr std::string_view DATABASE_FILE_NAME = "accounts.sqlite3";

    // The running service's base URL ("http://127.0.0.1:<port>"), starting it on the first call;
    // empty when it could not start.
    [[nodiscard]] static std::string Url();
    // Whether this process has started it.
    [[nodiscard]] static bool Running();

    // The database file in the current data folder.
    [[nodiscard]] static std::filesystem::path DatabaseFile();
};

}  // namespace vexmoor
