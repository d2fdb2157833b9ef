#include "src/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "src/debug/LogCapture.h"

// The manager's bookkeeping: ownership by the engine, ids, zero-duration tweens, cancelling from
// callbacks and the null-reference boundary around callbacks.

namespace {

using engine::GameObject;
using engine::Tween;
using engine::TweenDescription;
using engine::TweenManager;
using engine::Vector3;

class TweenManagerTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so each test gets its own engine
    // and no tweens carry over from the one before.
    engine::Engine engine{engine::EngineSettings{.headless = true}};
};

// Does without the fixture because it needs a moment with no engine at all. The inner scope
// destroys the first engine, while firstId outlives it.
TEST(TweenManagerLifetimeTest, CreatedByTheFirstTweenAndGoneWithItsEngine) {
    std::uint64_t firstId = 0;
    {
        engine::Engine engine({.headless = true});
        EXPECT_EQ(TweenManager::TryCurrent(), nullptr) << "no manager before the first tween";
        EXPECT_FALSE(Tween::IsTweening(std::uint64_t{1}));
        // Ten seconds keeps the tween running well past the single frame below.
        firstId = Tween::Value(0, 1, 10, [](float) {}).Id();
        ASSERT_NE(TweenManager::TryCurrent(), nullptr);
        EXPECT_EQ(&TweenManager::Current(), TweenManager::TryCurrent());
        EXPECT_EQ(engine.FindSubsystem<TweenManager>(), TweenManager::TryCurrent());
        engine.RunFrame();
        EXPECT_TRUE(Tween::IsTweening(firstId));
    }
    // Without an engine the queries answer "nothing" instead of failing.
    EXPECT_EQ(TweenManager::TryCurrent(), nullptr);
    EXPECT_FALSE(Tween::IsTweening(firstId));
    EXPECT_FALSE(Tween::Cancel(firstId));

    engine::Engine next({.headless = true});
    EXPECT_EQ(TweenManager::TryCurrent(), nullptr) << "a new engine starts without the old tweens";
    const std::uint64_t secondId = Tween::Value(0, 1, 10, [](float) {}).Id();
    // If the counter restarted with the engine, this tween could get the old id, and a caller
    // still holding firstId would then query or cancel a stranger's tween.
    EXPECT_GT(secondId, firstId) << "ids are never reused, even across engines";
    EXPECT_FALSE(Tween::IsTweening(firstId));
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 1u);
}

TEST_F(TweenManagerTest, IdsIncreaseAndAStaleIdNamesNothing) {
    GameObject& barrel = GameObject::Create("Barrel");
    // 0.05 s is three frames of 1/60 s, so the five frames below end this move with room for
    // rounding, while the one-second scale keeps running.
    const std::uint64_t first = Tween::Move(barrel, {1, 0, 0}, 0.05f).Id();
    const std::uint64_t second = Tween::Scale(barrel, {2, 2, 2}, 1.0f).Id();
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, first);
    engine.RunFrames(5);  // the first one has finished
    EXPECT_FALSE(Tween::IsTweening(first));
    const std::uint64_t third = Tween::MoveLocal(barrel, {0, 1, 0}, 1.0f).Id();
    EXPECT_GT(third, second);

    EXPECT_FALSE(Tween::Cancel(first));
    // Ids start above 0, which leaves 0 free to mean "no tween"; the chaining test below relies on
    // that for its initial value.
    EXPECT_FALSE(Tween::Cancel(std::uint64_t{0}));
    EXPECT_FALSE(Tween::IsTweening(std::uint64_t{0}));
    EXPECT_TRUE(Tween::IsTweening(second));
    EXPECT_TRUE(Tween::IsTweening(third));
    EXPECT_TRUE(Tween::Cancel(second));
    EXPECT_FALSE(Tween::IsTweening(second));
    EXPECT_TRUE(Tween::IsTweening(third)) << "cancelling one id leaves the others";
}

struct ZeroDurationCase {
    std::string name;
    float seconds;
    // Returns a reference so that the test can go on configuring the tween itself. The lambdas in
    // the table need their "-> auto&" for this: plain return type deduction would give a copy.
    std::function<TweenDescription&(GameObject&, float seconds)> start;
    std::function<Vector3(GameObject&)> read;
    Vector3 expected;
};
void PrintTo(const ZeroDurationCase& c, std::ostream* os) {
    *os << c.name;
}

// TweenManagerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TweenZeroDurationTest : public TweenManagerTest, public ::testing::WithParamInterface<ZeroDurationCase> {};

TEST_P(TweenZeroDurationTest, AppliesAtOnceAndCompletesAtTheNextUpdate) {
    const ZeroDurationCase& c = GetParam();
    GameObject& flag = GameObject::Create("Flag");
    int completions = 0;
    TweenDescription& tween = c.start(flag, c.seconds);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(c.read(flag), c.expected)) << "applied before any frame";
    // The object already counts as idle although the completion is still owed.
    EXPECT_FALSE(Tween::IsTweening(flag));
    // The callback can still be attached after creation.
    tween.SetOnComplete([&] { ++completions; }).SetDelay(5.0f);
    EXPECT_EQ(completions, 0);
    // One frame is enough despite the 5 s delay set above: once the end value is applied at
    // creation, a later delay does not hold back the completion.
    engine.RunFrame();
    EXPECT_EQ(completions, 1);
    engine.RunFrames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(c.read(flag), c.expected));
}

