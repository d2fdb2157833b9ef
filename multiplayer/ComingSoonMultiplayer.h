#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// Marks the main menu's online button as not yet open to play; it has no behaviour of its own
// (the button's own handlers say what a press does).
class ComingSoonMultiplayer : public engine::Component {};

}  // namespace vexmoor
