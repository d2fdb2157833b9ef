#include "ui/ChooseBarrel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/IntVariable.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "src/debug/LogCapture.h"
#include "support/LevelTestSupport.h"
#include "support/Near.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::Within;

// The final scale of the picked barrel and also of its reward label. Only width and height grow.
constexpr Vector3 PICKED_SCALE{1.35f, 1.35f, 1.0f};

// The barrels part of a level-complete panel: barrels, a hidden reward label behind each, the
// total text and the hidden payout panel.
class ChooseBarrelTest : public testsupport::LevelTest {
protected:
    // The total is registered as an asset before any template is built, since BuildTemplate puts
    // the pointer into the chooser. The asset store owns the variable and totalCoins only borrows
    // it.
    void SetUp() override {
        LevelTest::SetUp();
        Assets().Add("Test/Barrels/TotalCoins", std::make_unique<IntVariable>());
        totalCoins = &Asset<IntVariable>("Test/Barrels/TotalCoins");
    }

    // The two counts are separate so that a test can ask for many draws without as many barrels.
    // Everything is wired on the template, so a test may still change it before Spawn makes the
    // copy.
    GameObject& BuildTemplate(int barrels, int labels) {
        GameObject& root = MakeTemplate("ChooseBarrel");
        ChooseBarrel& chooser = root.AddComponent<ChooseBarrel>();
        for (int i = 0; i < barrels; ++i)
            chooser.Barrels.emplace_back(&MakeTemplateChild(root, "Barrel" + std::to_string(i)));
        for (int i = 0; i < labels; ++i) {
            // The label sits under a holder object and it is the holder that is hidden. Holder()
            // depends on this parent and child arrangement.
            GameObject& holder = MakeTemplateChild(root, "Reward" + std::to_string(i));
            holder.SetActive(false);
            engine::Text& label = MakeTemplateChild(holder, "Label").AddComponent<engine::Text>();
            label.text = "?";
            chooser.textBehind.emplace_back(&label);
        }
        chooser.coins.resize(static_cast<std::size_t>(labels));
        engine::Text& total = MakeTemplateChild(root, "Total").AddComponent<engine::Text>();
        total.text = "authored total";
        chooser.TotalCoinsText = &total;
        GameObject& bottom = MakeTemplateChild(root, "BottomPanel");
        bottom.SetActive(false);
        chooser.BottomPanel = &bottom;
        chooser._TotalCoins = totalCoins;
        return root;
    }

    // A fresh panel copy after its first frame (the rewards are drawn).
    ChooseBarrel& Spawn(const GameObject& original) {
        // Returns the chooser of the copy, not of the template. The frame has to run before
        // returning, because the rewards do not exist until then.
        GameObject& copy = GameObject::Instantiate(original);
        engine_->RunFrame();
        return *copy.GetComponent<ChooseBarrel>();
    }
    ChooseBarrel& SpawnPanel(int barrels = 3) { return Spawn(BuildTemplate(barrels, barrels)); }

    static GameObject& Barrel(const ChooseBarrel& chooser, int i) { return *chooser.Barrels.at(i); }
    // Climbs from the label to its parent, the object that the reveal shows and scales.
    static GameObject& Holder(const ChooseBarrel& chooser, int i) {
        return chooser.textBehind.at(i)->GetTransform().Parent()->Owner();
    }
    // Looks at the object's own active flag, so the state of its parents plays no part.
    static bool Shown(const GameObject& object) { return object.ActiveSelf(); }

    // Runs frames until `seconds` of game time have passed since `start`.
    void RunUntil(double start, double seconds) {
        while (engine::Time::GameTimeAsDouble() - start < seconds - 1e-6) engine_->RunFrame();
    }

    IntVariable* totalCoins = nullptr;
};

// --- rewards

TEST_F(ChooseBarrelTest, RewardTableHoldsElevenRewardsEachOnceMoreThanTheNextLargerOne) {
    // The expected table in order, as reward and number of copies. The copies run from 11 down to
    // 1 and add up to 66, the size checked below.
    struct Entry {
        int reward;
        int copies;
    };
    const std::vector<Entry> expected = {{2, 11}, {5, 10}, {10, 9}, {15, 8}, {20, 7}, {25, 6},
                                         {30, 5}, {35, 4}, {40, 3}, {45, 2}, {50, 1}};
    // A chooser made without any panel is enough, since the table is filled on construction.
    const ChooseBarrel chooser;
    ASSERT_EQ(chooser.values.size(), 66u);
    std::size_t at = 0;
    for (const Entry& e : expected) {
        SCOPED_TRACE(e.reward);
        for (int i = 0; i < e.copies; ++i, ++at) {
            // Stops the test before an index past the end is read. The check after the loops then
            // makes sure that no entries are left over.
            ASSERT_LT(at, chooser.values.size());
            EXPECT_EQ(chooser.values[at], e.reward) << "entry " << at;
        }
    }
    EXPECT_EQ(at, chooser.values.size());
}

