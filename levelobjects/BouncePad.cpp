#include "levelobjects/BouncePad.h"

#include <string>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(BouncePad) {
    type.Field("force", &BouncePad::force)
        .Field("As", &BouncePad::As)
        .Method("ResetPosition", &BouncePad::ResetPosition);
}

void BouncePad::Start() {
    rb = GetComponent<engine::Rigidbody>();
    StartPosition = GetTransform().Position();
    if (!rb) engine::Log::Error("LEVEL", "BouncePad '" + Name() + "' has no Rigidbody of its own; it does not bounce");
    if (!As) engine::Log::Warning("LEVEL", "BouncePad '" + Name() + "': As is not set; it bounces silently");
}

void BouncePad::OnCollisionEnter(const engine::Collision& collision) {
    if (wait || !rb) return;
    if (!collision.GetGameObject().CompareTag(Helpers::BARREL_TAG)) return;
    wait = true;
    if (As) As->Play();
    rb->AddRelativeForce({0.0f, force, 0.0f}, engine::ForceMode::Impulse);
    Invoke("ResetPosition", RESET_DELAY);
}

void BouncePad::ResetPosition() {
    wait = false;
    GetTransform().SetPosition(StartPosition);
}

}  // namespace vexmoor
