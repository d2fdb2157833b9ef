#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// Marks the shop button with the free-coins sign while today's daily coins are unclaimed.
class ShopButtonFree : public engine::Component {
public:
    engine::Ref<engine::GameObject> freeImage;  // designer-set: the free-coins marker on the shop button

    // Shows the marker unless today's coins are claimed (then it stays as authored).
    void Start() override;
    // Removes the marker (bound to the shop button); later presses find it gone and do nothing.
    void ClaimFree();

private:
    bool claimed_ = false;
};

}  // namespace vexmoor
