/*
 * Accumulates contact time in a shared float variable and turns it into hit volume, indicator
 * height and, at the limit, a lost run. The contact callbacks and the repeating recovery call
 * change the value and then go through sendCollistionTime, which clamps it and applies the
 * effects. Awake must run first, because it caches the manager, the image and the resting height
 * that the other methods use.
 */
#include "player/Health.h"

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {
constexpr float INDICATOR_RISE_PER_SECOND = 480.0f;  // indicator units per second of damage
constexpr float RECOVERY_DELAY = 2.0f;               // seconds free of contact before damage drains
constexpr int RECOVERY_FRAMES = 4;                   // frame durations between recovery steps
constexpr float INSTANT_DEATH_TIME = 1000.0f;
constexpr float CRACKING_MIN_PITCH = 0.9f;
constexpr float CRACKING_MAX_PITCH = 1.5f;
constexpr engine::Color INVISIBLE_WHITE{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

VEX_REGISTER(Health) {
    type.Field("collisitionTime", &Health::collisitionTime)
        .Field("SkeletonHitSound", &Health::SkeletonHitSound)
        .Field("SkeletonBonesCracking", &Health::SkeletonBonesCracking)
        .Field("timeToDeath", &Health::timeToDeath)
        .Method("InstantDeath", &Health::InstantDeath)
        .Method("Reset", &Health::Reset)
        .Method("DecreaseCollisionTime", &Health::DecreaseCollisionTime);
}

void Health::Awake() {
    collisitionTime->Value = 0.0f;
    _image = Owner().GetComponent<engine::Image>();
    _Color = INVISIBLE_WHITE;
    _MyGameManager = MyGameManager::GetInstance();
    DefaultLocationY = GetTransform().Position().y;
}

void Health::CollisionEnter(const engine::Collision& collision) {
    CancelInvoke("DecreaseCollisionTime");
    CalculateCollision(collision);
}

void Health::CollisionStay(const engine::Collision& collision) {
    CalculateCollision(collision);
}

void Health::CollisionExit(const engine::Collision& /*collision*/) {
    if (_MyGameManager->getGameStatus() != GameStatus::GameRunning) return;
    // The interval is worked out once, at the moment of exit. With 0.02 s frames a step comes
    // every 0.08 s and removes 0.02 s, so damage drains at about a quarter of real speed.
    InvokeRepeating("DecreaseCollisionTime", RECOVERY_DELAY, RECOVERY_FRAMES * engine::Time::DeltaTime());
}

void Health::InstantDeath() {
    // Far above the limit on purpose: sendCollistionTime cuts it back to timeToDeath and then
    // follows the same path as a death by contact.
    collisitionTime->Value = INSTANT_DEATH_TIME;
    sendCollistionTime(true);
}

void Health::Reset() {
    CancelInvoke("DecreaseCollisionTime");
    collisitionTime->Value = 0.0f;
    _image->color = INVISIBLE_WHITE;
}

void Health::DecreaseCollisionTime() {
    collisitionTime->Value -= engine::Time::DeltaTime();
    if (collisitionTime->Value < 0.0f) {
        // Reaching zero ends the repetition, but the call below still runs once more and puts the
        // indicator back at its resting height.
        collisitionTime->Value = 0.0f;
        CancelInvoke("DecreaseCollisionTime");
    }
    sendCollistionTime(false);
}

void Health::CalculateCollision(const engine::Collision& collision) {
    if (_MyGameManager->getGameStatus() != GameStatus::GameRunning) return;
    const engine::GameObject& other = collision.GetGameObject();
    if (other.CompareTag(Helpers::BARREL_TAG) || other.CompareTag(Helpers::NO_DAMAGE_ITEM)) return;
    collisitionTime->Value += engine::Time::DeltaTime();
    sendCollistionTime(true);
}

void Health::sendCollistionTime(bool withSound) {
    if (_MyGameManager->getGameStatus() == GameStatus::GameLost) return;
    engine::AudioSource& hit = *SkeletonHitSound;
    hit.volume = collisitionTime->Value * 0.5f;
    // A hit sound still playing is left alone; otherwise contact on consecutive steps would keep
    // restarting it.
    if (withSound && !hit.IsPlaying()) hit.Play();
    // Thirty steps of 0.02 s add up to a hair under 0.6 in float arithmetic; that is 0.6 seconds
    // of contact all the same, so it is taken as reaching the time to death.
    if (collisitionTime->Value > timeToDeath || engine::Mathf::Approximately(collisitionTime->Value, timeToDeath))
        collisitionTime->Value = timeToDeath;

    engine::Transform& indicator = GetTransform();
    engine::Vector3 position = indicator.Position();
    // Measured from the height stored in Awake, so repeated calls do not add up. By default 0.3 s
    // of damage lifts the indicator 144 units and the full 0.6 s lifts it 288.
    position.y = DefaultLocationY + collisitionTime->Value * INDICATOR_RISE_PER_SECOND;
    indicator.SetPosition(position);

    if (collisitionTime->Value >= timeToDeath) {
        _MyGameManager->SetGameStatus(GameStatus::GameLost, false);
        engine::AudioSource& cracking = *SkeletonBonesCracking;
        // The value was clamped above, so with the default limit the volume is 0.6 / 3 = 0.2.
        cracking.volume = collisitionTime->Value / 3.0f;
        cracking.pitch = engine::Random::Shared().Range(CRACKING_MIN_PITCH, CRACKING_MAX_PITCH);
        cracking.Play();
    }
}

}  // namespace vexmoor
