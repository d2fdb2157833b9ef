/*
 * Checks what World::Spawn carries over when it copies an object: components, field values, tags,
 * placement and the enabled state. The main concern is references: one that points into the copied
 * hierarchy must point to the matching part of the copy, while one that points elsewhere keeps its
 * target. Sources come from a separate template world or from the live world itself, and the three
 * tests between them use the plain, the position-and-rotation and the parent form of Spawn.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Carries one field of each kind a copy must handle: a plain number, a list of values, a reference
// to an object, a reference to a component, and a list of references.
class SpawnTestLink : public engine::Component {
public:
    float speed = 1.0f;
    std::vector<int> path;
    Ref<GameObject> target;
    Ref<SpawnTestLink> partner;
    std::vector<Ref<GameObject>> waypoints;
};

VEX_REGISTER(SpawnTestLink) {
    type.Field("speed", &SpawnTestLink::speed)
        .Field("path", &SpawnTestLink::path)
        .Field("target", &SpawnTestLink::target)
        .Field("partner", &SpawnTestLink::partner)
        .Field("waypoints", &SpawnTestLink::waypoints);
}

class SpawnTest : public ::testing::Test {
protected:
    engine::Engine engine{{.headless = true}};
    engine::World& world = engine.GetWorld();
    // Sources built here live in a different world from their copies, so a reference left pointing
    // at the source would cross worlds.
    engine::World templates{false};
};

TEST_F(SpawnTest, CopyRepointsReferencesInsideTheHierarchyAndKeepsOutsideOnes) {
    GameObject& outside = world.CreateObject("Outside");
    GameObject& root = templates.CreateObject("Level");
    GameObject& a = templates.CreateObject("A", &root.GetTransform());
    GameObject& b = templates.CreateObject("B", &root.GetTransform());
    a.GetTransform().SetLocalPosition({1, 2, 3});
    b.SetTag("barrel");
    auto& linkA = a.AddComponent<SpawnTestLink>();
    auto& linkB = b.AddComponent<SpawnTestLink>();
    linkA.speed = 4.5f;
    linkA.path = {3, 1, 2};
    linkA.target = &b;
    linkA.partner = &linkB;
    // The list mixes an inside and an outside target, so its elements have to be judged one by one
    // and not the list as a whole.
    linkA.waypoints = {&root, &outside};
    linkB.target = &outside;

    GameObject& copy = world.Spawn(root);
    // The children are dereferenced by index below, so a wrong count has to end the test here.
    ASSERT_EQ(copy.GetTransform().ChildCount(), 2);
    GameObject& copyA = copy.GetTransform().GetChild(0)->Owner();
    GameObject& copyB = copy.GetTransform().GetChild(1)->Owner();
    EXPECT_EQ(copyA.Name(), "A");
    EXPECT_EQ(copyB.Tag(), "barrel");
    EXPECT_EQ(copyA.GetTransform().LocalPosition(), engine::Vector3(1, 2, 3));

    auto* copyLinkA = copyA.GetComponent<SpawnTestLink>();
    auto* copyLinkB = copyB.GetComponent<SpawnTestLink>();
    ASSERT_NE(copyLinkA, nullptr);
    ASSERT_NE(copyLinkB, nullptr);
    EXPECT_NE(copyLinkA, &linkA);
    EXPECT_FLOAT_EQ(copyLinkA->speed, 4.5f);
    EXPECT_EQ(copyLinkA->path, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(copyLinkA->target.Get(), &copyB);
    EXPECT_EQ(copyLinkA->partner.Get(), copyLinkB);
    EXPECT_EQ(copyLinkA->waypoints[0].Get(), &copy);
    EXPECT_EQ(copyLinkA->waypoints[1].Get(), &outside) << "references leaving the copied hierarchy stay";
    EXPECT_EQ(copyLinkB->target.Get(), &outside);
    // The original is untouched.
    EXPECT_EQ(linkA.target.Get(), &b);
    // Repointing must write to the copy's fields only; the source keeps its own links and can be
    // spawned again.
    EXPECT_EQ(linkA.partner.Get(), &linkB);
}

TEST_F(SpawnTest, CopyOfALiveObjectIsIndependent) {
    GameObject& original = world.CreateObject("Original");
    auto& link = original.AddComponent<SpawnTestLink>();
    // A reference to itself is the smallest case of an inside reference: the copy must end up
    // pointing at itself.
    link.target = &original;
    GameObject& copy = world.Spawn(original, {5, 0, 0}, engine::Quaternion::Euler(0, 90, 0));
    // Changed after the spawn, so the copy must still hold the default 1.0 it was made with.
    link.speed = 9;
    auto* copied = copy.GetComponent<SpawnTestLink>();
    EXPECT_FLOAT_EQ(copied->speed, 1.0f);
    EXPECT_EQ(copied->target.Get(), &copy);
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vector3(5, 0, 0));
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(SpawnTest, CopyUnderAParentKeepsLocalPlacementAndDisabledState) {
    GameObject& backup = world.CreateObject("Backup");
    backup.GetTransform().SetPosition({10, 0, 0});
    GameObject& piece = templates.CreateObject("Piece");
    piece.GetTransform().SetLocalPosition({1, 0, 0});
    piece.AddComponent<SpawnTestLink>().SetEnabled(false);
    GameObject& copy = world.Spawn(piece, &backup.GetTransform());
    EXPECT_EQ(copy.GetTransform().Parent(), &backup.GetTransform());
    // The local offset (1,0,0) is kept under a parent at (10,0,0), which gives world x = 10 + 1 =
    // 11.
    EXPECT_EQ(copy.GetTransform().Position(), engine::Vector3(11, 0, 0));
    EXPECT_FALSE(copy.GetComponent<SpawnTestLink>()->Enabled());
}

}  // namespace
