#include "services/account/Crypto.h"

#include <sodium.h>

#include <array>

namespace vexmoor::account {

bool InitialiseCrypto() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    randombytes_buf(bytes.data(), bytes.size());
    return bytes;
}

namespace {

constexpr std::string_view BASE64URL = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int Base64UrlValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        text += BASE64URL[(v >> 18) & 63];
        text += BASE64URL[(v >> 12) & 63];
        text += BASE64URL[(v >> 6) & 63];
        text += BASE64URL[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        text += BASE64URL[(v >> 18) & 63];
        text += BASE64URL[(v >> 12) & 63];
    } else if (rest == 2) {
        const std::uint32_t v =
            (std::uint32_t(std::uint8_t(bytes[i])) << 16) | (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8);
        text += BASE64URL[(v >> 18) & 63];
        text += BASE64URL[(v >> 12) & 63];
        text += BASE64URL[(v >> 6) & 63];
    }
    return text;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;
    std::string bytes;
    bytes.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        const int value = Base64UrlValue(c);
        if (value < 0) return std::nullopt;
        bits = (bits << 6) | std::uint32_t(value);
        if (++count == 4) {
            bytes += char((bits >> 16) & 0xff);
            bytes += char((bits >> 8) & 0xff);
            bytes += char(bits & 0xff);
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) {
        if (bits & 0xf) return std::nullopt;  // bits the encoder would have left zero
        bytes += char((bits >> 4) & 0xff);
    } else if (count == 3) {
        if (bits & 0x3) return std::nullopt;
        bytes += char((bits >> 10) & 0xff);
        bytes += char((bits >> 2) & 0xff);
    }
    return bytes;
}

std::string HexEncode(std::string_view bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        text += DIGITS[(std::uint8_t(c) >> 4) & 0xf];
        text += DIGITS[std::uint8_t(c) & 0xf];
    }
    return text;
}

std::string Sha256Hex(std::string_view bytes) {
    std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
    crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return HexEncode({reinterpret_cast<const char*>(digest.data()), digest.size()});
}

std::string KeyedHashHex(std::string_view key, std::string_view message) {
    std::array<unsigned char, crypto_generichash_KEYBYTES> fittedKey{};
    if (key.size() >= crypto_generichash_KEYBYTES_MIN && key.size() <= crypto_generichash_KEYBYTES_MAX) {
        // Used as given.
    } else {
        crypto_generichash(fittedKey.data(), fittedKey.size(), reinterpret_cast<const unsigned char*>(key.data()),
                           key.size(), nullptr, 0);
        key = {reinterpret_cast<const char*>(fittedKey.data()), fittedKey.size()};
    }
    std::array<unsigned char, crypto_generichash_BYTES> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(message.data()),
                       message.size(), reinterpret_cast<const unsigned char*>(key.data()), key.size());
    return HexEncode({reinterpret_cast<const char*>(digest.data()), digest.size()});
}

bool SameSecret(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    return sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::optional<std::string> HashPassword(std::string_view password, PasswordCost cost) {
    std::array<char, crypto_pwhash_STRBYTES> text{};
    if (crypto_pwhash_str_alg(text.data(), password.data(), password.size(), cost.opsLimit, cost.memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0) {
        return std::nullopt;
    }
    return std::string(text.data());
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordNeedsRehash(const std::string& hash, PasswordCost cost) {
    if (hash.rfind("$argon2id$", 0) != 0) return true;
    return crypto_pwhash_str_needs_rehash(hash.c_str(), cost.opsLimit, cost.memLimit) != 0;
}

}  // namespace vexmoor::account
