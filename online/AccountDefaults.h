#pragma once

#include <string>

#include "engine/assets/DataAsset.h"

namespace vexmoor {

// The game's account settings, authored at assets/resources/Settings/Account.json: the title
// identifier its accounts belong to (set on the account client when nothing else has set one),
// the service to use, and how long a request to it may take. The defaults below are what a
// missing file gives.
class AccountDefaults final : public engine::DataAsset {
public:
    static constexpr const char* RESOURCE_PATH = "Settings/Account";

    std::string titleId = "vexmoor";
    // "http://host:port" or "https://host:port"; empty: the game runs the service itself
    // (EmbeddedAccountService). --account-url wins over it.
    std::string serviceUrl;
    float requestTimeoutSeconds = 10.0f;  // > 0; each of connecting, sending and answering

    // The running engine's settings asset; the defaults when there is no engine or no file (a
    // broken file is reported by the asset database). Valid until the engine goes.
    [[nodiscard]] static const AccountDefaults& Get();
};

}  // namespace vexmoor
