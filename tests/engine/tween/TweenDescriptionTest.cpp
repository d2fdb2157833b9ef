#include "engine/tween/TweenDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "src/tween/TweenManager.h"
#include "support/TweenTestSupport.h"

// Stepping rules of one tween (progress, loops, delay, late start value), driven through the
// manager's Step with exact frame lengths so that every value can be written down.

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::TweenDescription;
using engine::TweenManager;
using engine::Vector3;
using tween_test::TweenStepFixture;

constexpr float TOLERANCE = 1e-5f;

// Values handed out by a 0 -> 1 value tween of 1 s stepped by 0.25 s.
const std::vector<float> FORTH{0.25f, 0.5f, 0.75f, 1.0f};
// Starts at 0.75 because the leg before it has already handed out 1.0; the turning point is not
// repeated.
const std::vector<float> BACK{0.75f, 0.5f, 0.25f, 0.0f};

std::vector<float> Join(std::initializer_list<std::vector<float>> legs) {
    std::vector<float> all;
    for (const auto& leg : legs) all.insert(all.end(), leg.begin(), leg.end());
    return all;
}

struct LoopCase {
    std::string name;
    // Applied after creation and before the first step, so the settings hold from the first
    // update.
    std::function<void(TweenDescription&)> configure;
    float stepSeconds;
    std::vector<float> values;     // every value handed to onUpdate, in order, until the tween ends
    std::vector<int> completions;  // updates (1-based) on which the completion callback ran
};
// Prints just the name, as the callback in the struct has no readable form.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenLoopTest : public TweenStepFixture, public ::testing::TestWithParam<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAndCompletionsUntilTheEnd) {
    const LoopCase& c = GetParam();
    std::vector<float> values;
    std::vector<int> completions;
    // Raised before each step, so a completion inside the fourth step is noted as 4.
    int update = 0;
    TweenDescription& tween = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); });
    tween.SetOnComplete([&] { completions.push_back(update); });
    c.configure(tween);
    // From here on the tween is asked about by id only, and the description reference is not used
    // again after the tween may have ended.
    const std::uint64_t id = tween.Id();

    // The limit stops a tween that never ends from hanging the run; the longest case needs 16
    // updates, and the assertion below reports a tween that is still alive.
    while (Tween::IsTweening(id) && update < 200) {
        ++update;
        Step(c.stepSeconds);
    }
    ASSERT_FALSE(Tween::IsTweening(id));
    // Must hold before the loop below may index both lists.
    ASSERT_EQ(values.size(), c.values.size());
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], c.values[i], TOLERANCE) << "value " << i;
    EXPECT_EQ(completions, c.completions);
    // Nothing more happens once it has ended.
    Step(c.stepSeconds);
    EXPECT_EQ(values.size(), c.values.size());
    EXPECT_EQ(completions, c.completions);
}

