#include "multiplayer/RoomView.h"

#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

// Placed by the room service only; nothing of it is authored.
VEX_REGISTER(RoomView) {}

}  // namespace vexmoor