TEST_F(ChooseBarrelTest, EachLabelShowsItsBarrelsRewardDrawnOnTheFirstFrameAndStaysHidden) {
    // The seed must be set before the panel is spawned, as the draw happens in the panel's first
    // frame.
    engine::Random::SeedShared(11);
    const ChooseBarrel& chooser = SpawnPanel();
    const std::set<int> table(chooser.values.begin(), chooser.values.end());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(table.contains(chooser.coins[i]));
        EXPECT_EQ(chooser.textBehind[i]->text, "+" + std::to_string(chooser.coins[i]));
        EXPECT_FALSE(Shown(Holder(chooser, i)));
    }
    EXPECT_FALSE(chooser.IsAnyClicked);
    EXPECT_EQ(chooser.TotalCoinsText->text, "authored total");
    EXPECT_FALSE(Shown(*chooser.BottomPanel));

    // The same seed draws the same rewards.
    const std::vector<int> first = chooser.coins;
    // Seeding again puts the shared generator back to the same start, so a second panel must
    // repeat the rewards copied from the first.
    engine::Random::SeedShared(11);
    EXPECT_EQ(SpawnPanel().coins, first);
}

TEST_F(ChooseBarrelTest, DrawsReachEveryTableEntryAndFavourSmallRewards) {
    engine::Random::SeedShared(5);
    // One barrel is enough here, because the number of draws follows the labels. A thousand labels
    // give a thousand draws in a single frame.
    GameObject& original = BuildTemplate(1, 1000);
    original.GetComponent<ChooseBarrel>()->coins.clear();  // unsized by the designer: sized to the labels
    const ChooseBarrel& chooser = Spawn(original);
    ASSERT_EQ(chooser.coins.size(), 1000u);
    std::map<int, int> drawn;
    for (int coins : chooser.coins) ++drawn[coins];
    std::map<int, int> table;
    for (int value : chooser.values) table[value] = 0;
    // Equal sizes, together with the membership check below, mean that every reward was drawn at
    // least once. The sizes are compared before drawn[50] is used, because operator[] would add a
    // missing key.
    EXPECT_EQ(drawn.size(), table.size());
    for (const auto& [reward, count] : drawn) EXPECT_TRUE(table.contains(reward)) << reward;
    // Expected about 167 twos against 15 fifties.
    EXPECT_GT(drawn[2], 3 * drawn[50]);
}

// --- picking

TEST_F(ChooseBarrelTest, OnlyTheFirstClickCountsAndTheTotalShowsOnlyThePickedReward) {
    ChooseBarrel& chooser = SpawnPanel();
    chooser.coins = {5, 15, 40};
    totalCoins->Value = 37;  // collected coins and the difficulty bonus

    engine::LogCapture log;
    EXPECT_TRUE(chooser.CallMethod("BarrelClicked", 3));  // no such barrel
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no barrel 3"));
    EXPECT_FALSE(chooser.IsAnyClicked);

    EXPECT_TRUE(chooser.CallMethod("BarrelClicked", 1));
    EXPECT_TRUE(chooser.IsAnyClicked);
    EXPECT_EQ(totalCoins->Value, 52);
    chooser.CallMethod("BarrelClicked", 0);
    chooser.CallMethod("BarrelClicked", 2);
    chooser.CallMethod("BarrelClicked", 1);
    EXPECT_EQ(totalCoins->Value, 52);

    engine_->RunFrames(5 * 60);  // longer than any reveal
    EXPECT_EQ(chooser.TotalCoinsText->text, "52");
    EXPECT_TRUE(Shown(*chooser.BottomPanel));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shown(Holder(chooser, i))) << i;
    EXPECT_TRUE(Within(Barrel(chooser, 1).GetTransform().LocalScale(), PICKED_SCALE));
    EXPECT_TRUE(Within(Barrel(chooser, 0).GetTransform().LocalScale(), Vector3::One())) << "ignored click";
    EXPECT_TRUE(Within(Barrel(chooser, 2).GetTransform().LocalScale(), Vector3::One())) << "ignored click";
    EXPECT_EQ(totalCoins->Value, 52);
}

