#include "src/render/TextureCache.h"

#include <map>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// By full file path, so that engines on different assets roots do not mix their images. A file
// that failed is remembered as nullptr and not read again.
std::map<std::string, std::shared_ptr<Texture>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<Texture> TextureCache::Get(std::string_view relativePath) {
    Engine* engine = Engine::TryCurrent();
    if (relativePath.empty() || engine == nullptr) return nullptr;
    const std::string file = (engine->Assets().Root() / std::string(relativePath)).lexically_normal().string();
    auto& cache = Cache();
    if (const auto found = cache.find(file); found != cache.end()) return found->second;
    std::string error;
    std::shared_ptr<Texture> texture = Texture::Load(file, &error);
    if (texture == nullptr) Log::WarningOnce("texture:" + file, "RENDER", "cannot read image " + error);
    cache.emplace(file, texture);
    return texture;
}

void TextureCache::Clear() {
    Cache().clear();
}

}  // namespace engine
