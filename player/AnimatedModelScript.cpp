#include "player/AnimatedModelScript.h"

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/Health.h"

namespace vexmoor {

VEX_REGISTER(AnimatedModelScript) {
    type.Field("SkeletonAngularSpeed", &AnimatedModelScript::SkeletonAngularSpeed)
        .Field("SkeletonMaxAnuglarSpeed", &AnimatedModelScript::SkeletonMaxAnuglarSpeed)
        .Field("CenterOfMass", &AnimatedModelScript::CenterOfMass)
        .Field("BarrelSpeed", &AnimatedModelScript::BarrelSpeed)
        .Field("_Difficutly", &AnimatedModelScript::_Difficutly)
        .Field("IsBreakPressed", &AnimatedModelScript::IsBreakPressed);
}

void AnimatedModelScript::Start() {
    gameManager = MyGameManager::GetInstance();
    _Health = engine::Engine::Current().GetWorld().FindObjectOfType<Health>();
    SkeletonRB = Owner().GetComponent<engine::Rigidbody>();
}

void AnimatedModelScript::OnCollisionEnter(const engine::Collision& collision) {
    _Health->CollisionEnter(collision);
}

void AnimatedModelScript::OnCollisionStay(const engine::Collision& collision) {
    _Health->CollisionStay(collision);
}

void AnimatedModelScript::OnCollisionExit(const engine::Collision& collision) {
    _Health->CollisionExit(collision);
}

}  // namespace vexmoor