TEST_F(ChooseBarrelTest, ThePickedBarrelGrowsForASecondAndSpinsOneToTwoSecondsThenItsRewardShows) {
    engine::Random::SeedShared(3);
    ChooseBarrel& chooser = SpawnPanel();
    GameObject& barrel = Barrel(chooser, 0);
    const engine::Quaternion start = barrel.GetTransform().Rotation();
    const double clicked = engine::Time::GameTimeAsDouble();
    chooser.BarrelClicked(0);

    float largestTurn = 0.0f;
    double spinEnd = 0.0;
    while (engine::Tween::IsTweening(barrel)) {
        engine_->RunFrame();
        largestTurn = std::max(largestTurn, engine::Quaternion::Angle(start, barrel.GetTransform().Rotation()));
        const double passed = engine::Time::GameTimeAsDouble() - clicked;
        if (passed >= 1.02) {
            EXPECT_TRUE(Within(barrel.GetTransform().LocalScale(), PICKED_SCALE)) << passed;
        }
        ASSERT_LT(passed, 2.1) << "the spin lasts at most 2 s";
        EXPECT_FALSE(Shown(Holder(chooser, 0))) << passed;
        spinEnd = passed;
    }
    EXPECT_GE(spinEnd, 1.0);
    EXPECT_GT(largestTurn, 90.0f) << "it turned";
    EXPECT_LT(engine::Quaternion::Angle(start, barrel.GetTransform().Rotation()), 0.5f) << "twenty whole turns";

    // The reward shows 0.1 s after the spin, within a frame either way.
    RunUntil(clicked, spinEnd + 0.1 - 0.02);
    EXPECT_FALSE(Shown(Holder(chooser, 0)));
    RunUntil(clicked, spinEnd + 0.1 + 0.02);
    EXPECT_TRUE(Shown(Holder(chooser, 0)));
}

class ChooseBarrelRevealTest : public ChooseBarrelTest, public ::testing::WithParamInterface<float> {};

TEST_P(ChooseBarrelRevealTest, RevealsThePickThenTheOthersThenTheTotalAndPayoutPanel) {
    const float spin = GetParam();
    ChooseBarrel& chooser = SpawnPanel();
    totalCoins->Value = 61;
    const double start = engine::Time::GameTimeAsDouble();
    chooser.StartCoroutine(chooser.Foo(1, spin));

    // Each wait resumes on the first frame at or after its end, so each step may come up to a
    // frame late and the lateness adds up over the three waits.
    constexpr double EARLY = 0.02;
    constexpr double LATE = 0.06;
    const double picked = spin + 0.1;
    const double others = picked + 1.1;
    const double total = others + 0.5;

    RunUntil(start, picked - EARLY);
    EXPECT_FALSE(Shown(Holder(chooser, 1)));
    RunUntil(start, picked + LATE);
    EXPECT_TRUE(Shown(Holder(chooser, 1)));
    EXPECT_FALSE(Shown(Holder(chooser, 0)));
    EXPECT_FALSE(Shown(Holder(chooser, 2)));
    EXPECT_TRUE(engine::Tween::IsTweening(Barrel(chooser, 0))) << "the other barrels turn once";
    EXPECT_TRUE(engine::Tween::IsTweening(Barrel(chooser, 2)));
    EXPECT_FALSE(engine::Tween::IsTweening(Barrel(chooser, 1)));

    RunUntil(start, picked + LATE + 0.2);
    EXPECT_TRUE(Within(Holder(chooser, 1).GetTransform().LocalScale(), PICKED_SCALE));

    RunUntil(start, others - EARLY);
    EXPECT_FALSE(Shown(Holder(chooser, 0)));
    EXPECT_FALSE(Shown(Holder(chooser, 2)));
    RunUntil(start, others + LATE);
    EXPECT_TRUE(Shown(Holder(chooser, 0)));
    EXPECT_TRUE(Shown(Holder(chooser, 2)));
    EXPECT_FALSE(engine::Tween::IsTweening(Barrel(chooser, 0))) << "one turn takes a second";
    EXPECT_TRUE(Within(Holder(chooser, 0).GetTransform().LocalScale(), Vector3::One())) << "only the pick grows";

    RunUntil(start, total - EARLY);
    EXPECT_FALSE(Shown(*chooser.BottomPanel));
    EXPECT_EQ(chooser.TotalCoinsText->text, "authored total");
    RunUntil(start, total + LATE);
    EXPECT_TRUE(Shown(*chooser.BottomPanel));
    EXPECT_EQ(chooser.TotalCoinsText->text, "61");
}

// Both ends and the middle of the range a click can choose for the spin.
INSTANTIATE_TEST_SUITE_P(SpinSeconds, ChooseBarrelRevealTest, ::testing::Values(1.0f, 1.5f, 2.0f));

// The panel comes up over the finish freeze: the whole reveal, spins included, runs on real time.
TEST_F(ChooseBarrelTest, TheRevealRunsWhileTheGameIsStopped) {
    ChooseBarrel& chooser = SpawnPanel();
    engine::GameObject& picked = chooser.Barrels[2].Checked();
    const engine::Quaternion start = picked.GetTransform().Rotation();
    engine::Time::SetTimeScale(0.0f);
    chooser.BarrelClicked(2);
    engine_->RunFrames(30);
    EXPECT_GT(engine::Quaternion::Angle(start, picked.GetTransform().Rotation()), 1.0f) << "spinning";
    EXPECT_FALSE(Shown(*chooser.BottomPanel));
    engine_->RunFrames(5 * 60);
    EXPECT_TRUE(Shown(Holder(chooser, 2)));
    EXPECT_TRUE(Shown(*chooser.BottomPanel));
    EXPECT_TRUE(Within(picked.GetTransform().LocalScale(), PICKED_SCALE));
}

}  // namespace
}  // namespace vexmoor
