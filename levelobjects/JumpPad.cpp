#include "levelobjects/JumpPad.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Vector3.h"

namespace vexmoor {

VEX_REGISTER(JumpPad) {
    type.Field("Pad", &JumpPad::Pad)
        .Field("force", &JumpPad::force)
        .Field("time", &JumpPad::time)
        .Field("JumpPadSound", &JumpPad::JumpPadSound)
        .Method("GoUpAgain", &JumpPad::GoUpAgain);
}

void JumpPad::Start() {
    engine::Rigidbody* body = Pad ? Pad->GetComponent<engine::Rigidbody>() : nullptr;
    if (body == nullptr) {
        engine::Log::Error("LEVEL", "JumpPad '" + Name() + "': " +
                                        (Pad ? "its Pad '" + Pad->Name() + "' has no Rigidbody" : "Pad is not set") +
                                        "; the pad does not kick");
        return;
    }
    rb = body;
    if (!JumpPadSound)
        engine::Log::Warning("LEVEL", "JumpPad '" + Name() + "': JumpPadSound is not set; it kicks silently");
    StartCoroutine(GoUpAgain1());
}

void JumpPad::GoUpAgain() {
    if (!rb) {
        engine::Log::Warning("LEVEL", "JumpPad '" + Name() + "': GoUpAgain before the pad has its plate; ignored");
        return;
    }
    Kick();
}

engine::Coroutine JumpPad::GoUpAgain1() {
    // Each turn of the loop is one round: settle, rest, kick.
    for (;;) {
        while (rb->Velocity().Magnitude() > REST_SPEED) co_await engine::WaitForEndOfFrame{};
        co_await engine::WaitForSeconds(time);
        Kick();
        if (JumpPadSound) JumpPadSound->Play();
        // The kick only moves the plate at the next physics step: the settling test of the next
        // round has to see that step, or it would find the plate still at rest and skip the settling.
        co_await engine::WaitForFixedUpdate{};
        co_await engine::WaitForEndOfFrame{};
    }
}

void JumpPad::Kick() {
    rb->AddRelativeForce({0.0f, force, 0.0f}, engine::ForceMode::Impulse);
}

}  // namespace vexmoor
