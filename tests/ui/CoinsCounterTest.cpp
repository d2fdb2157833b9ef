#include "ui/CoinsCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "progress/GameData.h"
#include "support/HudTestSupport.h"

namespace vexmoor {
namespace {

int Shown(const engine::Ref<engine::Text>& text) {
    return std::stoi(text->text);
}

using CoinsCounterTest = testsupport::LevelTest;

struct CountCase {
    int from;
    int to;
    float timeScale = 1.0f;  // 0: the finish freeze, under which the level's payout lands
    friend void PrintTo(const CountCase& c, std::ostream* os) {
        *os << c.from << " to " << c.to << " at time scale " << c.timeScale;
    }
};

class CoinsCounterCountTest : public CoinsCounterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CoinsCounterCountTest, CountsToTheNewBalanceInWholeStepsThenSavesItOnce) {
    const CountCase& c = GetParam();
    GameData::GetInstance()._Coins(c.from);
    CoinsCounter& counter = hudtest::MakeCounter<CoinsCounter>("Coins");
    EXPECT_EQ(counter.coinText->text, std::to_string(c.from)) << "shown from its creation";
    engine_->RunFrames(2);
    ASSERT_EQ(Shown(counter.coinText), c.from);

    engine::Time::SetTimeScale(c.timeScale);
    GameData::GetInstance()._Coins(c.to);
    const hudtest::SaveCounter saves;
    const int direction = c.to > c.from ? 1 : -1;
    std::vector<int> shown{c.from};
    // Every frame moves by a coin at least, so the count is over within |to - from| frames.
    const int limit = std::abs(c.to - c.from) + 1;
    for (int frame = 0; frame < limit && shown.back() != c.to; ++frame) {
        engine_->RunFrame();
        shown.push_back(Shown(counter.coinText));
        const int step = (shown.back() - shown[shown.size() - 2]) * direction;
        EXPECT_GE(step, 1) << "frame " << frame;
        EXPECT_LE((shown.back() - c.to) * direction, 0) << "past the balance at frame " << frame;
        EXPECT_EQ(counter.coinText->text, std::to_string(shown.back())) << "a plain whole number";
    }
    ASSERT_EQ(shown.back(), c.to);
    EXPECT_TRUE(counter.isRunning);
    EXPECT_EQ(saves.SavesSince(), 0) << "nothing is saved while counting";
    if (std::abs(c.to - c.from) > 100) {
        EXPECT_GT(shown.size(), 10U) << "counted, not jumped";
    }

    engine_->RunFrame();
    EXPECT_FALSE(counter.isRunning);
    EXPECT_EQ(counter.tParam, 0.0f);
    EXPECT_EQ(GameData::GetInstance()._Coins(), c.to);
    engine_->RunFrames(5);
    EXPECT_EQ(saves.SavesSince(), 1);
    EXPECT_EQ(Shown(counter.coinText), c.to);
    engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Balances, CoinsCounterCountTest,
                         ::testing::Values(CountCase{100, 600}, CountCase{600, 100}, CountCase{0, 1}, CountCase{5, 4},
                                           CountCase{0, 25000}, CountCase{100, 600, 0.0f}));

TEST_F(CoinsCounterTest, ShownAgainItShowsTheBalanceAtOnceWithoutCountingOrSaving) {
    GameData::GetInstance()._Coins(100);
    CoinsCounter& counter = hudtest::MakeCounter<CoinsCounter>("Coins");
    engine_->RunFrame();
    counter.Owner().SetActive(false);
    GameData::GetInstance()._Coins(350);
    const hudtest::SaveCounter saves;

    counter.Owner().SetActive(true);
    EXPECT_EQ(counter.coinText->text, "350");
    engine_->RunFrames(3);
    EXPECT_EQ(counter.coinText->text, "350");
    EXPECT_FALSE(counter.isRunning);
    EXPECT_EQ(saves.SavesSince(), 0);
}

}  // namespace
}  // namespace vexmoor
