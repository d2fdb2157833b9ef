#include "engine/render/Texture.h"

#include <cstring>

#include <stb_image.h>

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
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        if (error != nullptr) *error = file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    std::memcpy(texture->MutablePixels().data(), data, static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    texture->MarkChanged();
    return texture;
}

}  // namespace engine
