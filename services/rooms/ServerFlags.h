#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/rooms/RoomServer.h"

namespace vexmoor::rooms {

// What `vexmoor-rooms --help` prints.
[[nodiscard]] std::string ServerFlagsHelp();

struct ServerFlags {
    RoomServerSettings settings;
    bool help = false;
};

// The server's settings from its command line (without the program name): every flag takes its
// value as the next argument or after '='. `--config FILE` reads flags from a file, a
// `name = value` a line with the flags' names without "--" ('#' starts a comment line); flags
// apply in order, so later ones override a file's. None, with the reason in `error`, for an unknown
// flag, a missing value, a value out of range or an unreadable file (with its line).
[[nodiscard]] std::optional<ServerFlags> ParseServerFlags(const std::vector<std::string_view>& arguments,
                                                          std::string* error);

}  // namespace vexmoor::rooms
