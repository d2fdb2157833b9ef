#include "levelobjects/WrenchThrower.h"

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Transform.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

namespace {

constexpr float LIFT = 0.2f;          // of Force, upwards, with the throw
constexpr float TUMBLE = 5.0f;        // of Force, about the world x axis
constexpr float TUMBLE_SIDES = 0.2f;  // of Force, about y and z

bool RunLost() {
    const MyGameManager* manager = MyGameManager::GetInstance();
    return manager != nullptr && manager->getGameStatus() == GameStatus::GameLost;
}

void Light(engine::MeshRenderer* renderer, engine::Color color) {
    if (renderer == nullptr) return;
    if (engine::Material* own = renderer->material()) own->color = color;
}

}  // namespace

VEX_REGISTER(WrenchThrower) {
    type.Field("Wrench", &WrenchThrower::Wrench)
        .Field("StartPosition", &WrenchThrower::StartPosition)
        .Field("Force", &WrenchThrower::Force)
        .Field("arch", &WrenchThrower::arch)
        .Field("WrenchThrowerSound", &WrenchThrower::WrenchThrowerSound);
}

void WrenchThrower::Start() {
    if (!PieceReferences::Require(*this, {{"Wrench", Wrench.IsSet()}, {"StartPosition", StartPosition.IsSet()}}))
        return;
    PieceReferences::WarnSilent(*this, {{"WrenchThrowerSound", WrenchThrowerSound.IsSet()}});
    if (arch) meshRenderer = arch->GetComponent<engine::MeshRenderer>();
    engine::Transform& self = GetTransform();
    // The wrench of an earlier life of this thrower, copied along with the level.
    if (self.ChildCount() > WRENCH_CHILD) engine::GameObject::Destroy(self.GetChild(WRENCH_CHILD)->Owner());
    engine::GameObject& wrench = engine::GameObject::Instantiate(*Wrench, &self);
    CurrentWrench = &wrench;
    rb = wrench.GetComponent<engine::Rigidbody>();
    if (!PieceReferences::Require(*this, {{"Wrench's Rigidbody", rb.IsSet()}})) return;
    StartCoroutine(ThrowWrench());
}

engine::Coroutine WrenchThrower::ThrowWrench() {
    for (;;) {
        if (RunLost()) co_return;
        engine::GameObject* wrench = CurrentWrench.Get();
        engine::Rigidbody* body = rb.Get();
        const engine::GameObject* start = StartPosition.Get();
        if (wrench == nullptr || body == nullptr || start == nullptr) co_return;

        wrench->SetActive(false);
        wrench->GetTransform().SetRotation(engine::Quaternion::Identity());
        body->SetVelocity(engine::Vector3::Zero());  // the spin of the last throw is kept
        wrench->GetTransform().SetPosition(start->GetTransform().Position());
        wrench->SetActive(true);
        // The rotation was just cleared, so the body's axes are the world's: across the course.
        body->AddRelativeForce({0.0f, LIFT * Force, -Force}, engine::ForceMode::Impulse);
        body->AddTorque({TUMBLE * Force, TUMBLE_SIDES * Force, TUMBLE_SIDES * Force}, engine::ForceMode::Impulse);

        Light(meshRenderer.Get(), engine::Color::White());
        co_await engine::WaitForSeconds(WHITE_SECONDS);
        Light(meshRenderer.Get(), engine::Color::Red());
        if (engine::AudioSource* sound = WrenchThrowerSound.Get()) sound->Play();
        co_await engine::WaitForSeconds(RED_SECONDS);
    }
}

}  // namespace vexmoor
