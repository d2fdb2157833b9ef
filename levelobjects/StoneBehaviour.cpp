#include "levelobjects/StoneBehaviour.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace vexmoor {

VEX_REGISTER(StoneBehaviour) {
    type.Field("force", &StoneBehaviour::force);
}

void StoneBehaviour::Start() {
    engine::Rigidbody* body = Owner().GetComponent<engine::Rigidbody>();
    if (body == nullptr) {
        engine::Log::Error("LEVEL", "stone " + Owner().Name() + " has no body to throw");
        return;
    }
    const int r = engine::Random::Shared().Range(MIN_LIFT, MAX_LIFT);
    const auto push = static_cast<float>(force);
    // A continuous force added once acts for the one step that follows.
    body->AddForce({0.5f * push, static_cast<float>(r) / 10000.0f * push, 0.0f}, engine::ForceMode::Force);
}

}  // namespace vexmoor
