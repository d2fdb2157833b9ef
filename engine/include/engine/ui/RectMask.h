#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the element's descendants to its rectangle on screen: what lies outside is neither drawn
// nor hit by pointers (a scrolling list's window). Clips nest. The rectangle used is the element's
// screen bounds, so a turned mask clips to the box around it.
class RectMask : public Component {};

}  // namespace engine
