// UTF-8 helpers for the interface's text handling.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

inline constexpr char32_t REPLACEMENT = 0xFFFD;

// Code points of `text`; a malformed or truncated sequence, an overlong form or a surrogate gives
// one REPLACEMENT for its first byte and decoding goes on with the next byte.
[[nodiscard]] std::vector<char32_t> Decode(std::string_view text);
[[nodiscard]] std::size_t CountCodePoints(std::string_view text);
void Append(std::string& out, char32_t codePoint);
[[nodiscard]] std::string Encode(const std::vector<char32_t>& codePoints, std::size_t first, std::size_t count);
// Removes the last code point (a whole multi-byte sequence); false when `text` is empty.
bool PopBack(std::string& text);

}  // namespace engine::utf8
