#include "player/RagDollChangeScript.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "multiplayer/RoomService.h"

namespace vexmoor {

namespace {
constexpr std::string_view DAMAGE_PARTICLES_TAG = "PSDamage";  // the rider's damage particle subtree
}

VEX_REGISTER(RagDollChangeScript) {
    type.Field("AnimatedModel", &RagDollChangeScript::AnimatedModel)
        .Field("Ragdoll", &RagDollChangeScript::Ragdoll)
        .Field("viewId", &RagDollChangeScript::viewId)
        .Method("ToggleDead", &RagDollChangeScript::ToggleDead)
        .Method("SendDeath", &RagDollChangeScript::SendDeath)
        .Method("ToggleDeadNetwork", &RagDollChangeScript::ToggleDeadNetwork);
}

void RagDollChangeScript::Awake() {
    Ragdoll->SetActive(false);
    myGameManager = MyGameManager::GetInstance();
}

void RagDollChangeScript::Update() {
    if (myGameManager->getGameStatus() != GameStatus::GameLost || toggledead) return;
    toggledead = true;
    ToggleDead();
}

void RagDollChangeScript::ToggleDead() {
    RoomService& room = RoomService::Current();
    if (!room.IsConnectedAndReady()) {
        SwapToRagdoll();
        return;
    }
    // Online, the owner's client shows the death; the others hear of it from the owner.
    if (!room.IsMine(Owner())) return;
    SwapToRagdoll();
    const std::uint32_t view = room.ViewIdOf(Owner());
    room.RemoteCall(view, "SendDeath", EncodeInt32(static_cast<std::int32_t>(view)));
}

void RagDollChangeScript::SendDeath(int id) {
    engine::Log::Info("PLAYER", "Get Death of" + std::to_string(id));
    engine::Log::Info("PLAYER", id == OwnViewId() ? "Same ID/Player" : "ToggleDeadNetwork");
    ToggleDeadNetwork();
}

int RagDollChangeScript::OwnViewId() const {
    const std::uint32_t view = RoomService::Current().ViewIdOf(Owner());
    return view != 0 ? static_cast<int>(view) : viewId;
}

void RagDollChangeScript::ToggleDeadNetwork() {
    AnimatedModel->SetActive(false);
}

void RagDollChangeScript::SwapToRagdoll() {
    engine::Ref<engine::Rigidbody> riderBody = AnimatedModel->GetComponent<engine::Rigidbody>();
    CopyTransformData(AnimatedModel->GetTransform(), Ragdoll->GetTransform(), riderBody->Velocity());
    AnimatedModel->SetActive(false);
    Ragdoll->SetActive(true);
}

void RagDollChangeScript::CopyTransformData(const engine::Transform& source, engine::Transform& destination,
                                            engine::Vector3 velocity) {
    if (source.Owner().CompareTag(DAMAGE_PARTICLES_TAG)) return;
    if (source.ChildCount() != destination.ChildCount()) {
        engine::Log::Info("PLAYER", "Transforms aren't the same;");
        return;
    }
    for (int i = 0; i < source.ChildCount(); ++i) {
        const engine::Transform& from = *source.GetChild(i);
        engine::Transform& to = *destination.GetChild(i);
        to.SetPositionAndRotation(from.Position(), from.Rotation());
        if (auto* body = to.Owner().GetComponent<engine::Rigidbody>()) body->SetVelocity(velocity);
        CopyTransformData(from, to, velocity);
    }
}

}  // namespace vexmoor
