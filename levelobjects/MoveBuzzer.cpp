#include "levelobjects/MoveBuzzer.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(MoveBuzzer) {
    type.Field("factor", &MoveBuzzer::factor);
}

void MoveBuzzer::Start() {
    startingPos = GetTransform().Position();
}

void MoveBuzzer::Update() {
    const engine::Vector3 at =
        startingPos + engine::Vector3{0.0f, std::sin(engine::Time::GameTime()) * static_cast<float>(factor), 0.0f};
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (body != nullptr && body->IsKinematic() && body->IsActiveAndEnabled())
        body->MovePosition(at);
    else
        GetTransform().SetPosition(at);
}

}  // namespace vexmoor
