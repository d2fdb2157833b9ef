#include "online/AdSettings.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"

namespace vexmoor {

VEX_REGISTER(AdSettings) {
    type.Field("rewardedUnitId", &AdSettings::rewardedUnitId)
        .Field("interstitialUnitId", &AdSettings::interstitialUnitId)
        .Field("rewardedTestUnitId", &AdSettings::rewardedTestUnitId)
        .Field("interstitialTestUnitId", &AdSettings::interstitialTestUnitId);
}

const AdSettings& AdSettings::Get() {
    static const AdSettings defaults;
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) return defaults;
    // No file is a plain default (test asset folders have none). A broken file has been reported
    // by the lookup; a file of another type is reported here.
    const engine::AssetDatabase::Lookup found = running->Assets().FindAsset(RESOURCE_PATH, typeid(AdSettings));
    using Status = engine::AssetDatabase::Lookup::Status;
    if (found.status == Status::Loaded)
        if (const auto* loaded = dynamic_cast<const AdSettings*>(found.object)) return *loaded;
    if (found.status == Status::WrongType || found.status == Status::WrongKind)
        engine::Log::WarningOnce(
            "AdSettings:type", "ADS",
            std::string(RESOURCE_PATH) + " is not an AdSettings asset; using the default ad units");
    return defaults;
}

}  // namespace vexmoor
