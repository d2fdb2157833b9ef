#include "core/GameObjectVariable.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NullReferenceError.h"

namespace {

using engine::GameObject;
using vexmoor::GameObjectVariable;

TEST(GameObjectVariableTest, HoldsAnObjectUntilItIsDestroyed) {
    engine::Engine engine({.headless = true});
    GameObject& player = GameObject::Create("Player");
    GameObject& other = GameObject::Create("Other");

    GameObjectVariable current(&player);
    EXPECT_EQ(current.Value.Get(), &player);
    current.SetValue(&other);
    EXPECT_EQ(current.Value.Get(), &other);
    EXPECT_EQ(GameObjectVariable().Value, nullptr);

    GameObject::Destroy(other);
    engine.RunFrame();
    EXPECT_EQ(current.Value, nullptr);
    EXPECT_THROW((void)current.Value->Name(), engine::NullReferenceError);
}

}  // namespace
