#include "player/FollowBone.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(FollowBone) {
    type.Field("Bone", &FollowBone::Bone);
}

void FollowBone::LateUpdate() {
    if (!Bone) return;
    const engine::Transform& bone = Bone->GetTransform();
    if (!placed) {
        offsetPosition = bone.InverseTransformPoint(GetTransform().Position());
        offsetRotation = engine::Quaternion::Inverse(bone.Rotation()) * GetTransform().Rotation();
        placed = true;
    }
    GetTransform().SetPositionAndRotation(bone.TransformPoint(offsetPosition), bone.Rotation() * offsetRotation);
}

}  // namespace vexmoor
