#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/Engine.h"

namespace vexmoor {

// Delivers due reminders while the game plays in its window: at the end of the first frame and
// then about once a minute of real time (LocalNotifications::DeliverDue). A subsystem of the frame
// loop rather than a component, so that it goes on whatever scene is loaded, however the game's
// time is scaled or paused; the program adds it only to the windowed game, so headless and
// automated runs never put anything on the player's desktop.
class ReminderDelivery final : public engine::Subsystem {
public:
    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::seconds CHECK_INTERVAL{60};

    // Icons are looked up under `assetsRoot`; `now` is the real clock (tests pass their own).
    explicit ReminderDelivery(std::filesystem::path assetsRoot, SteadyNow now = std::chrono::steady_clock::now);

    void EndFrame() override;

    // Deliveries run so far.
    [[nodiscard]] int Checks() const { return checks_; }

private:
    std::filesystem::path assetsRoot_;
    SteadyNow now_;
    std::optional<std::chrono::steady_clock::time_point> lastCheck_;  // none before the first
    int checks_ = 0;
};

}  // namespace vexmoor