// SetLoopPingPong(n) counts round trips, SetLoopCount counts single legs: one round trip takes 8
// updates of 0.25 s, while a count of 3 gives forth, back, forth in 12. With steps of 0.3 s the
// fourth update would reach 1.2 and hands out 1.0; the next pass then begins at 0.3, not at 0.5.
// When several loop setters are chained, the last one decides the kind of loop.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenLoopTest,
    ::testing::Values(
        LoopCase{"Once", [](TweenDescription&) {}, 0.25f, FORTH, {4}},
        LoopCase{"ClampThreePasses",
                 [](TweenDescription& t) { t.SetLoopClamp(3); },
                 0.25f,
                 Join({FORTH, FORTH, FORTH}),
                 {12}},
        LoopCase{"ClampZeroIsOnePass", [](TweenDescription& t) { t.SetLoopClamp(0); }, 0.25f, FORTH, {4}},
        LoopCase{"ClampCompletesOnEveryRepeat",
                 [](TweenDescription& t) { t.SetLoopClamp(3).SetOnCompleteOnRepeat(); },
                 0.25f,
                 Join({FORTH, FORTH, FORTH}),
                 {4, 8, 12}},
        // The overflow past the end of a pass is dropped: the next pass starts from zero.
        LoopCase{"ClampDropsOverflow",
                 [](TweenDescription& t) { t.SetLoopClamp(2); },
                 0.3f,
                 {0.3f, 0.6f, 0.9f, 1.0f, 0.3f, 0.6f, 0.9f, 1.0f},
                 {8}},
        LoopCase{"PingPongOnce", [](TweenDescription& t) { t.SetLoopPingPong(1); }, 0.25f, Join({FORTH, BACK}), {8}},
        LoopCase{"PingPongTwice",
                 [](TweenDescription& t) { t.SetLoopPingPong(2); },
                 0.25f,
                 Join({FORTH, BACK, FORTH, BACK}),
                 {16}},
        LoopCase{"PingPongCompletesOnEveryLeg",
                 [](TweenDescription& t) { t.SetLoopPingPong(2).SetOnCompleteOnRepeat(); },
                 0.25f,
                 Join({FORTH, BACK, FORTH, BACK}),
                 {4, 8, 12, 16}},
        LoopCase{"PingPongClampsAtTheEnds",
                 [](TweenDescription& t) { t.SetLoopPingPong(1); },
                 0.3f,
                 {0.3f, 0.6f, 0.9f, 1.0f, 0.7f, 0.4f, 0.1f, 0.0f},
                 {8}},
        // The way back replays the same eased curve backwards in time (not a fresh ease home).
        LoopCase{"PingPongReplaysPunchBackwards",
                 [](TweenDescription& t) { t.SetEase(Ease::Punch).SetLoopPingPong(1); },
                 0.25f,
                 {0.097083f, 0.009478f, -0.008633f, 0.0f, -0.008633f, 0.009478f, 0.097083f, 0.0f},
                 {8}},
        LoopCase{"LoopCountMakesAPlainTweenClamp",
                 [](TweenDescription& t) { t.SetLoopCount(2); },
                 0.25f,
                 Join({FORTH, FORTH}),
                 {8}},
        LoopCase{"LoopCountOnPingPongCountsLegs",
                 [](TweenDescription& t) { t.SetLoopPingPong().SetLoopCount(3); },
                 0.25f,
                 Join({FORTH, BACK, FORTH}),
                 {12}},
        LoopCase{"LoopClampAfterPingPongIsClamp",
                 [](TweenDescription& t) { t.SetLoopPingPong(2).SetLoopClamp(2); },
                 0.25f,
                 Join({FORTH, FORTH}),
                 {8}},
        LoopCase{"InOutBackOvershootsOnTheWay",
                 [](TweenDescription& t) { t.SetEase(Ease::InOutBack); },
                 0.25f,
                 {-0.099682f, 0.5f, 1.099682f, 1.0f},
                 {4}}),
    [](const auto& info) { return info.param.name; });

struct ForeverCase {
    std::string name;
    std::function<void(TweenDescription&)> configure;
    // With steps of 0.25 s a clamp loop goes from 1.0 straight to 0.25, whereas a ping-pong loop
    // comes back to exactly 0.
    float lowest;  // smallest value handed out: a clamp loop never shows its start again
};
void PrintTo(const ForeverCase& c, std::ostream* os) {
    *os << c.name;
}

// The flag doubles each loop kind: once cancelled silently and once with the completion callback.
class TweenForeverTest : public TweenStepFixture,
                         public ::testing::TestWithParam<std::tuple<ForeverCase, bool /*callComplete*/>> {};

TEST_P(TweenForeverTest, RunsUntilCancelled) {
    const auto& [c, callComplete] = GetParam();
    int updates = 0;
    int completions = 0;
    float lowest = 1.0f;
    float highest = 0.0f;
    TweenDescription& tween = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) {
        ++updates;
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    });
    tween.SetOnComplete([&] { ++completions; });
    c.configure(tween);
    const std::uint64_t id = tween.Id();

    for (int i = 0; i < 1000; ++i) Step(0.25f);  // 250 passes
    EXPECT_TRUE(Tween::IsTweening(id));
    // One value per step, with none skipped or doubled where a pass ends.
    EXPECT_EQ(updates, 1000);
    // An endless loop does not complete at the end of its passes; only the cancel below can run
    // the callback.
    EXPECT_EQ(completions, 0);
    EXPECT_FLOAT_EQ(lowest, c.lowest);
    EXPECT_FLOAT_EQ(highest, 1.0f);

    // Returns whether a tween was found. With callComplete set, the callback runs within this
    // call, once.
    EXPECT_TRUE(Tween::Cancel(id, callComplete));
    EXPECT_FALSE(Tween::IsTweening(id));
    EXPECT_EQ(completions, callComplete ? 1 : 0);
    EXPECT_FALSE(Tween::Cancel(id, callComplete)) << "a second cancel finds nothing";
    // A cancelled tween gets no further value, not even its end value.
    Step(0.25f);
    EXPECT_EQ(updates, 1000);
    EXPECT_EQ(completions, callComplete ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TweenForeverTest,
    ::testing::Combine(
        ::testing::Values(ForeverCase{"Clamp", [](TweenDescription& t) { t.SetLoopClamp(); }, 0.25f},
                          ForeverCase{"NegativeClamp", [](TweenDescription& t) { t.SetLoopClamp(-5); }, 0.25f},
                          ForeverCase{"PingPong", [](TweenDescription& t) { t.SetLoopPingPong(); }, 0.0f},
                          ForeverCase{"LoopCount", [](TweenDescription& t) { t.SetLoopCount(-1); }, 0.25f}),
        ::testing::Bool()),
    [](const auto& info) {
        // Joins both parameters into names such as "ClampSilent", which keeps them unique across
        // the combinations.
        return std::get<0>(info.param).name + (std::get<1>(info.param) ? "CallComplete" : "Silent");
    });

