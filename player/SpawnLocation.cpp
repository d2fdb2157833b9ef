#include "player/SpawnLocation.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(SpawnLocation) {
    type.Field("_SpawnLocation", &SpawnLocation::_SpawnLocation);
}

void SpawnLocation::Update() {
    _SpawnLocation->SetValue(GetTransform().Position());
    // The position never changes after the level is placed, so one frame is enough.
    SetEnabled(false);
}

void SpawnLocation::OnDestroy() {
    _SpawnLocation->SetValue(engine::Vector3::Zero());
}

}  // namespace vexmoor
