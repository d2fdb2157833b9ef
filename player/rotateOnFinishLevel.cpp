#include "player/rotateOnFinishLevel.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

namespace {

constexpr float MINIMUM_BARREL_SPEED = 0.1f;  // world units per second, forward
constexpr float LAST_YAW = 90.0f;             // degrees: no step starts at or past it
constexpr int YAW_STEP = 2;                   // degrees per frame
constexpr float SPEED_FOR_FULL_VOLUME = 5.0f;

}  // namespace

VEX_REGISTER(rotateOnFinishLevel) {
    type.Field("BarrelSpeed", &rotateOnFinishLevel::BarrelSpeed)
        .Field("SquealingSound", &rotateOnFinishLevel::SquealingSound)
        .Method("RotateAtFinish", &rotateOnFinishLevel::RotateAtFinish);
}

void rotateOnFinishLevel::RotateAtFinish() {
    SquealingSound->Play();
    StartCoroutine(Rotate());
}

engine::Coroutine rotateOnFinishLevel::Rotate() {
    engine::Transform& transform = GetTransform();
    while (BarrelSpeed.Value() > MINIMUM_BARREL_SPEED && transform.EulerAngles().y < LAST_YAW) {
        currentRotation = engine::Quaternion::Euler(MyVector.x, static_cast<float>(a), MyVector.z);
        transform.SetRotation(currentRotation);
        co_await engine::WaitForEndOfFrame{};
        a += YAW_STEP;
        // A source plays at most at full volume; faster than that is simply loud.
        SquealingSound->volume = engine::Mathf::Clamp01(BarrelSpeed.Value() / SPEED_FOR_FULL_VOLUME);
    }
    SquealingSound->volume = 0.0f;
    a = 1;
}

}  // namespace vexmoor
