#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// The shop's owned-skins counter ("3/8") for the kind of the active skin panel, on its own Text.
// It waits, asking every UPDATE_INTERVAL, until a skin panel is active, then shows the count once.
class UnlockedSkinNumber : public engine::Component {
public:
    static constexpr float FIRST_UPDATE_DELAY = 0.05f;  // seconds of game time
    static constexpr float UPDATE_INTERVAL = 0.1f;

    // On activation: StartCounting.
    void OnEnable() override;
    // Asks for UpdateNumber after FIRST_UPDATE_DELAY and then every UPDATE_INTERVAL until one
    // finds a panel (a purchase restarts it this way).
    void StartCounting();
    // Shows owned/total for the active panel's kind and stops asking; nothing without a panel.
    // Owned counts the bought skins of the kind plus the free default (except for hats); total is
    // the kind's skins, less the "None" hat. The one free skin counted is the default: a kind with
    // a second free skin would show one fewer than the player owns.
    void UpdateNumber();
};

}  // namespace vexmoor
