// The real sand bank: the barrel touching it throws dust only while the run is running and the
// barrel spins faster than 5 rad/s (either way), the spray turned by the spin's direction and
// placed where the barrel touches; other bodies throw none.
#include "levelobjects/DustOnSand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "support/WaterTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::water::Frames;

class DustOnSandTest : public testsupport::water::WaterTest {
protected:
    FloatVariable& Spin() { return Asset<FloatVariable>("Variables/BarrelAngularSpeed"); }
    static engine::ParticleSystem& Dust(GameObject& piece) {
        return *Below(piece, "Dust").GetComponent<engine::ParticleSystem>();
    }
};

TEST_F(DustOnSandTest, TheBarrelThrowsDustOnlyWhenSpinningFasterThanFiveEitherWay) {
    Run();
    GameObject& piece = Place("SandDust", {0, 0, 0});
    DustOnSand& sand = *piece.GetComponent<DustOnSand>();
    engine::ParticleSystem& dust = Dust(piece);
    ASSERT_EQ(sand.dust.Get(), &dust);
    engine::Rigidbody& barrel = BarrelStandIn({1.0f, 0.55f, 0});
    Step(Frames(0.5f));  // settled on the sand
    struct Case {
        float spin;
        bool emits;
    };
    for (const Case c : {Case{6.0f, true}, Case{-6.0f, true}, Case{12.0f, true}, Case{5.0f, false}, Case{-5.0f, false},
                         Case{4.0f, false}, Case{-2.0f, false}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.spin);
        Spin().Value = c.spin;
        dust.Clear();
        Step(10);
        EXPECT_EQ(dust.ParticleCount() > 0, c.emits);
        if (c.emits) {
            EXPECT_GE(dust.ParticleCount(), 8) << "one a step";
        }
        EXPECT_FLOAT_EQ(sand.abs, std::fabs(c.spin));
        const engine::Quaternion expected = engine::Quaternion::Euler(4.783f, c.spin < 0 ? -107.0f : 107.0f, 91.46f);
        EXPECT_LT(engine::Quaternion::Angle(dust.GetTransform().Rotation(), expected), 0.1f);
        // At the contact, under the barrel.
        const Vector3 at = dust.GetTransform().Position();
        EXPECT_NEAR(at.x, barrel.Position().x, 0.1f);
        EXPECT_NEAR(at.y, 0.0f, 0.06f);
    }
}

TEST_F(DustOnSandTest, NoDustWhileTheRunIsNotRunningOrFromOtherBodies) {
    struct Case {
        const char* name;
        bool running;
        std::string tag;
    };
    for (const Case& c : {Case{"not running", false, "barrel"}, Case{"another body", true, "Untagged"},
                          Case{"a bone", true, "Skeleton"}}) {
        SCOPED_TRACE(c.name);
        MyGameManager& run = Run();
        if (!c.running) run.SetGameStatus(GameStatus::GameLost, false);
        GameObject& piece = Place("SandDust", {0, 0, 0});
        engine::ParticleSystem& dust = Dust(piece);
        const Vector3 dustAt = dust.GetTransform().Position();
        engine::Rigidbody& body = Ball({-1.0f, 0.55f, 0}, 100.0f, c.tag);
        Spin().Value = 20.0f;
        Step(Frames(0.6f));
        EXPECT_EQ(dust.ParticleCount(), 0);
        EXPECT_EQ(dust.GetTransform().Position(), dustAt) << "the dust is not moved";
        GameObject::Destroy(piece);
        GameObject::Destroy(body.Owner());
        GameObject::Destroy(run.Owner());
        Step();
        MyGameManager::ResetForTests();
    }
}

}  // namespace
}  // namespace vexmoor
