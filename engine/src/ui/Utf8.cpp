#include "src/ui/Utf8.h"

namespace engine::utf8 {

namespace {

// Decodes one code point at text[at]; sets `length` to the bytes it took.
char32_t DecodeOne(std::string_view text, std::size_t at, std::size_t& length) {
    // Plain char may be signed; without the cast a byte such as 0xC3 would be negative and pass
    // the ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Remains 1 on every failing return, so callers always move forward and retry at the next
    // byte.
    length = 1;
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return REPLACEMENT;
    }
    // `at + extra` is the index of the last byte needed: a three-byte lead at 0 in a two-byte text
    // gives 2 >= 2, a truncated sequence.
    if (at + extra >= text.size()) return REPLACEMENT;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) return REPLACEMENT;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return REPLACEMENT;
    length = static_cast<std::size_t>(extra) + 1;
    return value;
}

}  // namespace

std::vector<char32_t> Decode(std::string_view text) {
    std::vector<char32_t> out;
    // A byte yields at most one code point, so the vector does not grow again.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        out.push_back(DecodeOne(text, at, length));
        at += length;
    }
    return out;
}

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        DecodeOne(text, at, length);
        at += length;
        ++count;
    }
    return count;
}

void Append(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = REPLACEMENT;
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving C3 A9.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Encode(const std::vector<char32_t>& codePoints, std::size_t first, std::size_t count) {
    std::string out;
    // A range past the end is cut short, and a `first` beyond it gives an empty string.
    for (std::size_t i = first; i < first + count && i < codePoints.size(); ++i) Append(out, codePoints[i]);
    return out;
}

bool PopBack(std::string& text) {
    if (text.empty()) return false;
    // Walk back over continuation bytes to the lead byte, but no further than one sequence can
    // reach; a stray continuation byte goes alone.
    std::size_t at = text.size() - 1;
    int back = 0;
    while (at > 0 && back < 3 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
        ++back;
    }
    std::size_t length = 1;
    DecodeOne(text, at, length);
    // The sequence found must end exactly at the end of the text. For "a" followed by a stray
    // 0x80, the walk stops at "a", whose length 1 falls short of 2, so only the stray byte goes.
    if (at + length != text.size()) at = text.size() - 1;
    text.erase(at);
    return true;
}

}  // namespace engine::utf8
