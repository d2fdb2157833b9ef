#pragma once

#include "core/VectorVariable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The level's spawn point. It publishes its world position once, on its first frame after the
// level has been spawned, through the shared spawn position variable that the run manager waits
// on; when the level goes away it writes zero, so that a restart waits for the new level's point
// instead of reusing the old one. A point placed exactly at the world origin reads as no point.
class SpawnLocation : public engine::Component {
public:
    void Update() override;
    void OnDestroy() override;

    // --- designer-set
    engine::Ref<VectorVariable> _SpawnLocation;  // the spawn position, shared with the run manager
};

}  // namespace vexmoor
