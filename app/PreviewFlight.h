#pragma once

#include "engine/scene/GameObject.h"

namespace vexmoor {

// --flythrough: the preview rig (its own camera and sun, flown on the keyboard by Flythrough) put
// into the running scene in place of the scene's camera, to look round a built level: arrows or
// WASD fly, Space and Ctrl rise and sink, Shift and Alt go faster, Q/E/Z/X turn the sun, V/B/N
// zoom.
class PreviewFlight {
public:
    static constexpr const char* TEMPLATE = "Templates/Pieces/Ambient/PreviewCamera";

    // Puts the rig where the scene's main camera stands, looking its way, and switches that camera
    // off. Returns the rig, or nullptr (logged once) without a main camera or the rig's template.
    static engine::GameObject* Begin();
};

}  // namespace vexmoor
