// The run-state fingerprint that recorded runs are checked against: every part of the state it
// names changes it, and what it does not name leaves it alone.
#include "app/StateHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "core/GameStatus.h"
#include "core/MyGameManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// What a case does to the scene: the body of the run, an object without a body, the run manager.
struct Scene {
    Rigidbody& body;
    GameObject& prop;
    MyGameManager& manager;
};

struct HashCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool changesTheHash;
};

void PrintTo(const HashCase& c, std::ostream* out) {
    *out << c.name;
}

class StateHashTest : public testsupport::LevelTest, public ::testing::WithParamInterface<HashCase> {
protected:
    // A floating body and a plain object in an empty level whose run manager has started its first
    // spawn; one frame has run.
    Scene MakeScene() {
        GameObject& level = MakeTemplate("EmptyLevel");
        MyGameManager& manager = MakeManager([&](MyGameManager& m) { m.TestLevel = &level; });
        GameObject& crate = GameObject::Create("Crate");
        crate.GetTransform().SetPosition({2, 1, 0});
        crate.AddComponent<engine::BoxCollider>();
        auto& body = crate.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        GameObject& prop = GameObject::Create("Prop");
        engine_->RunFrame();
        return {body, prop, manager};
    }
};

TEST_P(StateHashTest, FollowsTheBodiesAndTheRunAndNothingElse) {
    const HashCase& c = GetParam();
    Scene scene = MakeScene();
    const std::uint64_t before = HashRunState();
    EXPECT_EQ(HashRunState(), before) << "the same state hashes alike";

    c.change(scene);
    if (c.changesTheHash) {
        EXPECT_NE(HashRunState(), before);
    } else {
        EXPECT_EQ(HashRunState(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StateHashTest,
    ::testing::Values(HashCase{"BodyPosition",
                               [](Scene& s) {
                                   s.body.GetTransform().SetPosition({2, 1.001f, 0});
                               },
                               true},
                      HashCase{"BodyRotation",
                               [](Scene& s) {
                                   s.body.GetTransform().SetRotation(engine::Quaternion::AngleAxis(1, Vector3::Up()));
                               },
                               true},
                      HashCase{"BodyVelocity",
                               [](Scene& s) {
                                   s.body.SetVelocity({0, 0, 0.5f});
                               },
                               true},
                      HashCase{"BodyAngularVelocity",
                               [](Scene& s) {
                                   s.body.SetAngularVelocity({0.5f, 0, 0});
                               },
                               true},
                      HashCase{"RunStatus", [](Scene& s) { s.manager.SetGameRunning(); }, true},
                      HashCase{"LevelTime", [](Scene& s) { s.manager._LevelTime += 0.25f; }, true},
                      HashCase{"CollectedCoins", [](Scene& s) { s.manager.CollectedCoins += 1; }, true},
                      HashCase{"ObjectWithoutABody",
                               [](Scene& s) {
                                   s.prop.GetTransform().SetPosition({5, 5, 5});
                               },
                               false},
                      HashCase{"BodyMovedBackWhereItWas",
                               [](Scene& s) {
                                   s.body.GetTransform().SetPosition({9, 9, 9});
                                   s.body.GetTransform().SetPosition({2, 1, 0});
                               },
                               false}),
    [](const ::testing::TestParamInfo<HashCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
