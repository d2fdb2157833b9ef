#include "ui/CollectedCoinsCounter.h"

#include <gtest/gtest.h>

#include "core/MyGameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

using CollectedCoinsCounterTest = hudtest::HudTest;

TEST_F(CollectedCoinsCounterTest, FollowsTheRunsCountAtOnce) {
    MyGameManager& run = MakeRun();
    run.CollectedCoins = 3;
    CollectedCoinsCounter& counter = hudtest::MakeCounter<CollectedCoinsCounter>("Collected");
    EXPECT_EQ(counter.coinText->text, "3") << "shown from its creation";

    run.CoinCollected(0);
    run.CoinCollected(1);
    engine_->RunFrame();
    EXPECT_EQ(counter.coinText->text, "5") << "no counting up";
    EXPECT_EQ(counter.coins, 5);

    run.CollectedCoins = 2;  // a continue goes back to the checkpoint's count
    engine_->RunFrame();
    EXPECT_EQ(counter.coinText->text, "2");

    counter.Owner().SetActive(false);
    run.CollectedCoins = 9;
    counter.Owner().SetActive(true);
    EXPECT_EQ(counter.coinText->text, "9") << "shown on activation, before a frame";
}

}  // namespace
}  // namespace vexmoor