struct DelayCase {
    std::string name;
    float delaySeconds;
    float stepSeconds;
    // For a delay of 0.3 s and steps of 0.25 s this is 2: the first leaves 0.05 s, the second uses
    // that up and still hands out nothing. A delay of zero or less gives 0.
    int silentUpdates;  // updates that only count the delay down, the one where it runs out included
};
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenDelayTest : public TweenStepFixture, public ::testing::TestWithParam<DelayCase> {};

TEST_P(TweenDelayTest, WaitsThenStartsFromZeroProgress) {
    const DelayCase& c = GetParam();
    std::vector<float> values;
    TweenDescription& tween = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); });
    tween.SetDelay(c.delaySeconds);
    const std::uint64_t id = tween.Id();

    for (int i = 0; i < c.silentUpdates; ++i) {
        Step(c.stepSeconds);
        EXPECT_TRUE(values.empty()) << "update " << i + 1 << " is still in the delay";
        EXPECT_TRUE(Tween::IsTweening(id));
    }
    Step(c.stepSeconds);
    // Checked before the first element is read. The tween runs from 0 to 1 in one second, so its
    // value equals the time it has progressed.
    ASSERT_EQ(values.size(), 1u);
    // The delay's leftover is dropped: the first frame of progress is one whole step.
    EXPECT_NEAR(values[0], c.stepSeconds, TOLERANCE);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenDelayTest,
                         ::testing::Values(DelayCase{"None", 0.0f, 0.25f, 0}, DelayCase{"Negative", -1.0f, 0.25f, 0},
                                           DelayCase{"OneStep", 0.25f, 0.25f, 1}, DelayCase{"TwoSteps", 0.5f, 0.25f, 2},
                                           DelayCase{"EndsInsideAStep", 0.3f, 0.25f, 2},
                                           DelayCase{"LongerThanTheTween", 1.5f, 0.5f, 3}),
                         [](const auto& info) { return info.param.name; });

class TweenStartValueTest : public TweenStepFixture, public ::testing::Test {};

TEST_F(TweenStartValueTest, QueuedMoveStartsWhereThePreviousOneEnded) {
    GameObject& barrel = GameObject::Create("Barrel");
    Tween::Move(barrel, {1, 0, 0}, 1.0f);
    // Starts after the first move: 4 updates of delay, the start value is read on the fifth.
    Tween::Move(barrel, {3, 0, 0}, 1.0f).SetDelay(1.0f);

    // The first move covers 0 to 1 in four updates, the second 1 to 3 in steps of 0.5. Had the
    // second move kept the position from its creation, its first value would be 0.75 instead of
    // 1.5.
    const float expectedX[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f};
    for (float x : expectedX) {
        Step(0.25f);
        EXPECT_NEAR(barrel.GetTransform().Position().x, x, TOLERANCE);
    }
    // Asks by object, so this holds only once both moves have ended.
    EXPECT_FALSE(Tween::IsTweening(barrel));
}

TEST_F(TweenStartValueTest, StartValueIsReadAtTheStartNotAtCreation) {
    GameObject& barrel = GameObject::Create("Barrel");
    Tween::Scale(barrel, {3, 3, 3}, 1.0f).SetDelay(0.25f);
    Step(0.25f);  // the delay runs out
    // Changed after the delay has run out but before the first progress, so the start must be read
    // on the next step. Halfway from 2 to 3 is 2.5; a start kept from an earlier scale would give
    // another midpoint.
    barrel.GetTransform().SetLocalScale({2, 2, 2});
    Step(0.5f);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(barrel.GetTransform().LocalScale(), {2.5f, 2.5f, 2.5f}));
}

}  // namespace
