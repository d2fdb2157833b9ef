#include "levelobjects/SpikeBallBehaviour.h"

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/Transform.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
constexpr float FULL_VOLUME_FROM = 1.0f;
constexpr float SILENT_BELOW = 0.3f;
constexpr float VOLUME_SHARE = 0.5f;
}  // namespace

VEX_REGISTER(SpikeBallBehaviour) {
    type.Field("rb", &SpikeBallBehaviour::rb)
        .Field("force", &SpikeBallBehaviour::force)
        .Field("As", &SpikeBallBehaviour::As)
        .Field("DivideBy", &SpikeBallBehaviour::DivideBy)
        .Method("AddForce", &SpikeBallBehaviour::AddForce);
}

void SpikeBallBehaviour::OnEnable() {
    if (!checked_) {
        checked_ = true;
        ready_ = PieceReferences::Require(*this, {{"rb", rb.IsSet()}});
        PieceReferences::WarnSilent(*this, {{"As", As.IsSet()}});
    }
    if (ready_) Invoke("AddForce", PUSH_DELAY);
}

void SpikeBallBehaviour::AddForce() {
    const MyGameManager* manager = MyGameManager::GetInstance();
    // A continue restores the level as it was at the checkpoint; the ball is not set going again.
    if (manager != nullptr && manager->AnyCheckpointPassed()) {
        SetEnabled(false);
        return;
    }
    if (engine::Rigidbody* ball = rb.Get()) ball->AddForce(force, engine::ForceMode::Impulse);
}

float SpikeBallBehaviour::VolumeFor(float magnitude) {
    if (magnitude >= FULL_VOLUME_FROM) return 1.0f;
    if (magnitude < SILENT_BELOW) return 0.0f;
    return VOLUME_SHARE * magnitude;
}

void SpikeBallBehaviour::LateUpdate() {
    engine::Rigidbody* ball = rb.Get();
    if (ball == nullptr) return;
    const float speed = ball->Velocity().Magnitude();
    magnitude = speed / DivideBy;
    if (engine::AudioSource* sound = As.Get()) sound->volume = VolumeFor(magnitude);

    ++frameCount;
    if (frameCount <= FRAMES_BETWEEN_KICKS || speed >= STALL_SPEED) return;
    const float x = ball->GetTransform().LocalPosition().x;
    if (x < CHANNEL_MIDDLE) {
        ball->AddForce(force / KICK_SHARE, engine::ForceMode::Impulse);
    } else if (x > CHANNEL_MIDDLE) {
        ball->AddForce(-force / KICK_SHARE, engine::ForceMode::Impulse);
    } else {
        return;
    }
    engine::Log::Info("LEVEL", "Add Force222");
    frameCount = 0;
}

}  // namespace vexmoor
