#include "services/rooms/ServerFlags.h"

#include <charconv>
#include <cmath>

#include "services/rooms/Wire.h"

namespace vexmoor::rooms {
namespace {

bool ParseInt(std::string_view text, int least, int most, int* out) {
    int value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || value < least || value > most) return false;
    *out = value;
    return true;
}

bool ParsePositive(std::string_view text, double* out, bool zeroAllowed = false) {
    double value = 0;
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    if (value < 0 || (value == 0 && !zeroAllowed)) return false;
    *out = value;
    return true;
}

}  // namespace

std::string ServerFlagsHelp() {
    return "usage: vexmoor-rooms [flags]\n"
           "  --listen ADDRESS            address to bind (default 127.0.0.1)\n"
           "  --port N                    UDP port, 0 for any free one (default 0)\n"
           "  --title NAME                the game title served; other hellos are refused (default vexmoor)\n"
           "  --region NAME               the region name clients show (default local)\n"
           "  --max-peers N               connections at once, 1 to 4095 (default 1024)\n"
           "  --max-rooms N               rooms at once (default 4096)\n"
           "  --messages-per-second X     per-peer message budget (default 120)\n"
           "  --bytes-per-second X        per-peer byte budget (default 49152)\n"
           "  --grace-seconds X           over budget this long after the warning: cut off (default 0.25)\n"
           "  --hello-timeout X           seconds a connection may take to say hello (default 5)\n"
           "  --help                      this text\n";
}

std::optional<ServerFlags> ParseServerFlags(const std::vector<std::string_view>& arguments, std::string* error) {
    ServerFlags flags;
    RoomServerSettings& s = flags.settings;
    auto fail = [&](const std::string& why) -> std::optional<ServerFlags> {
        if (error) *error = why;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view name = arguments[i];
        if (name == "--help" || name == "-h") {
            flags.help = true;
            continue;
        }
        if (name.substr(0, 2) != "--") return fail("unexpected argument '" + std::string(name) + "'");
        std::string_view value;
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            return fail(std::string(name) + " needs a value");
        }
        const std::string bad = std::string(name) + ": '" + std::string(value) + "' is not ";
        if (name == "--listen") {
            if (value.empty()) return fail(bad + "an address");
            s.listen = value;
        } else if (name == "--port") {
            if (!ParseInt(value, 0, 65535, &s.port)) return fail(bad + "a port (0 to 65535)");
        } else if (name == "--title") {
            if (value.empty() || value.size() > MAX_TITLE_BYTES) return fail(bad + "a title of 1 to 64 bytes");
            s.title = value;
        } else if (name == "--region") {
            if (value.empty() || value.size() > 64) return fail(bad + "a region name of 1 to 64 bytes");
            s.region = value;
        } else if (name == "--max-peers") {
            if (!ParseInt(value, 1, 4095, &s.maxPeers)) return fail(bad + "a count of 1 to 4095");
        } else if (name == "--max-rooms") {
            if (!ParseInt(value, 1, 1 << 20, &s.maxRooms)) return fail(bad + "a count of 1 or more");
        } else if (name == "--messages-per-second") {
            if (!ParsePositive(value, &s.messagesPerSecond)) return fail(bad + "a positive rate");
        } else if (name == "--bytes-per-second") {
            if (!ParsePositive(value, &s.bytesPerSecond)) return fail(bad + "a positive rate");
        } else if (name == "--grace-seconds") {
            if (!ParsePositive(value, &s.graceSeconds, true)) return fail(bad + "a time of 0 or more");
        } else if (name == "--hello-timeout") {
            if (!ParsePositive(value, &s.helloTimeoutSeconds)) return fail(bad + "a positive time");
        } else {
            return fail("unknown flag " + std::string(name) + " (see --help)");
        }
    }
    return flags;
}

}  // namespace vexmoor::rooms
