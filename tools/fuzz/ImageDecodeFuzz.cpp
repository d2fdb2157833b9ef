// libFuzzer target for image files as the engine reads them (Texture::Load, behind sprites and
// the texture cache): any bytes must decode to a texture whose size matches its pixels, or be
// refused with an error naming the file, without crashing, hanging or tripping a sanitizer.
// Texture::Load reads only from a path: the input is written to a scratch file first.
//
// Run with a bounded -max_len (README, Fuzzing): a few kilobytes reach every chunk kind, and a
// large input only makes each run slower.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = vexmoor::fuzz::ScratchFolder() / "image";
    vexmoor::fuzz::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    const std::shared_ptr<engine::Texture> texture = engine::Texture::Load(file, &error);
    if (texture == nullptr) {
        if (!error.starts_with(file.string())) __builtin_trap();
        return 0;
    }
    if (texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) * texture->Height())
        __builtin_trap();
    return 0;
}
