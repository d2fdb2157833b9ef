#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace vexmoor {

// On a barrel model's renderer object: swaps the barrel's base material. Keeps no state.
class barrelSkin : public engine::Component {
public:
    // Replaces the first shared material (slot 0) of this object's renderer by `mat`.
    void ChangeBarrel(engine::Material* mat);
};

}  // namespace vexmoor
