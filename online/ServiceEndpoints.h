#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vexmoor {

// Where the game reaches its online services, as the command line (or a setting) chose. Unset, the
// game runs the service itself on 127.0.0.1. One per process.
class ServiceEndpoints {
public:
    // The account service's base URL ("http://host:port" or "https://host:port").
    [[nodiscard]] static const std::optional<std::string>& AccountUrl();
    static void SetAccountUrl(std::optional<std::string> url);
    // The room server as "HOST:PORT".
    [[nodiscard]] static const std::optional<std::string>& RoomServer();
    static void SetRoomServer(std::optional<std::string> hostAndPort);

    // What is wrong with a value for each, for a message after the option's name; none when it is fine.
    [[nodiscard]] static std::optional<std::string> CheckAccountUrl(std::string_view url);
    [[nodiscard]] static std::optional<std::string> CheckRoomServer(std::string_view hostAndPort);
};

}  // namespace vexmoor
