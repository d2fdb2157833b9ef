#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// What each route accepts, decoded and checked before anything is looked up: pure functions of the
// request's text (no socket, no database), so that the fuzz target can call them too.
namespace vexmoor::account {

// A refused request: its HTTP status, the error code of the answer and the message the player sees.
struct RequestError {
    int status = 400;
    std::string code = "InvalidInput";
    std::string message;
};

template <class T>
using Decoded = std::variant<T, RequestError>;

struct DeviceLogin {
    std::string title, device;
    bool create = false;
};
struct EmailLogin {
    std::string title, email, password;
};
struct Credentials {
    std::string email, password, username;
};
struct DeviceLink {
    std::string device;
    bool force = false;
};
struct DataPut {
    std::string title, account;
    // In the order given; none removes the key.
    std::vector<std::pair<std::string, std::optional<std::string>>> changes;
};

// Limits of the fields (bytes).
inline constexpr std::size_t MAX_EMAIL = 254;
inline constexpr std::size_t MIN_PASSWORD = 8, MAX_PASSWORD = 128;
inline constexpr std::size_t MIN_USERNAME = 3, MAX_USERNAME = 24;
inline constexpr std::size_t MAX_TITLE = 64, MAX_DEVICE = 256, MAX_ACCOUNT_ID = 64;
inline constexpr std::size_t MAX_DATA_KEY = 64, MAX_DATA_VALUE = 8192, MAX_DATA_CHANGES = 64;
inline constexpr std::size_t TOKEN_BYTES = 32;

// The bodies of the routes: a JSON object with the fields each needs, of the right types; fields
// it does not know are ignored.
[[nodiscard]] Decoded<DeviceLogin> DecodeDeviceLogin(std::string_view body);
[[nodiscard]] Decoded<EmailLogin> DecodeEmailLogin(std::string_view body);
[[nodiscard]] Decoded<Credentials> DecodeCredentials(std::string_view body);
[[nodiscard]] Decoded<DeviceLink> DecodeDeviceLink(std::string_view body);
[[nodiscard]] Decoded<DataPut> DecodeDataPut(std::string_view body);
// The body of a route that takes nothing: empty, or any JSON object.
[[nodiscard]] std::optional<RequestError> DecodeEmptyObject(std::string_view body);

// The 32 bytes of "Bearer <base64url token>"; none for anything else.
[[nodiscard]] std::optional<std::string> DecodeBearer(std::string_view authorization);
// The key of "Operator <key>"; none for anything else.
[[nodiscard]] std::optional<std::string> DecodeOperator(std::string_view authorization);

// Field checks, also used by the service itself.
[[nodiscard]] bool ValidEmail(std::string_view email);
[[nodiscard]] bool ValidUsername(std::string_view username);
[[nodiscard]] bool ValidTitle(std::string_view title);
[[nodiscard]] bool ValidDevice(std::string_view device);
[[nodiscard]] bool ValidDataKey(std::string_view key);

// ASCII lower case: how e-mail addresses and user names are compared (they are ASCII by then).
[[nodiscard]] std::string Fold(std::string_view text);

}  // namespace vexmoor::account
