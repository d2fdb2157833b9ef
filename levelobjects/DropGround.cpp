#include "levelobjects/DropGround.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"

namespace vexmoor {

VEX_REGISTER(DropGround) {
    type.Method("Release", &DropGround::Release);
}

void DropGround::Start() {
    rb = GetComponent<engine::Rigidbody>();
    if (!rb) engine::Log::Error("LEVEL", "DropGround '" + Name() + "' has no Rigidbody of its own; it never drops");
}

void DropGround::OnCollisionEnter(const engine::Collision& /*collision*/) {
    // Every contact schedules its own release; the first one due lets go, the rest find it loose.
    Invoke("Release", RELEASE_DELAY);
}

void DropGround::Release() {
    if (rb) rb->SetConstraints(engine::FREEZE_NONE);
}

}  // namespace vexmoor
