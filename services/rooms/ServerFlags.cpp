#include "services/rooms/ServerFlags.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>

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

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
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
           "  --config FILE               settings from FILE, a 'name = value' a line (names as above, no --)\n"
           "  --help                      this text\n";
}

namespace {

// Sets the setting of flag `name` ("--port") to `value`; what is wrong with it, if anything.
std::optional<std::string> Apply(std::string_view name, std::string_view value, RoomServerSettings& s) {
    const std::string bad = std::string(name) + ": '" + std::string(value) + "' is not ";
    if (name == "--listen") {
        if (value.empty()) return bad + "an address";
        s.listen = value;
    } else if (name == "--port") {
        if (!ParseInt(value, 0, 65535, &s.port)) return bad + "a port (0 to 65535)";
    } else if (name == "--title") {
        if (value.empty() || value.size() > MAX_TITLE_BYTES) return bad + "a title of 1 to 64 bytes";
        s.title = value;
    } else if (name == "--region") {
        if (value.empty() || value.size() > 64) return bad + "a region name of 1 to 64 bytes";
        s.region = value;
    } else if (name == "--max-peers") {
        if (!ParseInt(value, 1, 4095, &s.maxPeers)) return bad + "a count of 1 to 4095";
    } else if (name == "--max-rooms") {
        if (!ParseInt(value, 1, 1 << 20, &s.maxRooms)) return bad + "a count of 1 or more";
    } else if (name == "--messages-per-second") {
        if (!ParsePositive(value, &s.messagesPerSecond)) return bad + "a positive rate";
    } else if (name == "--bytes-per-second") {
        if (!ParsePositive(value, &s.bytesPerSecond)) return bad + "a positive rate";
    } else if (name == "--grace-seconds") {
        if (!ParsePositive(value, &s.graceSeconds, true)) return bad + "a time of 0 or more";
    } else if (name == "--hello-timeout") {
        if (!ParsePositive(value, &s.helloTimeoutSeconds)) return bad + "a positive time";
    } else {
        return "unknown flag " + std::string(name) + " (see --help)";
    }
    return std::nullopt;
}

// The flags of a settings file: a `name = value` a line (the flag's name without "--"), blank lines
// and lines starting with '#' skipped.
std::optional<std::string> ApplyFile(const std::string& path, RoomServerSettings& s) {
    std::ifstream file(path);
    if (!file) return "cannot read the settings file '" + path + "'";
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::string_view text = Trim(line);
        if (text.empty() || text.front() == '#') continue;
        const auto equals = text.find('=');
        if (equals == std::string_view::npos) return where + "'name = value' expected";
        const std::string name = "--" + std::string(Trim(text.substr(0, equals)));
        if (name == "--config" || name == "--help") return where + name.substr(2) + " is for the command line";
        if (auto problem = Apply(name, Trim(text.substr(equals + 1)), s)) return where + *problem;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ServerFlags> ParseServerFlags(const std::vector<std::string_view>& arguments, std::string* error) {
    ServerFlags flags;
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
        // Flags apply in their order: a file's settings, then what follows it, override what came before.
        auto problem =
            name == "--config" ? ApplyFile(std::string(value), flags.settings) : Apply(name, value, flags.settings);
        if (problem) return fail(*problem);
    }
    return flags;
}

}  // namespace vexmoor::rooms
