/*
 * Follows one handle through its object's life: unset, set and copied, unset again after the frame
 * that carries out the destroy, and still unset once the slot has a new owner.
 */
#include "engine/scene/Ref.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

TEST(RefTest, ReadsAsNoneOnceItsObjectIsGoneAndNeverMatchesAReusedSlot) {
    engine::Engine engine({.headless = true});
    engine::Ref<engine::GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty->SetActive(false), engine::NullReferenceError);

    engine::GameObject& first = engine::GameObject::Create("First");
    engine::Ref<engine::GameObject> ref(&first);
    const engine::Ref<engine::GameObject> copy = ref;
    EXPECT_EQ(ref.Get(), &first);
    EXPECT_TRUE(copy == ref);

    // Read now, because `first` dangles once the frame below has run.
    const std::uint32_t slot = first.HandleSlot();
    engine::GameObject::Destroy(first);
    engine.RunFrame();
    EXPECT_FALSE(ref.IsSet());
    EXPECT_THROW((void)ref->Name(), engine::NullReferenceError);

    // The freed slot is handed out again; the old handle must not see the newcomer.
    engine::GameObject& second = engine::GameObject::Create("Second");
    // Without the same slot, the check below would pass and prove nothing about reuse.
    ASSERT_EQ(second.HandleSlot(), slot) << "the scenario needs the slot to be reused";
    EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
