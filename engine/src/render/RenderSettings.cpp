#include "engine/render/RenderSettings.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"

namespace engine {

VEX_REGISTER(RenderSettings) {
    type.Field("ambientColor", &RenderSettings::ambientColor)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity);
}

const RenderSettings& RenderSettings::Current() {
    static const RenderSettings defaults;
    Engine* engine = Engine::TryCurrent();
    if (engine == nullptr) return defaults;
    // The scene manager has reported a named file that is missing or broken when the scene loaded
    // (and then names none); what is left to check here is the asset's type.
    if (const std::string& named = engine->Scenes().ActiveRenderSettings(); !named.empty()) {
        const AssetDatabase::Lookup own = engine->Assets().FindAsset(named, typeid(RenderSettings));
        if (own.status == AssetDatabase::Lookup::Status::Loaded) return *static_cast<RenderSettings*>(own.object);
        Log::WarningOnce("RenderSettings.type:" + named, "RENDER",
                         "scene " + engine->Scenes().ActiveSceneName() + ": " + named +
                             " is not a RenderSettings asset; using " + RESOURCE_PATH);
    }
    // A missing file is the normal case for scenes happy with the defaults: nothing to report.
    // A broken one has been reported by the loader.
    const AssetDatabase::Lookup lookup = engine->Assets().FindAsset(RESOURCE_PATH, typeid(RenderSettings));
    if (lookup.status == AssetDatabase::Lookup::Status::Loaded) return *static_cast<RenderSettings*>(lookup.object);
    if (lookup.status == AssetDatabase::Lookup::Status::WrongType ||
        lookup.status == AssetDatabase::Lookup::Status::WrongKind)
        Log::WarningOnce("RenderSettings.type", "RENDER",
                         std::string(RESOURCE_PATH) + " is not a RenderSettings asset; using the defaults");
    return defaults;
}

}  // namespace engine
