// A stand-in for the HUD's part on the level-finished event in the panel tests: a fresh copy of
// the level-complete panel template for every finish.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace vexmoor::testsupport {

class PanelSpawner : public engine::Component {
public:
    void Spawn() { spawned = &engine::GameObject::Instantiate(*panelTemplate); }
    engine::GameObject* panelTemplate = nullptr;
    engine::Ref<engine::GameObject> spawned;
};

}  // namespace vexmoor::testsupport
