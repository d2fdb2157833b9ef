#include "online/ServiceEndpoints.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace vexmoor {

namespace {

std::optional<std::string>& AccountUrlSetting() {
    static std::optional<std::string> url;
    return url;
}

std::optional<std::string>& RoomServerSetting() {
    static std::optional<std::string> server;
    return server;
}

// A host name or address as a URL or HOST:PORT may carry it: letters, digits, dots and dashes, or a
// bracketed IPv6 address.
bool IsHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') return false;
        for (const char c : host.substr(1, host.size() - 2))
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return false;
        return true;
    }
    for (const char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
    return true;
}

bool IsPort(std::string_view text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    return error == std::errc{} && end == text.data() + text.size() && port >= 1 && port <= 65535;
}

// Splits "host:port" at the last colon outside brackets; false when there is no port.
bool SplitHostPort(std::string_view text, std::string_view& host, std::string_view& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || (text.front() == '[' && colon < text.find(']'))) return false;
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    return true;
}

}  // namespace

const std::optional<std::string>& ServiceEndpoints::AccountUrl() {
    return AccountUrlSetting();
}

void ServiceEndpoints::SetAccountUrl(std::optional<std::string> url) {
    AccountUrlSetting() = std::move(url);
}

const std::optional<std::string>& ServiceEndpoints::RoomServer() {
    return RoomServerSetting();
}

void ServiceEndpoints::SetRoomServer(std::optional<std::string> hostAndPort) {
    RoomServerSetting() = std::move(hostAndPort);
}

std::optional<std::string> ServiceEndpoints::CheckAccountUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://"))
        rest = url.substr(7);
    else if (url.starts_with("https://"))
        rest = url.substr(8);
    else
        return "needs an http:// or https:// URL, got '" + std::string(url) + "'";
    if (rest.ends_with('/')) rest.remove_suffix(1);
    std::string_view host = rest;
    std::string_view port;
    if (SplitHostPort(rest, host, port) && !IsPort(port)) return "has no port 1 to 65535 in '" + std::string(url) + "'";
    if (!IsHost(host)) return "has no host name in '" + std::string(url) + "' (a path or query is not taken)";
    return std::nullopt;
}

std::optional<std::string> ServiceEndpoints::CheckRoomServer(std::string_view hostAndPort) {
    std::string_view host;
    std::string_view port;
    if (hostAndPort.empty() || !SplitHostPort(hostAndPort, host, port) || !IsHost(host) || !IsPort(port))
        return "needs HOST:PORT with a port 1 to 65535, got '" + std::string(hostAndPort) + "'";
    return std::nullopt;
}

}  // namespace vexmoor
