#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The service's uses of libsodium, in one place: random tokens and identifiers, password hashes,
// SHA-256 of session tokens and the keyed hash of device identifiers.
namespace vexmoor::account {

// Initialises libsodium once; false if it cannot (no random source). Safe from any thread.
[[nodiscard]] bool InitialiseCrypto();

[[nodiscard]] std::string RandomBytes(std::size_t count);

// RFC 4648 base64url without padding.
[[nodiscard]] std::string Base64UrlEncode(std::string_view bytes);
// None unless `text` is canonical unpadded base64url (so one token has exactly one spelling).
[[nodiscard]] std::optional<std::string> Base64UrlDecode(std::string_view text);

[[nodiscard]] std::string HexEncode(std::string_view bytes);

// Lower-case hex SHA-256: what the database keeps of a session token.
[[nodiscard]] std::string Sha256Hex(std::string_view bytes);

// Lower-case hex keyed BLAKE2b-256 of `message` under `key` (any length; longer keys are hashed
// down to the key size first).
[[nodiscard]] std::string KeyedHashHex(std::string_view key, std::string_view message);

// Constant-time comparison of equal-length texts; false on different lengths.
[[nodiscard]] bool SameSecret(std::string_view a, std::string_view b);

struct PasswordCost {
    unsigned long long opsLimit;
    std::size_t memLimit;  // bytes
};

// argon2id, with its salt and cost in the text. None if the hash could not be made (out of memory).
[[nodiscard]] std::optional<std::string> HashPassword(std::string_view password, PasswordCost cost);
[[nodiscard]] bool VerifyPassword(const std::string& hash, std::string_view password);
// True when `hash` was made at another cost (or is not an argon2id hash at all).
[[nodiscard]] bool PasswordNeedsRehash(const std::string& hash, PasswordCost cost);

}  // namespace vexmoor::account
