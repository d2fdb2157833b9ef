#include "levelobjects/BucketFall.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "levelobjects/PieceReferences.h"

namespace vexmoor {

VEX_REGISTER(BucketFall) {
    type.Field("bucket", &BucketFall::bucket);
}

void BucketFall::Start() {
    PieceReferences::Require(*this, {{"bucket", bucket.IsSet()}});
}

void BucketFall::OnTriggerEnter(engine::Collider& other) {
    if (!Enabled() || !bucket || !other.Owner().CompareTag(Helpers::BARREL_TAG)) return;
    if (bucket->IsKinematic()) bucket->SetIsKinematic(false);
}

}  // namespace vexmoor
