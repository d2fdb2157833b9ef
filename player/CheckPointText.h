#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace vexmoor {

// The HUD's checkpoint message: flashes for a second each time a checkpoint is passed.
class CheckPointText : public engine::Component {
public:
    // Seconds of scaled game time the message stays up after a show.
    static constexpr float SHOW_SECONDS = 1.0f;

    // The checkpoint-passed event's response: shows the message and schedules its hide. Every
    // show schedules its own hide, so a second show within the second does not extend the first.
    void ShowCheckpointText();
    // Scheduled-call target: hides the message.
    void RemoveText();

    // --- designer-set
    engine::Ref<engine::Text> text;  // the message, hidden by default
};

}  // namespace vexmoor
