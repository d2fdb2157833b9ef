#include "levelobjects/Elevator.h"

#include <algorithm>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(Elevator) {
    type.Field("Pad", &Elevator::Pad)
        .Field("DistanceUp", &Elevator::DistanceUp)
        .Field("TimeUp", &Elevator::TimeUp)
        .Field("As", &Elevator::As)
        .Method("GoUp", &Elevator::GoUp)
        .Method("GoDownAgain", &Elevator::GoDownAgain);
}

void Elevator::Start() {
    if (!Pad) {
        engine::Log::Error("LEVEL", "Elevator '" + Name() + "': Pad is not set; the lift does not move");
        return;
    }
    const engine::Rigidbody* body = Pad->GetComponent<engine::Rigidbody>();
    if (body == nullptr || !body->IsKinematic())
        engine::Log::Warning("LEVEL", "Elevator '" + Name() + "': its Pad '" + Pad->Name() +
                                          "' has no kinematic Rigidbody; it is placed, and carries nothing");
    if (!As) engine::Log::Warning("LEVEL", "Elevator '" + Name() + "': As is not set; the lift runs silently");
    GoUp();
}

void Elevator::GoUp() {
    MoveTo(DistanceUp);
    Invoke("GoDownAgain", TimeUp + STOP_SECONDS);
}

void Elevator::GoDownAgain() {
    MoveTo(0.0f);
    Invoke("GoUp", TimeUp + STOP_SECONDS);
}

void Elevator::MoveTo(float localHeight) {
    if (!Pad) return;
    from_ = Pad->GetTransform().LocalPosition().y;
    to_ = localHeight;
    elapsed_ = 0.0f;
    moving_ = true;
}

void Elevator::FixedUpdate() {
    ++steps_;
    if (!moving_ || !Pad) return;
    elapsed_ += engine::Time::DeltaTime();
    const float passed = TimeUp > 0.0f ? std::min(elapsed_ / TimeUp, 1.0f) : 1.0f;
    Place(from_ + (to_ - from_) * passed);
    if (passed >= 1.0f) moving_ = false;
}

void Elevator::Place(float localHeight) {
    engine::Transform& pad = Pad->GetTransform();
    engine::Vector3 local = pad.LocalPosition();
    local.y = localHeight;
    engine::Rigidbody* body = Pad->GetComponent<engine::Rigidbody>();
    if (body == nullptr || !body->IsKinematic()) {
        pad.SetLocalPosition(local);
        return;
    }
    const engine::Transform* parent = pad.Parent();
    body->MovePosition(parent != nullptr ? parent->TransformPoint(local) : local);
}

void Elevator::Update() {
    if (!Pad || steps_ == stepsHeard_) return;
    stepsHeard_ = steps_;
    currentY = Pad->GetTransform().Position().y;
    if (currentY != lastY) {
        lastY = currentY;
        if (As && !As->IsPlaying()) As->Play();
    } else if (As && As->IsPlaying()) {
        As->Stop();
    }
}

}  // namespace vexmoor
