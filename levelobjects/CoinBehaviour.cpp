#include "levelobjects/CoinBehaviour.h"

#include <string>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace vexmoor {

namespace {

constexpr float SHRINK_SECONDS = 0.2f;
constexpr float FLY_SECONDS = 1.0f;
constexpr float FLY_UP = 5.0f;
constexpr float FLY_ALONG = 2.0f;

}  // namespace

VEX_REGISTER(CoinBehaviour) {
    type.Field("coinSound", &CoinBehaviour::coinSound)
        .Field("coinTransform", &CoinBehaviour::coinTransform)
        .Method("DestroyObject", &CoinBehaviour::DestroyObject);
}

void CoinBehaviour::Awake() {
    gameManager = MyGameManager::GetInstance();
    instanceId = nextInstanceId_++;
    if (CopyFromInstanceId == -1) CopyFromInstanceId = instanceId;
}

void CoinBehaviour::Update() {
    if (CopyFromInstanceId == -1) CopyFromInstanceId = instanceId;
    if (CopyFromInstanceId == instanceId) {
        engine::Transform& spun = coinTransform->GetTransform();
        spun.Rotate({0.0f, SPIN_DEGREES_PER_FRAME, 0.0f}, false);
        CoinRotation = spun.LocalRotation();
    } else {
        coinTransform->GetTransform().SetLocalRotation(CoinRotation);
    }

    if (!isTriggered || isCollected) return;
    isCollected = true;
    engine::GameObject& coin = Owner();
    const engine::Vector3 at = GetTransform().LocalPosition();
    engine::Tween::Scale(coin, engine::Vector3::Zero(), SHRINK_SECONDS);
    // Up and along at once, as two moves of the local position's own axes.
    engine::Tween::Value(coin, at.y, at.y + FLY_UP, FLY_SECONDS, [this](float y) {
        engine::Vector3 p = GetTransform().LocalPosition();
        p.y = y;
        GetTransform().SetLocalPosition(p);
    });
    engine::Tween::Value(coin, at.x, at.x + FLY_ALONG, FLY_SECONDS, [this](float x) {
        engine::Vector3 p = GetTransform().LocalPosition();
        p.x = x;
        GetTransform().SetLocalPosition(p);
    });
    Invoke("DestroyObject", HIDE_DELAY);
}

void CoinBehaviour::OnDisable() {
    // Whichever coin runs its frame next leads the spin on from the rotation it shows.
    CopyFromInstanceId = -1;
}

void CoinBehaviour::OnTriggerEnter(engine::Collider& other) {
    if (gameManager->getGameStatus() == GameStatus::GameLost) return;
    if (!other.Owner().Name().starts_with(BONE_PREFIX) || isTriggered) return;
    coinSound->Play();
    isTriggered = true;
    gameManager->CoinCollected(GetTransform().SiblingIndex());
}

void CoinBehaviour::DestroyObject() {
    Owner().SetActive(false);
}

void CoinBehaviour::ResetForTests() {
    CopyFromInstanceId = -1;
    CoinRotation = engine::Quaternion::Identity();
}

}  // namespace vexmoor
