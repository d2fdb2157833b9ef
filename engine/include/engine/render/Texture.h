#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An image in memory, 8-bit RGBA rows from the top, that the renderer uploads when it changes.
// Textures come from image files (through TextureCache, or Load) or are made
// in code (the font atlas, generated patterns). Bump `version` after changing `pixels` so the
// renderer uploads again.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height);  // transparent black

    // A PNG or JPEG of at most 8192 pixels a side; nullptr (and `error` set) for anything else or
    // a file that cannot be read.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // Writes the image as PNG (".png") or JPEG (".jpg", ".jpeg"; quality 90), chosen by the
    // extension in any case. False (and `error` set) for another extension, an empty image or a
    // file that cannot be written.
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] std::uint32_t* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_; }
    [[nodiscard]] const std::vector<std::uint32_t>& Pixels() const { return pixels_; }  // 0xAABBGGRR
    [[nodiscard]] std::vector<std::uint32_t>& MutablePixels() { return pixels_; }
    void Resize(int width, int height);

    // Unique in the process: no two textures, nor two states of one, share a version (a copy
    // shares its original's until either changes).
    [[nodiscard]] std::uint64_t Version() const { return version_; }
    void MarkChanged() { version_ = NextVersion(); }

    bool repeat = true;  // wrap (true) or clamp at the edges
    bool smooth = true;  // bilinear (true) or nearest sampling
    // Only the alpha channel carries information (the font atlas): drawn as colour-tinted coverage.
    bool alphaOnly = false;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = NextVersion();

    static std::uint64_t NextVersion();
};

}  // namespace engine
