#include "levelobjects/MagnetBehaviour.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "player/Health.h"

namespace vexmoor {

VEX_REGISTER(MagnetBehaviour) {
    type.Field("strength", &MagnetBehaviour::strength)
        .Field("Center", &MagnetBehaviour::Center)
        .Field("As", &MagnetBehaviour::As)
        .Field("PS", &MagnetBehaviour::PS);
}

void MagnetBehaviour::Awake() {
    // The HUD's health may be built after the level that holds this magnet: looked up again later
    // when it is not there yet.
    _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    std::string missing;
    for (const auto& [name, set] :
         {std::pair{"Center", Center.IsSet()}, std::pair{"As", As.IsSet()}, std::pair{"PS", PS.IsSet()}})
        if (!set) missing += std::string(missing.empty() ? "" : ", ") + name;
    // Without a centre the magnet cannot pull; without its sound or particles it pulls unheard or
    // unseen.
    if (!missing.empty()) engine::Log::Error("LEVEL", "magnet " + Owner().Name() + " is missing " + missing);
}

void MagnetBehaviour::FixedUpdate() {
    if (StopMagnet) {
        StopTimer -= engine::Time::DeltaTime();
        // The step that ends the pause does not pull yet.
        if (StopTimer < 0.0f) Resume();
        return;
    }
    if (!isEntered || !BarrelRB) return;
    if (!Center) return;
    const engine::Vector3 centre = Center->GetTransform().Position();
    const engine::Vector3 barrel = BarrelRB->Position();
    // Along the course only: height and depth do not weaken the pull.
    currentStrength = strength / (std::abs(barrel.x - centre.x) + 1.0f);
    const engine::Vector3 direction = (centre - barrel).Normalized();
    BarrelRB->AddForce(direction * currentStrength, engine::ForceMode::Force);
}

void MagnetBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (!other.Owner().CompareTag(Helpers::BARREL_TAG)) return;
    BarrelRB = other.AttachedRigidbody();
    isEntered = true;
}

void MagnetBehaviour::OnTriggerExit(engine::Collider& other) {
    if (other.Owner().CompareTag(Helpers::BARREL_TAG)) isEntered = false;
}

void MagnetBehaviour::OnCollisionEnter(const engine::Collision& collision) {
    const engine::Rigidbody* body = collision.GetRigidbody();
    if (body == nullptr) return;
    const engine::GameObject& toucher = body->Owner();
    if (toucher.Name() == Helpers::ANIMATED_MODEL) {
        if (Health* health = RiderHealth()) health->InstantDeath();
        return;
    }
    if (toucher.CompareTag(Helpers::BARREL_TAG)) Pause();
}

void MagnetBehaviour::Pause() {
    // A touch during a pause leaves the time left as it is.
    StopMagnet = true;
    if (PS) PS->SetActive(false);
    if (As) As->Stop();
}

void MagnetBehaviour::Resume() {
    if (PS) PS->SetActive(true);
    StopTimer = PAUSE_SECONDS;
    StopMagnet = false;
    if (As) As->Play();
}

Health* MagnetBehaviour::RiderHealth() {
    if (!_Health) _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    if (!_Health)
        engine::Log::WarningOnce("magnet-no-health", "LEVEL",
                                 "the rider touched a magnet in a scene without the rider's health: nobody dies");
    return _Health.Get();
}

}  // namespace vexmoor
