#include "levelobjects/ForkLoaderBehaviour.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(ForkLoaderBehaviour) {
    type.Field("Lift", &ForkLoaderBehaviour::Lift)
        .Field("YBottom", &ForkLoaderBehaviour::YBottom)
        .Field("YTop", &ForkLoaderBehaviour::YTop)
        .Field("speed", &ForkLoaderBehaviour::speed)
        .Field("ForkLoaderSound", &ForkLoaderBehaviour::ForkLoaderSound)
        .Field("ForkLoaderUp", &ForkLoaderBehaviour::ForkLoaderUp)
        .Field("ForkLoaderDown", &ForkLoaderBehaviour::ForkLoaderDown);
}

void ForkLoaderBehaviour::Start() {
    if (!PieceReferences::Require(*this, {{"Lift", Lift.IsSet()}})) return;
    rb = Lift->GetComponent<engine::Rigidbody>();
    if (!PieceReferences::Require(*this, {{"Lift's Rigidbody", rb.IsSet()}})) return;
    PieceReferences::WarnSilent(*this, {{"ForkLoaderSound", ForkLoaderSound.IsSet()},
                                        {"ForkLoaderUp", ForkLoaderUp.IsSet()},
                                        {"ForkLoaderDown", ForkLoaderDown.IsSet()}});
    const float y = Lift->GetTransform().LocalPosition().y;
    IsGoingUp = std::abs(y - YTop) > std::abs(y - YBottom);
    ready_ = true;
}

void ForkLoaderBehaviour::FixedUpdate() {
    engine::GameObject* lift = Lift.Get();
    engine::Rigidbody* body = rb.Get();
    if (!ready_ || lift == nullptr || body == nullptr) return;
    const float y = lift->GetTransform().LocalPosition().y;
    if (y > YTop) {
        IsGoingUp = false;
        Turn(ForkLoaderDown);
    } else if (y < YBottom) {
        IsGoingUp = true;
        Turn(ForkLoaderUp);
    }
    if (IsGoingUp) body->AddRelativeForce({0.0f, speed, 0.0f}, engine::ForceMode::Force);
}

void ForkLoaderBehaviour::Turn(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* sound = ForkLoaderSound.Get();
    if (sound == nullptr) return;
    if (sound->IsPlaying()) sound->Stop();
    if (const engine::AudioClip* played = clip.Get()) sound->PlayOneShot(*played);
}

}  // namespace vexmoor
