#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace vexmoor {

// Brings players back: at each start it replaces every pending reminder with four new ones, one,
// three, seven and thirty days (and a few seconds) ahead, so that reminders always count from the
// last start and a player who comes back daily never gets one.
class MyNotifications : public engine::Component {
public:
    static constexpr const char* TITLE = "Vexmoor";
    static constexpr const char* CHANNEL_ID = "channel_id";

    // Cancels what is displayed and scheduled, then schedules the four reminders in order.
    void Start() override;

    // Registers the game's channel and schedules one reminder `hours`:`minutes`:`seconds` from the
    // device's current time, with `title` and `subtitle` as its text, icons "logo_small" and
    // "logo_large", on channel "channel_id".
    void CreateAndroidNotification(int hours, int minutes, int seconds, const std::string& title,
                                   const std::string& subtitle);
};

}  // namespace vexmoor
