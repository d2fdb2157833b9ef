#include "online/DeviceIdentity.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "online/AccountFiles.h"

namespace vexmoor {

namespace {

constexpr const char* TAG = "ACCOUNT";
constexpr std::size_t ID_DIGITS = 32;  // a machine id, and the fallback identifier, in hex
constexpr std::size_t MAX_FILE_BYTES = 256;

std::string Hex(const unsigned char* bytes, std::size_t count) {
    std::string hex(count * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, count);
    hex.pop_back();
    return hex;
}

// The 32 hex digits of an id file (a trailing newline allowed), lower case; none for anything
// else, such as an empty file or "uninitialized" on a system not yet booted once.
std::optional<std::string> IdIn(std::string text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.size() != ID_DIGITS) return std::nullopt;
    for (char& c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // An all-zero id is what some images ship with instead of a real one.
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == '0'; })) return std::nullopt;
    return text;
}

std::optional<std::string> ReadId(const std::filesystem::path& file, bool logFault) {
    std::string fault;
    std::optional<std::string> text = AccountFiles::Read(file, MAX_FILE_BYTES, fault);
    if (!text) {
        if (logFault && !fault.empty()) engine::Log::Warning(TAG, file.string() + " " + fault);
        return std::nullopt;
    }
    std::optional<std::string> id = IdIn(*text);
    if (!id && logFault) engine::Log::Warning(TAG, file.string() + " holds no device identifier; making a new one");
    return id;
}

}  // namespace

const std::string& DeviceIdentity::Get() {
    static const std::string identifier = Derive(MACHINE_ID_FILE, engine::DataFolders::Data());
    return identifier;
}

std::string DeviceIdentity::Derive(const std::filesystem::path& machineIdFile,
                                   const std::filesystem::path& dataFolder) {
    if (std::optional<std::string> machine = ReadId(machineIdFile, false)) return Hash(*machine);

    const std::filesystem::path fallback = dataFolder / FALLBACK_FILE_NAME;
    if (std::optional<std::string> kept = ReadId(fallback, true)) return Hash(*kept);

    if (sodium_init() < 0) engine::Log::Error(TAG, "libsodium cannot be initialised");
    std::array<unsigned char, ID_DIGITS / 2> random{};
    randombytes_buf(random.data(), random.size());
    const std::string made = Hex(random.data(), random.size());
    std::string fault;
    if (!AccountFiles::Write(fallback, made + "\n", fault))
        engine::Log::Warning(TAG, fallback.string() + " " + fault + "; this device gets a new account next time");
    return Hash(made);
}

std::string DeviceIdentity::Hash(std::string_view source) {
    if (sodium_init() < 0) engine::Log::Error(TAG, "libsodium cannot be initialised");
    static_assert(CONTEXT.size() >= crypto_generichash_KEYBYTES_MIN &&
                  CONTEXT.size() <= crypto_generichash_KEYBYTES_MAX);
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(source.data()),
                       source.size(), reinterpret_cast<const unsigned char*>(CONTEXT.data()), CONTEXT.size());
    return Hex(digest.data(), digest.size());
}

}  // namespace vexmoor
