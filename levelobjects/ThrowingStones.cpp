#include "levelobjects/ThrowingStones.h"

#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/scene/Transform.h"

namespace vexmoor {

VEX_REGISTER(ThrowingStones) {
    type.Field("ThrowingStone", &ThrowingStones::ThrowingStone)
        .Field("Position", &ThrowingStones::Position)
        .Field("ThrowEvery", &ThrowingStones::ThrowEvery)
        .Method("CreateStone", &ThrowingStones::CreateStone);
}

void ThrowingStones::Start() {
    CreateStone();
    if (ThrowEvery > 0.0f) InvokeRepeating("CreateStone", ThrowEvery, ThrowEvery);
}

void ThrowingStones::CreateStone() {
    if (!ThrowingStone || !Position) {
        engine::Log::WarningOnce(
            "stones-" + std::to_string(Owner().InstanceId()), "LEVEL",
            "stone launcher " + Owner().Name() + " needs its ThrowingStone and Position: it throws nothing");
        return;
    }
    engine::GameObject& stone = engine::GameObject::Instantiate(*ThrowingStone, &GetTransform());
    stone.GetTransform().SetPosition(Position->GetTransform().Position());
    Clone = &stone;
}

}  // namespace vexmoor
