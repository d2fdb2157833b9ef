#include "services/account/AccountCommandLine.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace vexmoor::account {

namespace {

enum class Kind { Text, Integer, Number, Flag };

struct Option {
    const char* name;
    Kind kind;
    const char* help;
    // Stores a value already checked for its kind; false if it is out of range.
    std::function<bool(AccountSettings&, const std::string& text, long long integer, double number)> apply;
};

const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"db", Kind::Text, "database: \"sqlite:<path>\" or \"postgresql://...\" (required)",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.database = v;
             return true;
         }},
        {"listen", Kind::Text, "address to listen on (default 127.0.0.1)",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.listen = v;
             return true;
         }},
        {"port", Kind::Integer, "port, 0 for any free one (default 0)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.port = int(v);
             return v >= 0 && v <= 65535;
         }},
        {"tls-cert", Kind::Text, "PEM certificate chain: serve HTTPS (with --tls-key)",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.tlsCertificate = v;
             return true;
         }},
        {"tls-key", Kind::Text, "PEM private key of the certificate",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.tlsKey = v;
             return true;
         }},
        {"operator-key", Kind::Text, "key of 'Authorization: Operator <key>' for PUT /v1/data",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.operatorKey = v;
             return true;
         }},
        {"device-key", Kind::Text, "key of the keyed hash of device identifiers (same on every process)",
         [](AccountSettings& s, const std::string& v, long long, double) {
             s.deviceKey = v;
             return true;
         }},
        {"threads", Kind::Integer, "requests served at once (default 8)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.threads = int(v);
             return v >= 1 && v <= 1024;
         }},
        {"db-connections", Kind::Integer, "PostgreSQL connections of this process (default 4)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.databaseConnections = int(v);
             return v >= 1 && v <= 256;
         }},
        {"session-seconds", Kind::Integer, "lifetime of a session token (default 86400)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.sessionSeconds = v;
             return v > 0;
         }},
        {"body-limit", Kind::Integer, "largest request body in bytes (default 16384)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.bodyLimit = std::size_t(v);
             return v >= 256 && v <= 1 << 20;
         }},
        {"address-burst", Kind::Number, "sign-ins one address may make at once (default 30)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.addressBurst = v;
             return v >= 1;
         }},
        {"address-per-second", Kind::Number, "sign-ins per second one address regains (default 5)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.addressPerSecond = v;
             return v > 0;
         }},
        {"account-burst", Kind::Number, "e-mail sign-ins to one account at once (default 20)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.accountBurst = v;
             return v >= 1;
         }},
        {"account-per-second", Kind::Number, "e-mail sign-ins per second one account regains (default 1)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.accountPerSecond = v;
             return v > 0;
         }},
        {"lockout-after", Kind::Integer, "consecutive failed sign-ins before an account locks (default 10)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.lockoutAfter = int(v);
             return v >= 1 && v <= 1000;
         }},
        {"lockout-seconds", Kind::Number, "first lock, doubled with each further failure (default 30)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.lockoutSeconds = v;
             return v > 0;
         }},
        {"lockout-max-seconds", Kind::Number, "longest lock (default 3600)",
         [](AccountSettings& s, const std::string&, long long, double v) {
             s.lockoutMaxSeconds = v;
             return v > 0;
         }},
        {"password-ops", Kind::Integer, "argon2id passes of new password hashes (default 2, at least 2)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.passwordOpsLimit = (unsigned long long)v;
             return v >= 1;
         }},
        {"password-mib", Kind::Integer, "argon2id memory of new password hashes in MiB (default 19, at least 19)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.passwordMemLimit = std::size_t(v) * 1024 * 1024;
             return v >= 1 && v <= 4096;
         }},
        {"insecure-fast-hash-for-tests", Kind::Flag,
         "allow password hashes below 2 passes and 19 MiB (tests only, never in use)",
         [](AccountSettings& s, const std::string&, long long v, double) {
             s.insecureFastHashForTests = v != 0;
             return true;
         }},
    };
    return options;
}

