// JPEG pictures decoded by libjpeg-turbo: stb's decoder reads freed memory on some damaged
// Huffman tables (found by the image fuzz target), and the library is hardened against exactly
// that. PNG stays with stb.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::jpeg {

struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, top row first
};

// The picture's size without decoding it; false with `error` set when the header is unreadable.
bool ReadSize(const std::string& bytes, int& width, int& height, std::string& error);
// The whole picture as RGBA; false with `error` set when it cannot be decoded. A picture whose
// data ends early or is damaged midway is refused, not handed back half grey.
bool Decode(const std::string& bytes, Decoded& out, std::string& error);

}  // namespace engine::jpeg
