#include "engine/render/Texture.h"

#include <atomic>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

#include "src/platform/RegularFile.h"
#include "src/render/JpegDecoder.h"

namespace engine {

std::uint64_t Texture::NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    // Negative sizes count as 0, so -5 x 10 leaves no pixels. Old content is not carried over.
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    MarkChanged();
}

namespace {

// A picture of the game is a few megabytes at most, and never larger than this on a side.
constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t{64} << 20;
constexpr int MAX_IMAGE_SIDE = 8192;

// PNG (the game's pictures, decoded by stb) and JPEG (screenshots, decoded by libjpeg-turbo: see
// JpegDecoder.h) by their signatures. The decoder reads more
// formats, some without a signature at all, so that a few damaged bytes decode as a picture of
// gigabytes; the game reads none of them.
bool StartsWith(const std::string& bytes, const unsigned char* signature, std::size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

bool IsJpeg(const std::string& bytes) {
    static constexpr unsigned char JPEG[] = {0xFF, 0xD8, 0xFF};
    return StartsWith(bytes, JPEG, sizeof JPEG);
}

// A PNG's chunks, walked before the decoder sees them: each must lie within the file. stb trusts
// the lengths and grows its buffer to what they claim, so a few hundred damaged bytes could make
// it ask for gigabytes (found by the image fuzz target).
std::optional<std::string> CheckPngChunks(const std::string& bytes) {
    constexpr std::size_t SIGNATURE = 8;
    constexpr std::size_t FRAMING = 12;  // length, type and checksum around a chunk's data
    std::size_t at = SIGNATURE;
    while (at < bytes.size()) {
        if (bytes.size() - at < FRAMING) return "a damaged PNG: a chunk cut short";
        const auto byte = [&](std::size_t i) {
            return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]));
        };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        if (length > bytes.size() - at - FRAMING) return "a damaged PNG: a chunk claims more bytes than the file holds";
        if (bytes.compare(at + 4, 4, "IEND") == 0) return std::nullopt;
        at += FRAMING + length;
    }
    return "a damaged PNG: no end chunk";
}

bool IsPngOrJpeg(const std::string& bytes) {
    static constexpr unsigned char PNG[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return StartsWith(bytes, PNG, sizeof PNG) || IsJpeg(bytes);
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::shared_ptr<Texture> {
        if (error != nullptr) *error = file.string() + ": " + why;
        return nullptr;
    };
    std::string bytes;
    if (const std::optional<std::string> refusal = RegularFile::Read(file, MAX_IMAGE_BYTES, bytes))
        return fail(*refusal);
    if (!IsPngOrJpeg(bytes)) return fail("not a PNG or JPEG image");
    const auto checkSize = [&](int width, int height) -> std::optional<std::string> {
        if (width <= 0 || height <= 0) return "an image of no pixels";
        if (width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
            return std::to_string(width) + "x" + std::to_string(height) + " pixels, more than " +
                   std::to_string(MAX_IMAGE_SIDE) + " on a side";
        return std::nullopt;
    };
    // The size first: a header may claim far more pixels than the file could hold.
    if (IsJpeg(bytes)) {
        int width = 0;
        int height = 0;
        std::string why;
        if (!jpeg::ReadSize(bytes, width, height, why)) return fail(why);
        if (const std::optional<std::string> refusal = checkSize(width, height)) return fail(*refusal);
        jpeg::Decoded decoded;
        if (!jpeg::Decode(bytes, decoded, why)) return fail(why);
        auto texture = std::make_shared<Texture>(decoded.width, decoded.height);
        std::memcpy(texture->MutablePixels().data(), decoded.rgba.data(), decoded.rgba.size());
        texture->MarkChanged();
        return texture;
    }
    if (const std::optional<std::string> damage = CheckPngChunks(bytes)) return fail(*damage);
    const auto* encoded = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(encoded, length, &width, &height, &channels) == 0)
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    if (const std::optional<std::string> refusal = checkSize(width, height)) return fail(*refusal);
    stbi_uc* data = stbi_load_from_memory(encoded, length, &width, &height, &channels, 4);
    if (data == nullptr) return fail(stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
    if (width <= 0 || height <= 0) {
        stbi_image_free(data);
        return fail("an image of no pixels");
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::memcpy(texture->MutablePixels().data(), data, static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    texture->MarkChanged();
    return texture;
}

bool Texture::Save(const std::filesystem::path& file, std::string* error) const {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = file.string() + ": " + why;
        return false;
    };
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (width_ == 0 || height_ == 0) return fail("empty image");
    const std::string name = file.string();
    int written = 0;
    if (extension == ".png") {
        // The last argument is the row stride in bytes: 400 for a width of 100.
        written = stbi_write_png(name.c_str(), width_, height_, 4, pixels_.data(), width_ * 4);
    } else if (extension == ".jpg" || extension == ".jpeg") {
        constexpr int JPEG_QUALITY = 90;
        written = stbi_write_jpg(name.c_str(), width_, height_, 4, pixels_.data(), JPEG_QUALITY);
    } else {
        return fail("unknown image format (use .png, .jpg or .jpeg)");
    }
    return written != 0 || fail("cannot be written");
}

}  // namespace engine
