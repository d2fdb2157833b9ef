#pragma once

#include <map>
#include <string>

#include "core/GameEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The arena's countdown: every client counts from the same moment of the room's shared clock, the
// one the master client put under "StartTime", so the match starts for all of them at once, also
// for a client that enters the arena later (it counts from a lower number). On the countdown's
// text.
class MultiplayerCountDown : public engine::Component {
public:
    static constexpr const char* START_TIME_PROPERTY = "StartTime";

    MultiplayerCountDown() = default;
    MultiplayerCountDown(const MultiplayerCountDown& other)
        : engine::Component(other), GameStarted(other.GameStarted), timer(other.timer) {}

    void Start() override;
    void Update() override;

    // --- designer-set
    engine::Ref<GameEvent> GameStarted;  // raised when the countdown ends

    // --- set by code
    engine::Ref<engine::Text> text;                   // the text of the same object, taken on the first frame
    double timer = 5.0;                               // seconds of countdown
    double startTime = 0.0;                           // shared-clock seconds at which the countdown started
    double timerIncrementValue = 0.0;                 // seconds since startTime, every frame
    bool startTimer = false;                          // the countdown is running
    std::map<std::string, std::string> CustomeValue;  // the properties the master sent

private:
    // A client that is not the master reads the master's start time; true once it has it.
    bool ReadStartTime();
};

}  // namespace vexmoor
