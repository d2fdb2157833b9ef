#include "levelobjects/BalloonOnHit.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {
// The burst skin, in the balloon's own space before it flattens.
constexpr engine::Vector3 SKIN_CENTER{-0.003831163f, 1.002454f, 0.0574525f};
constexpr engine::Vector3 SKIN_SIZE{2.031506f, 2.000002f, 1.067118f};
constexpr engine::Vector3 BURST_SCALE{0.2f, 0.1f, 0.02f};
}  // namespace

VEX_REGISTER(BalloonOnHit) {
    type.Field("CanLeak", &BalloonOnHit::CanLeak)
        .Field("AS", &BalloonOnHit::AS)
        .Field("PopSound1", &BalloonOnHit::PopSound1)
        .Field("LeakSound", &BalloonOnHit::LeakSound)
        .Method("DestroyMe", &BalloonOnHit::DestroyMe)
        .Method("AddRotatingForce", &BalloonOnHit::AddRotatingForce);
}

void BalloonOnHit::Start() {
    rb = Owner().GetComponent<engine::Rigidbody>();
    if (!PieceReferences::Require(*this, {{"a Rigidbody on its own object", rb.IsSet()}})) return;
    PieceReferences::WarnSilent(
        *this, {{"AS", AS.IsSet()}, {"PopSound1", PopSound1.IsSet()}, {"LeakSound", LeakSound.IsSet()}});
}

void BalloonOnHit::OnCollisionEnter(const engine::Collision& collision) {
    if (!Enabled() || spent_ || engine::Tween::IsTweening(Owner())) return;
    const float impulse = collision.Impulse().Magnitude();
    if (impulse > POP_IMPULSE) {
        spent_ = true;
        Invoke("DestroyMe", POP_DELAY);
    } else if (impulse > LEAK_IMPULSE && CanLeak) {
        spent_ = true;
        Leak();
    }
}

void BalloonOnHit::Leak() {
    const float seconds = engine::Random::Shared().Range(LEAK_MIN_SECONDS, LEAK_MAX_SECONDS);
    engine::GameObject& balloon = Owner();
    engine::Tween::Scale(balloon, engine::Vector3::Zero(), seconds).SetOnComplete([&balloon] {
        engine::Engine::Current().GetWorld().Destroy(balloon);
    });
    InvokeRepeating("AddRotatingForce", 0.0f, engine::Time::DeltaTime());
    if (AS && LeakSound) AS->PlayOneShot(*LeakSound);
}

void BalloonOnHit::AddRotatingForce() {
    if (!rb) return;
    const engine::Transform& self = GetTransform();
    rb->AddForce(engine::Vector3::Up() * 3.0f, engine::ForceMode::Force);
    rb->AddForce(self.Right() * 7.0f, engine::ForceMode::Force);
    rb->AddForce(self.Forward() * 8.0f, engine::ForceMode::Force);
}

void BalloonOnHit::DestroyMe() {
    CancelInvoke("AddRotatingForce");
    engine::World& world = engine::Engine::Current().GetWorld();
    if (auto* round = Owner().GetComponent<engine::SphereCollider>()) world.Destroy(*round);
    if (rb) rb->SetDrag(1.0f);
    auto& skin = Owner().AddComponent<engine::BoxCollider>();
    skin.SetCenter(SKIN_CENTER);
    skin.SetSize(SKIN_SIZE);
    engine::Tween::Scale(Owner(), BURST_SCALE, POP_SECONDS);
    if (AS && PopSound1) AS->PlayOneShot(*PopSound1);
}

}  // namespace vexmoor
