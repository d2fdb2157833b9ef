#include "engine/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

#include "src/platform/RegularFile.h"

namespace engine {

Texture::Texture(int width, int height) {
    Resize(width, height);
}

void Texture::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<std::size_t>(width_) * height_, 0u);
    MarkChanged();
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, std::string* error) {
    // A picture of the game is a few megabytes at most.
    constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t{64} << 20;
    if (const std::optional<std::string> refusal = RegularFile::Check(file, MAX_IMAGE_BYTES)) {
        if (error != nullptr) *error = file.string() + ": " + *refusal;
        return nullptr;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error != nullptr)
            *error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return nullptr;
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
