#include "online/AccountDefaults.h"

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"

namespace vexmoor {

VEX_REGISTER(AccountDefaults) {
    type.Field("titleId", &AccountDefaults::titleId)
        .Field("serviceUrl", &AccountDefaults::serviceUrl)
        .Field("requestTimeoutSeconds", &AccountDefaults::requestTimeoutSeconds);
}

const AccountDefaults& AccountDefaults::Get() {
    static const AccountDefaults defaults;
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) return defaults;
    const engine::AssetDatabase::Lookup found = running->Assets().FindAsset(RESOURCE_PATH, typeid(AccountDefaults));
    using Status = engine::AssetDatabase::Lookup::Status;
    if (found.status == Status::Loaded)
        if (const auto* loaded = dynamic_cast<const AccountDefaults*>(found.object)) return *loaded;
    if (found.status == Status::WrongType || found.status == Status::WrongKind)
        engine::Log::WarningOnce("AccountDefaults:type", "ACCOUNT",
                                 std::string(RESOURCE_PATH) + " is not an AccountDefaults asset; using the defaults");
    return defaults;
}

}  // namespace vexmoor
