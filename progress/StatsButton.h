#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marks the button that opens the statistics screen; it has no behaviour of its own (the
// screen's StatsManager fills the figures when the screen is shown).
class StatsButton : public engine::Component {};

}  // namespace vexmoor
