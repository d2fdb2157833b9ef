#pragma once

#include "engine/assets/DataAsset.h"
#include "engine/math/Color.h"

namespace engine {

// Scene-wide lighting and fog. A scene may name its own settings beside its objects
// ({"renderSettings": {"$asset": "Settings/Render/Beach"}, "objects": [...]}); a scene that names
// none, or names one that cannot be used, draws with the shared data asset at "Settings/Render";
// without that file the defaults below hold.
class RenderSettings : public DataAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/Render";

    Color ambientColor{0.38f, 0.40f, 0.46f, 1.0f};  // light that reaches every surface
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.0f;  // per metre, exponential squared; 0: no fog

    // The active scene's settings, else the running engine's shared settings asset, else the
    // defaults (no such file, or no engine). Valid until the engine goes.
    [[nodiscard]] static const RenderSettings& Current();
};

}  // namespace engine
