// The coins of the real tutorial level, touched by the rider's bones as the physics reports them:
// each counted once, by bones only, not after the run is lost; the spin handed on without a jump;
// and the HUD's coin icon punching once for a quick run of coins.
#include "levelobjects/CoinBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "levelobjects/CoinAnimate.h"
#include "support/LevelPlaySupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float HIPS_ABOVE_PLAYER = 1.45f;  // barrel radius 0.5 and the hips 0.95 above the rider's root

class CoinBehaviourTest : public testsupport::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        CoinBehaviour::ResetForTests();
        Load(Helpers::EASY_MODE);
        StartRun();
        coins = GameObject::FindGameObjectsWithTag("Coin");
        std::sort(coins.begin(), coins.end(), [](GameObject* a, GameObject* b) {
            return a->GetTransform().Position().x < b->GetTransform().Position().x;
        });
        ASSERT_GE(coins.size(), 3u) << "the tutorial has coins along its line";
    }
    void TearDown() override {
        CoinBehaviour::ResetForTests();
        LevelPlayTest::TearDown();
    }

    // The rider's hips into `coin`, barrel and all, for a few physics steps.
    void RideThrough(GameObject& coin) {
        const Vector3 at = coin.GetTransform().Position();
        Carry({at.x, at.y - HIPS_ABOVE_PLAYER, 0.0f});
    }
    static int Collected() { return Manager().GetCollectedCoins(); }
    static CoinBehaviour& Coin(GameObject& coin) { return *coin.GetComponent<CoinBehaviour>(); }

    std::vector<GameObject*> coins;
};

TEST_F(CoinBehaviourTest, TheRidersBonesCollectEachCoinOnceAndItFliesOffAndGoes) {
    RideThrough(*coins[0]);
    EXPECT_EQ(Collected(), 1) << "several bones in one coin count one";
    EXPECT_TRUE(Coin(*coins[0]).isTriggered);
    EXPECT_TRUE(Coin(*coins[0]).isCollected) << "flying from the next frame on";
    EXPECT_TRUE(Coin(*coins[0]).coinSound->IsPlaying());
    RideThrough(*coins[0]);
    EXPECT_EQ(Collected(), 1) << "a coin counts once";
    EXPECT_TRUE(RunUntil([&] { return !coins[0]->ActiveSelf(); }, 60)) << "hidden half a second later";

    RideThrough(*coins[1]);
    EXPECT_EQ(Collected(), 2);
}

TEST_F(CoinBehaviourTest, OtherBodiesAndALostRunCollectNothing) {
    // A stone rolling through a coin.
    GameObject& stone = GameObject::Create("Stone");
    stone.AddComponent<engine::Rigidbody>();
    stone.AddComponent<engine::SphereCollider>().SetRadius(0.3f);
    stone.GetTransform().SetPosition(coins[2]->GetTransform().Position());
    engine_->RunFrames(3);
    EXPECT_EQ(Collected(), 0);
    EXPECT_FALSE(Coin(*coins[2]).isTriggered);

    // Lost: the ragdoll's bones are bones too, but the run is over.
    ThrowIntoThePit();
    ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameLost; }, 60 * 10));
    GameObject& hips = Below(*Manager().currentPlayer, "Ragdoll/mixamorig:Hips");
    hips.GetTransform().SetPosition(coins[1]->GetTransform().Position());
    engine_->RunFrames(3);
    EXPECT_EQ(Collected(), 0);
    EXPECT_FALSE(Coin(*coins[1]).isTriggered);
}

TEST_F(CoinBehaviourTest, TheSpinPassesToAnotherCoinWithoutAJump) {
    engine_->RunFrames(5);
    GameObject* leader = nullptr;
    GameObject* follower = nullptr;
    for (GameObject* coin : coins)
        (Coin(*coin).instanceId == CoinBehaviour::CopyFromInstanceId ? leader : follower) = coin;
    ASSERT_NE(leader, nullptr);
    ASSERT_NE(follower, nullptr);
    EXPECT_LT(engine::Quaternion::Angle(Coin(*follower).coinTransform->GetTransform().LocalRotation(),
                                        CoinBehaviour::CoinRotation),
              0.01f)
        << "in step with the leader";
    const int leaderId = Coin(*leader).instanceId;
    RideThrough(*leader);
    ASSERT_TRUE(RunUntil([&] { return !leader->ActiveSelf(); }, 60));
    engine_->RunFrame();
    EXPECT_NE(CoinBehaviour::CopyFromInstanceId, leaderId) << "another coin leads";
    // The new leader goes on a degree a frame from where the coins were.
    const engine::Quaternion from = CoinBehaviour::CoinRotation;
    engine_->RunFrame();
    EXPECT_NEAR(engine::Quaternion::Angle(from, CoinBehaviour::CoinRotation), 1.0f, 0.01f);
}

TEST_F(CoinBehaviourTest, TheHudCoinPunchesOnceForCoinsThatComeDuringItsPunch) {
    CoinAnimate& icon = *engine_->GetWorld().FindObjectOfType<CoinAnimate>();
    RideThrough(*coins[0]);
    const std::uint64_t first = icon.tweenId;
    EXPECT_NE(first, 0u);
    EXPECT_TRUE(engine::Tween::IsTweening(first));
    RideThrough(*coins[1]);  // 3 frames later: the punch of 0.15 s still runs
    EXPECT_EQ(icon.tweenId, first) << "taken in without a second punch";
    EXPECT_EQ(icon.coinsGet, 2);
    engine_->RunFrames(20);
    EXPECT_FALSE(engine::Tween::IsTweening(first));
    EXPECT_EQ(icon.CoinImage->GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f})) << "back where it started";
    RideThrough(*coins[2]);
    EXPECT_NE(icon.tweenId, first);
}

}  // namespace
}  // namespace vexmoor