// A zero and a negative duration must behave alike. In the rotation row, a quarter turn about up
// takes forward (0, 0, 1) to (1, 0, 0).
INSTANTIATE_TEST_SUITE_P(
    Table, TweenZeroDurationTest,
    ::testing::Values(
        ZeroDurationCase{"MoveZero", 0.0f,
                         [](GameObject& o, float s) -> auto& { return Tween::Move(o, {3, 0, 0}, s);
}  // namespace
, [](GameObject& o) { return o.GetTransform().Position(); }, {
    3, 0, 0
}
}
, ZeroDurationCase{"ScaleNegative", -1.0f, [](GameObject& o, float s) -> auto& {return Tween::Scale(o, {2, 2, 2}, s);
}
, [](GameObject& o) { return o.GetTransform().LocalScale(); }, {
    2, 2, 2
}
}
, ZeroDurationCase{"RotateAroundZero", 0.0f,
                   [](GameObject& o, float s) -> auto& {return Tween::RotateAround(o, Vector3::Up(), 90.0f, s);
}
, [](GameObject& o) { return o.GetTransform().Forward(); }, {
    1, 0, 0
}
}),
    [](const auto& info) {
    return info.param.name; });

TEST_F(TweenManagerTest, CancelDropsThePendingCompletionOfAZeroDurationTween) {
    GameObject& flag = GameObject::Create("Flag");
    int completions = 0;
    const std::uint64_t id = Tween::Move(flag, {3, 0, 0}, 0.0f).SetOnComplete([&] { ++completions; }).Id();
    // The id still finds the tween while its completion is pending. Cancelling drops only the
    // callback: the position applied at creation stays at x = 3.
    EXPECT_TRUE(Tween::Cancel(id));
    engine.RunFrames(2);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(flag.GetTransform().Position().x, 3.0f);
}

TEST_F(TweenManagerTest, CompletionMayChainTheNextTweenOnTheSameObject) {
    GameObject& barrel = GameObject::Create("Barrel");
    std::uint64_t chained = 0;
    // The callback starts a tween while the manager is in the middle of a step, so the manager's
    // storage has to cope with growing during its own update.
    Tween::Move(barrel, {1, 0, 0}, 0.5f).SetOnComplete([&] { chained = Tween::Move(barrel, {1, 2, 0}, 0.5f).Id(); });
    TweenManager& manager = TweenManager::Current();
    manager.Step(0.5f, 0.5f);
    ASSERT_NE(chained, 0u);
    EXPECT_TRUE(Tween::IsTweening(chained));
    EXPECT_EQ(barrel.GetTransform().Position(), (Vector3{1, 0, 0})) << "a tween made in a step waits for the next";
    // The chained move starts from (1, 0, 0), where the first one ended. Half of its 0.5 s brings
    // y from 0 to 1.
    manager.Step(0.25f, 0.25f);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(barrel.GetTransform().Position(), {1, 1, 0}));
}

TEST_F(TweenManagerTest, CompletionMayCancelOtherTweensOfTheSameStep) {
    GameObject& barrel = GameObject::Create("Barrel");
    GameObject& flag = GameObject::Create("Flag");
    // The order of creation matters: the barrel's tween comes first, so its completion can still
    // stop the flag's. Without the cancel, the flag would reach y = 0.5 in this step.
    Tween::Move(barrel, {1, 0, 0}, 0.5f).SetOnComplete([&] { Tween::Cancel(flag); });
    Tween::Move(flag, {0, 1, 0}, 1.0f);
    TweenManager& manager = TweenManager::Current();
    manager.Step(0.5f, 0.5f);  // the barrel's completion runs before the flag is stepped
    EXPECT_EQ(flag.GetTransform().Position(), Vector3::Zero());
    EXPECT_FALSE(Tween::IsTweening(flag));
    EXPECT_EQ(manager.ActiveCount(), 0u);
}

TEST_F(TweenManagerTest, NullReferenceInACallbackIsLoggedAndOtherTweensGoOn) {
    engine::LogCapture log;
    GameObject& barrel = GameObject::Create("Barrel");
    // A default-constructed Ref points at nothing, so Checked fails in both callbacks.
    const engine::Ref<GameObject> missing;
    const std::uint64_t broken = Tween::Value(0, 1, 1.0f, [&](float) {
                                     (void)missing.Checked();
                                 }).SetOnComplete([&] {
                                       (void)missing.Checked();
                                   }).Id();
    // Started after the broken tween, so its progress shows that the step carries on past the
    // failure.
    Tween::Move(barrel, {1, 0, 0}, 1.0f);
    TweenManager& manager = TweenManager::Current();
    manager.Step(0.5f, 0.5f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "TWEEN: null reference in update of tween " + std::to_string(broken)),
              1u);
    EXPECT_TRUE(Vector3::ApproximatelyEqual(barrel.GetTransform().Position(), {0.5f, 0, 0}));
    manager.Step(0.5f, 0.5f);
    // The failing callback does not stall the tween: it still reaches its end and completes.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "update of tween " + std::to_string(broken)), 2u);
    // The log keeps entries from both steps: two failed updates, but one failed completion, since
    // only the second step reaches the end.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "completion of tween " + std::to_string(broken)), 1u);
    EXPECT_FALSE(Tween::IsTweening(broken));
    EXPECT_EQ(barrel.GetTransform().Position(), (Vector3{1, 0, 0}));
}

}  // namespace
