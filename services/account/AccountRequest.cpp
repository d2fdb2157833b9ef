#include "services/account/AccountRequest.h"

#include "services/account/Crypto.h"

#include <nlohmann/json.hpp>

namespace vexmoor::account {

namespace {

using nlohmann::json;

RequestError Invalid(std::string message) {
    return RequestError{400, "InvalidInput", std::move(message)};
}

// The body as a JSON object, or why not. Parsing throws nothing: a syntax error is a value here.
std::variant<json, RequestError> ParseObject(std::string_view body) {
    json parsed = json::parse(body.begin(), body.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return Invalid("The request is not valid JSON.");
    if (!parsed.is_object()) return Invalid("The request must be a JSON object.");
    return parsed;
}

// A required string field, or why not.
std::optional<RequestError> ReadString(const json& object, const char* name, std::string& out) {
    const auto found = object.find(name);
    if (found == object.end()) return Invalid(std::string("The field \"") + name + "\" is missing.");
    if (!found->is_string()) return Invalid(std::string("The field \"") + name + "\" must be a string.");
    out = found->get<std::string>();
    return std::nullopt;
}

// An optional boolean field (false when absent), or why not.
std::optional<RequestError> ReadBool(const json& object, const char* name, bool& out) {
    const auto found = object.find(name);
    if (found == object.end()) {
        out = false;
        return std::nullopt;
    }
    if (!found->is_boolean()) return Invalid(std::string("The field \"") + name + "\" must be true or false.");
    out = found->get<bool>();
    return std::nullopt;
}

// Code points of valid UTF-8 (the JSON reader has checked the encoding).
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (std::uint8_t(c) & 0xc0) != 0x80;
    return count;
}

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::optional<RequestError> CheckTitle(const std::string& title) {
    if (!ValidTitle(title)) return Invalid("The title identifier is not valid.");
    return std::nullopt;
}
std::optional<RequestError> CheckDevice(const std::string& device) {
    if (!ValidDevice(device)) return Invalid("The device identifier is not valid.");
    return std::nullopt;
}
std::optional<RequestError> CheckEmail(const std::string& email) {
    if (!ValidEmail(email)) return Invalid("The e-mail address is not valid.");
    return std::nullopt;
}
std::optional<RequestError> CheckPassword(const std::string& password) {
    const std::size_t length = CodePoints(password);
    if (length < MIN_PASSWORD || length > MAX_PASSWORD) {
        return Invalid("The password must be between 8 and 128 characters long.");
    }
    return std::nullopt;
}

#define VEX_TRY(expression)                             \
    do {                                                \
        if (auto failed = (expression)) return *failed; \
    } while (false)

}  // namespace

bool ValidTitle(std::string_view title) {
    if (title.empty() || title.size() > MAX_TITLE) return false;
    for (const char c : title) {
        if (!IsAsciiLetterOrDigit(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

bool ValidDevice(std::string_view device) {
    if (device.empty() || device.size() > MAX_DEVICE) return false;
    for (const char c : device) {
        if (c <= ' ' || c > '~') return false;  // visible ASCII only
    }
    return true;
}

bool ValidUsername(std::string_view username) {
    if (username.size() < MIN_USERNAME || username.size() > MAX_USERNAME) return false;
    for (const char c : username) {
        if (!IsAsciiLetterOrDigit(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

// A plain address: local part of letters, digits and the usual marks (dots not leading, trailing or
// doubled), "@", and a domain of at least two dot-separated labels of letters, digits and inner
// hyphens. Stricter than what mail servers take, and in ASCII, so that folding is exact.
bool ValidEmail(std::string_view email) {
    if (email.size() > MAX_EMAIL) return false;
    const std::size_t at = email.find('@');
    if (at == std::string_view::npos || at == 0 || at > 64 || email.find('@', at + 1) != std::string_view::npos) {
        return false;
    }
    const std::string_view local = email.substr(0, at), domain = email.substr(at + 1);
    static constexpr std::string_view LOCAL_MARKS = "!#$%&'*+/=?^_`{|}~-.";
    if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos) return false;
    for (const char c : local) {
        if (!IsAsciiLetterOrDigit(c) && LOCAL_MARKS.find(c) == std::string_view::npos) return false;
    }
    if (domain.empty() || domain.size() > 253) return false;
    std::size_t labels = 0, start = 0;
    while (start <= domain.size()) {
        std::size_t end = domain.find('.', start);
        if (end == std::string_view::npos) end = domain.size();
        const std::string_view label = domain.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
        for (const char c : label) {
            if (!IsAsciiLetterOrDigit(c) && c != '-') return false;
        }
        ++labels;
        start = end + 1;
    }
    return labels >= 2;
}

bool ValidDataKey(std::string_view key) {
    if (key.empty() || key.size() > MAX_DATA_KEY) return false;
    for (const char c : key) {
        if (!IsAsciiLetterOrDigit(c) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

std::string Fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return folded;
}

Decoded<DeviceLogin> DecodeDeviceLogin(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    const json& object = std::get<json>(parsed);
    DeviceLogin request;
    VEX_TRY(ReadString(object, "title", request.title));
    VEX_TRY(ReadString(object, "device", request.device));
    VEX_TRY(ReadBool(object, "create", request.create));
    VEX_TRY(CheckTitle(request.title));
    VEX_TRY(CheckDevice(request.device));
    return request;
}

Decoded<EmailLogin> DecodeEmailLogin(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    const json& object = std::get<json>(parsed);
    EmailLogin request;
    VEX_TRY(ReadString(object, "title", request.title));
    VEX_TRY(ReadString(object, "email", request.email));
    VEX_TRY(ReadString(object, "password", request.password));
    VEX_TRY(CheckTitle(request.title));
    VEX_TRY(CheckEmail(request.email));
    VEX_TRY(CheckPassword(request.password));
    return request;
}

Decoded<Credentials> DecodeCredentials(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    const json& object = std::get<json>(parsed);
    Credentials request;
    VEX_TRY(ReadString(object, "email", request.email));
    VEX_TRY(ReadString(object, "password", request.password));
    VEX_TRY(ReadString(object, "username", request.username));
    VEX_TRY(CheckEmail(request.email));
    VEX_TRY(CheckPassword(request.password));
    if (!ValidUsername(request.username)) {
        return Invalid("The user name must be 3 to 24 characters long and use only letters, digits, '_', '-' and '.'.");
    }
    return request;
}

Decoded<DeviceLink> DecodeDeviceLink(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    const json& object = std::get<json>(parsed);
    DeviceLink request;
    VEX_TRY(ReadString(object, "device", request.device));
    VEX_TRY(ReadBool(object, "force", request.force));
    VEX_TRY(CheckDevice(request.device));
    return request;
}

Decoded<DataPut> DecodeDataPut(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    const json& object = std::get<json>(parsed);
    DataPut request;
    VEX_TRY(ReadString(object, "title", request.title));
    VEX_TRY(ReadString(object, "account", request.account));
    VEX_TRY(CheckTitle(request.title));
    if (request.account.empty() || request.account.size() > MAX_ACCOUNT_ID) {
        return Invalid("The account identifier is not valid.");
    }
    const auto data = object.find("data");
    if (data == object.end() || !data->is_object()) return Invalid("The field \"data\" must be an object.");
    if (data->size() > MAX_DATA_CHANGES) return Invalid("Too many keys in one change.");
    for (const auto& [key, value] : data->items()) {
        if (!ValidDataKey(key)) return Invalid("A data key is not valid.");
        if (value.is_null()) {
            request.changes.emplace_back(key, std::nullopt);
        } else if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() > MAX_DATA_VALUE) return Invalid("A data value is too long.");
            // Text columns of PostgreSQL cannot hold NUL; refused alike on every database.
            if (text.find('\0') != std::string::npos) return Invalid("A data value may not contain NUL.");
            request.changes.emplace_back(key, value.get<std::string>());
        } else {
            return Invalid("A data value must be a string or null.");
        }
    }
    return request;
}

std::optional<RequestError> DecodeEmptyObject(std::string_view body) {
    if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    auto parsed = ParseObject(body);
    if (auto* error = std::get_if<RequestError>(&parsed)) return *error;
    return std::nullopt;
}

std::optional<std::string> DecodeBearer(std::string_view authorization) {
    static constexpr std::string_view SCHEME = "Bearer ";
    if (authorization.size() <= SCHEME.size() || authorization.substr(0, SCHEME.size()) != SCHEME) return std::nullopt;
    const std::string_view text = authorization.substr(SCHEME.size());
    if (text.size() != (TOKEN_BYTES * 4 + 2) / 3) return std::nullopt;
    auto bytes = Base64UrlDecode(text);
    if (!bytes || bytes->size() != TOKEN_BYTES) return std::nullopt;
    return bytes;
}

std::optional<std::string> DecodeOperator(std::string_view authorization) {
    static constexpr std::string_view SCHEME = "Operator ";
    if (authorization.size() <= SCHEME.size() || authorization.substr(0, SCHEME.size()) != SCHEME) return std::nullopt;
    const std::string_view key = authorization.substr(SCHEME.size());
    if (key.size() > 256) return std::nullopt;
    return std::string(key);
}

}  // namespace vexmoor::account