const Option* FindOption(std::string_view name) {
    for (const Option& option : Options()) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// Applies one value given as text (a flag's argument); the error, if any.
std::optional<std::string> ApplyText(AccountSettings& settings, const Option& option, const std::string& text) {
    long long integer = 0;
    double number = 0;
    if (option.kind == Kind::Integer) {
        const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), integer);
        if (failed != std::errc() || end != text.data() + text.size()) {
            return std::string("--") + option.name + " needs a whole number";
        }
    } else if (option.kind == Kind::Number) {
        std::istringstream in(text);
        in >> number;
        if (!in || !in.eof()) return std::string("--") + option.name + " needs a number";
    }
    if (!option.apply(settings, text, integer, number)) return std::string("--") + option.name + " is out of range";
    return std::nullopt;
}

std::optional<std::string> ApplyFile(AccountSettings& settings, const std::string& path) {
    std::ifstream in(path);
    if (!in) return "cannot read the settings file " + path;
    const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
    if (file.is_discarded() || !file.is_object()) return path + " is not a JSON object";
    for (const auto& [name, value] : file.items()) {
        const Option* option = FindOption(name);
        std::string where = path;
        where += ": \"";
        where += name;
        if (!option) return where + "\" is not a setting";
        where += "\" ";
        long long integer = 0;
        double number = 0;
        std::string text;
        switch (option->kind) {
            case Kind::Text:
                if (!value.is_string()) return where + "must be a string";
                text = value.get<std::string>();
                break;
            case Kind::Integer:
                if (!value.is_number_integer()) return where + "must be a whole number";
                integer = value.get<long long>();
                break;
            case Kind::Number:
                if (!value.is_number()) return where + "must be a number";
                number = value.get<double>();
                break;
            case Kind::Flag:
                if (!value.is_boolean()) return where + "must be true or false";
                integer = value.get<bool>() ? 1 : 0;
                break;
        }
        if (!option->apply(settings, text, integer, number)) return where + "is out of range";
    }
    return std::nullopt;
}

}  // namespace

AccountCommandLine ParseAccountCommandLine(const std::vector<std::string>& arguments) {
    AccountCommandLine result;
    // The file first, wherever --config stands, so that flags win over it.
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] != "--config") continue;
        if (i + 1 >= arguments.size()) {
            result.error = "--config needs a file";
            return result;
        }
        if (auto problem = ApplyFile(result.settings, arguments[i + 1])) {
            result.error = *problem;
            return result;
        }
    }
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            result.help = true;
            continue;
        }
        if (argument == "--config") {
            ++i;
            continue;
        }
        const Option* option =
            argument.rfind("--", 0) == 0 ? FindOption(std::string_view(argument).substr(2)) : nullptr;
        if (!option) {
            result.error = "unknown option " + argument;
            return result;
        }
        if (option->kind == Kind::Flag) {
            option->apply(result.settings, "", 1, 0);
            continue;
        }
        if (i + 1 >= arguments.size()) {
            result.error = argument + " needs a value";
            return result;
        }
        if (auto problem = ApplyText(result.settings, *option, arguments[++i])) {
            result.error = *problem;
            return result;
        }
    }
    return result;
}

std::string AccountUsage() {
    std::string text =
        "usage: vexmoor-account --db DATABASE [options]\n"
        "Serves the game's accounts over HTTP (HTTPS with --tls-cert and --tls-key).\n\n"
        "  --config FILE              settings from a JSON object of the names below (flags win)\n"
        "  --help                     this text\n";
    for (const auto& option : Options()) {
        std::string flag = std::string("  --") + option.name;
        if (option.kind != Kind::Flag) flag += option.kind == Kind::Text ? " TEXT" : " N";
        if (flag.size() < 28) flag.resize(28, ' ');
        text += flag + " " + option.help + "\n";
    }
    return text;
}

}  // namespace vexmoor::account
