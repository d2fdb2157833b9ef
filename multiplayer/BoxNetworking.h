#pragma once

#include "engine/scene/Component.h"

namespace engine {
class Collider;
}

namespace vexmoor {

// A shared object that goes to whoever reaches it: anything entering its trigger volume makes this
// client ask for the object's view, so the client whose player pushes it simulates it.
class BoxNetworking : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace vexmoor
