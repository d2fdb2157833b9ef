#pragma once

#include "engine/scene/Component.h"

namespace vexmoor {

// A marker on objects whose sound plays when they are shown (their source plays on awake); it
// does nothing itself.
class SoundOnEnable : public engine::Component {};

}  // namespace vexmoor
