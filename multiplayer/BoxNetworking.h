#pragma once

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// A shared object that goes to whoever reaches it: when something this client simulates (its
// player, or a shared object it holds) enters the object's trigger volume, this client asks for the
// object's view, once per entry, so that the client whose player pushes it simulates it. The
// volume is a little larger than the object, so that the answer is in before the bodies touch.
// Nothing else that enters asks: on every client the ground, the course and the other clients'
// puppets touch the volume too, and a request from each of them would take the object away from
// the player who pushes it.
class BoxNetworking : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    // Whether `other` is part of something this client simulates, other than this object.
    [[nodiscard]] bool Ours(const engine::Collider& other) const;
    // Our colliders inside the volume now; the request goes when the first one enters.
    std::vector<engine::Ref<engine::Collider>> inside_;
};

}  // namespace vexmoor
