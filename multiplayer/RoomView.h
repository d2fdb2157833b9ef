#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"

namespace vexmoor {

// The room's handle on a networked object: which view it is, which client simulates it and whether
// its ownership may change hands. The room service puts it on the root of every copy it spawns,
// before the copy's own components are created; the game only reads it.
class RoomView : public engine::Component {
public:
    std::uint32_t viewId = 0;   // unique in the room; 0 while the room has not numbered our own spawn yet
    int ownerActor = 0;         // actor number of the owning client
    std::string templateName;   // the name it was spawned by ("Player", "Beach1", ...)
    bool transferable = false;  // whether an ownership request may hand it to another client
};

}  // namespace vexmoor
