#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "src/tween/TweenManager.h"
#include "support/Near.h"
#include "support/TweenTestSupport.h"

// The tween functions on scene objects, run by the engine's frame loop (or by the manager's Step
// where exact frame lengths make the expected placement easy to write down).

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Tween;
using engine::TweenDescription;
using engine::TweenManager;
using engine::Vector3;
using tween_test::TweenStepFixture;
using vexmoor::testsupport::Near;
using vexmoor::testsupport::SameRotation;

// The default for Near. It leaves room for float rounding through a scaled parent, yet the punch
// row's halfway scale differs from its rest scale by 0.0095, almost a hundred times as much.
constexpr float TOLERANCE = 1e-4f;

// --- which property each tween drives, under a moved and scaled parent

struct PropertyCase {
    std::string name;
    std::function<TweenDescription&(GameObject&)> start;  // a 1 s tween on the child
    std::function<Vector3(const Transform&)> read;
    // The value after 0.5 s. Without an ease set, progress is linear and this is the mean of start
    // and end; the punch row is the exception.
    Vector3 halfway;
    Vector3 end;
};
void PrintTo(const PropertyCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenPropertyTest : public TweenStepFixture, public ::testing::TestWithParam<PropertyCase> {};

TEST_P(TweenPropertyTest, DrivesItsPropertyFromTheCurrentValue) {
    const PropertyCase& c = GetParam();
    GameObject& parent = GameObject::Create("Platform");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Flag");
    child.GetTransform().SetParent(&parent.GetTransform(), false);

    c.start(child);
    Step(0.5f);
    EXPECT_TRUE(Near(c.read(child.GetTransform()), c.halfway, TOLERANCE));
    Step(0.5f);
    EXPECT_TRUE(Near(c.read(child.GetTransform()), c.end, TOLERANCE));
    EXPECT_FALSE(Tween::IsTweening(child));
}

// World x is 10 + 2 * local x. The move from 10 to 12 is at 11 halfway, which is local (11 - 10) /
// 2 = 0.5, and ends at local 1; MoveLocal to 1 reaches the same world 12. The punch row reads 1 +
// (2 - 1) * 0.009478 halfway.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenPropertyTest,
    ::testing::Values(
        PropertyCase{"MoveIsWorldPosition", [](GameObject& o) -> auto& { return Tween::Move(o, {12, 0, 0}, 1.0f);
}  // namespace
, [](const Transform& t) { return t.Position(); }, {11, 0, 0}, {
    12, 0, 0
}
}
, PropertyCase{"MoveSetsLocalThroughTheParent", [](GameObject& o) -> auto& {return Tween::Move(o, {12, 0, 0}, 1.0f);
}
, [](const Transform& t) { return t.LocalPosition(); }, {0.5f, 0, 0}, {
    1, 0, 0
}
}
, PropertyCase{"MoveLocalIsLocalPosition", [](GameObject& o) -> auto& {return Tween::MoveLocal(o, {1, 0, 0}, 1.0f);
}
, [](const Transform& t) { return t.Position(); }, {11, 0, 0}, {
    12, 0, 0
}
}
, PropertyCase{"ScaleIsLocalScale", [](GameObject& o) -> auto& {return Tween::Scale(o, {3, 3, 3}, 1.0f);
}
, [](const Transform& t) { return t.LocalScale(); }, {2, 2, 2}, {
    3, 3, 3
}
}
, PropertyCase{"ScaleLeavesPosition", [](GameObject& o) -> auto& {return Tween::Scale(o, {3, 3, 3}, 1.0f);
}
, [](const Transform& t) { return t.Position(); }, {10, 0, 0}, {
    10, 0, 0
}
}
,
    // A punch kicks out by (to - from) and comes back to where it started.
    PropertyCase{"PunchScaleReturnsHome",
                 [](GameObject& o) -> auto& {return Tween::Scale(o, {2, 2, 2}, 1.0f).SetEase(engine::Ease::Punch);
}
, [](const Transform& t) { return t.LocalScale(); }, {1.009478f, 1.009478f, 1.009478f}, {
    1, 1, 1
}
}),
    [](const auto& info) {
    return info.param.name; });

// --- rotate-around: the placement after a half turn

struct RotateCase {
    std::string name;
    bool localAxis;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Vector3 pivot;  // local point; zero: the origin
    Vector3 axis;
    // The position after the full half turn; at the halfway point only the rotation is checked.
    Vector3 expectedPosition;
    Vector3 expectedWorldAxis;  // the half turn is about this world axis
};
void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenRotateAroundTest : public TweenStepFixture, public ::testing::TestWithParam<RotateCase> {};

TEST_P(TweenRotateAroundTest, HalfTurnAboutThePivot) {
    const RotateCase& c = GetParam();
    GameObject& gate = GameObject::Create("Gate");
    Transform& t = gate.GetTransform();
    t.SetPositionAndRotation(c.position, c.rotation);
    t.SetLocalScale(c.scale);

    auto& tween = c.localAxis ? Tween::RotateAroundLocal(gate, c.axis, 180.0f, 1.0f)
                              : Tween::RotateAround(gate, c.axis, 180.0f, 1.0f);
    tween.SetPivot(c.pivot);
    Step(0.5f);
    EXPECT_TRUE(SameRotation(t.Rotation(), Quaternion::AngleAxis(90.0f, c.expectedWorldAxis) * c.rotation, 1e-6f));
    Step(0.5f);
    EXPECT_TRUE(Near(t.Position(), c.expectedPosition, TOLERANCE));
    EXPECT_TRUE(SameRotation(t.Rotation(), Quaternion::AngleAxis(180.0f, c.expectedWorldAxis) * c.rotation, 1e-6f));
}

// In these rows the arm is at right angles to the axis, so a half turn puts the object at twice
// the world pivot minus its position. With pivot (1, 0, 0) and scale 1 the world pivot is (3, 1,
// 0), giving x = 6 - 2 = 4. Scale 2 moves the pivot to x = 4, giving 8 - 2 = 6. In the local row
// the pivot lies at (2, 1, -1), giving z = -2.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenRotateAroundTest,
    ::testing::Values(RotateCase{"WorldAxisOwnOriginStaysPut",
                                 false,
                                 {2, 1, 0},
                                 Quaternion::Euler(10, 20, 30),
                                 {1, 1, 1},
                                 Vector3::Zero(),
                                 Vector3::Forward(),
                                 {2, 1, 0},
                                 Vector3::Forward()},
                      RotateCase{"WorldAxisThroughPivot",
                                 false,
                                 {2, 1, 0},
                                 Quaternion::Identity(),
                                 {1, 1, 1},
                                 {1, 0, 0},
                                 Vector3::Forward(),
                                 {4, 1, 0},
                                 Vector3::Forward()},
                      // The pivot is a local point, so the object's scale stretches the arm.
                      RotateCase{"PivotScalesWithTheObject",
                                 false,
                                 {2, 1, 0},
                                 Quaternion::Identity(),
                                 {2, 2, 2},
                                 {1, 0, 0},
                                 Vector3::Forward(),
                                 {6, 1, 0},
                                 Vector3::Forward()},
                      // Turned a quarter about up: local forward is world right, local right is world back.
                      RotateCase{"LocalAxisThroughPivot",
                                 true,
                                 {2, 1, 0},
                                 Quaternion::AngleAxis(90, Vector3::Up()),
                                 {1, 1, 1},
                                 {1, 0, 0},
                                 Vector3::Forward(),
                                 {2, 1, -2},
                                 Vector3::Right()},
                      RotateCase{"WorldAxisIgnoresOwnTurn",
                                 false,
                                 {2, 1, 0},
                                 Quaternion::AngleAxis(90, Vector3::Up()),
                                 {1, 1, 1},
                                 Vector3::Zero(),
                                 Vector3::Forward(),
                                 {2, 1, 0},
                                 Vector3::Forward()}),
    [](const auto& info) { return info.param.name; });

class TweenRotateDriftTest : public TweenStepFixture, public ::testing::TestWithParam<bool /*localAxis*/> {};

// Each full turn should land on the starting placement, so whatever difference remains is
// accumulated error.
TEST_P(TweenRotateDriftTest, FullTurnsForeverComeBackToTheStart) {
    GameObject& wheel = GameObject::Create("Wheel");
    Transform& t = wheel.GetTransform();
    const Vector3 startPosition{2, 1, 0.5f};
    const Quaternion startRotation = Quaternion::Euler(10, 20, 30);
    t.SetPositionAndRotation(startPosition, startRotation);

    int passes = 0;
    // Both start at the perfect result, and the callback only ever moves them towards worse, so
    // one bad turn among all the passes is enough to fail.
    float worstDot = 1.0f;
    float worstDistance = 0.0f;
    // Neither axis nor pivot has a zero component, so rounding can show up in every coordinate.
    auto& tween = GetParam() ? Tween::RotateAroundLocal(wheel, {0.3f, 1, 0.2f}, 360.0f, 0.1f)
                             : Tween::RotateAround(wheel, {0.3f, 1, 0.2f}, 360.0f, 0.1f);
    // The loop has no count and so never ends. SetOnCompleteOnRepeat makes the completion run at
    // the end of each pass, which is when the object should be back at its start and can be
    // measured.
    tween.SetPivot({0.7f, -0.4f, 1.1f}).SetLoopClamp().SetOnCompleteOnRepeat().SetOnComplete([&] {
        ++passes;
        worstDot = std::min(worstDot, std::abs(Quaternion::Dot(t.Rotation(), startRotation)));
        worstDistance = std::max(worstDistance, Vector3::Distance(t.Position(), startPosition));
    });
    // 0.013 s frames: 8 frames a turn with the overflow dropped each time.
    for (int frame = 0; frame < 10000; ++frame) Step(0.013f);

    // Seven frames make 0.091 s and the eighth makes 0.104 s, which ends the 0.1 s turn; 10000 / 8
    // = 1250. Carrying the extra 0.004 s over would give about 1300 passes instead.
    EXPECT_EQ(passes, 1250);
    EXPECT_GE(worstDot, 1.0f - 1e-6f);
    // Absolute placement leaves a single rounding of the last turn (well under a micrometre);
    // adding up per-frame turns instead drifts by micrometres within these 1250 turns.
    EXPECT_LT(worstDistance, 5e-7f);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenRotateDriftTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LocalAxis" : "WorldAxis"; });

// --- time scale, on the engine's own frames (1/60 s)

struct TimeScaleCase {
    std::string name;
    float timeScale;
    bool ignoreTimeScale;
    float fractionAfterHalfASecond;  // of a 1 s move, after 30 frames
};
void PrintTo(const TimeScaleCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenTimeScaleTest : public TweenStepFixture, public ::testing::TestWithParam<TimeScaleCase> {};

TEST_P(TweenTimeScaleTest, ProgressFollowsTheTweensClock) {
    const TimeScaleCase& c = GetParam();
    GameObject& barrel = GameObject::Create("Barrel");
    Tween::Move(barrel, {10, 0, 0}, 1.0f).SetIgnoreTimeScale(c.ignoreTimeScale);
    // Set after the tween was started, so the tween has to follow the scale while it runs rather
    // than fix it at creation.
    engine::Time::SetTimeScale(c.timeScale);
    engine.RunFrames(30);
    // One normal frame moves the barrel about 0.167 units, so this tolerance would expose a single
    // frame gained or lost.
    EXPECT_NEAR(barrel.GetTransform().Position().x, 10.0f * c.fractionAfterHalfASecond, 2e-3f);
    EXPECT_EQ(Tween::IsTweening(barrel), c.fractionAfterHalfASecond < 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenTimeScaleTest,
                         ::testing::Values(TimeScaleCase{"Normal", 1.0f, false, 0.5f},
                                           TimeScaleCase{"PausedAtZero", 0.0f, false, 0.0f},
                                           TimeScaleCase{"IgnoringRunsAtZero", 0.0f, true, 0.5f},
                                           TimeScaleCase{"Half", 0.5f, false, 0.25f},
                                           TimeScaleCase{"DoubleFinishes", 2.0f, false, 1.0f},
                                           TimeScaleCase{"IgnoringDouble", 2.0f, true, 0.5f}),
                         [](const auto& info) { return info.param.name; });

class TweenEngineTest : public TweenStepFixture, public ::testing::Test {};

TEST_F(TweenEngineTest, PausedTweenResumesWhenTimeRunsAgain) {
    GameObject& barrel = GameObject::Create("Barrel");
    Tween::Move(barrel, {10, 0, 0}, 0.5f);
    // 15 frames are 0.25 s, so the pause falls halfway through the move.
    engine.RunFrames(15);
    engine::Time::SetTimeScale(0.0f);
    const float pausedAt = barrel.GetTransform().Position().x;
    engine.RunFrames(100);
    // Compared exactly: a hundred frames at scale 0 must not shift the position even by a rounding
    // error.
    EXPECT_EQ(barrel.GetTransform().Position().x, pausedAt);
    EXPECT_TRUE(Tween::IsTweening(barrel));
    engine::Time::SetTimeScale(1.0f);
    // 15 frames would cover the remaining 0.25 s on paper; one more allows for the rounding in
    // summed frame times.
    engine.RunFrames(16);
    EXPECT_FLOAT_EQ(barrel.GetTransform().Position().x, 10.0f);
    EXPECT_FALSE(Tween::IsTweening(barrel));
}

TEST_F(TweenEngineTest, IsTweeningThroughTheDelay) {
    GameObject& barrel = GameObject::Create("Barrel");
    // Delay and duration are 15 frames each. The loop stops at 14, so rounding cannot let the move
    // begin inside it.
    const std::uint64_t id = Tween::Move(barrel, {1, 0, 0}, 0.25f).SetDelay(0.25f).Id();
    for (int frame = 0; frame < 14; ++frame) {  // 0.233 s: still waiting
        engine.RunFrame();
        // ASSERT ends the test at the first bad frame instead of repeating the same failure for
        // each later one.
        ASSERT_TRUE(Tween::IsTweening(barrel)) << "frame " << frame;
        ASSERT_TRUE(Tween::IsTweening(id));
        ASSERT_EQ(barrel.GetTransform().Position().x, 0.0f) << "frame " << frame;
    }
    engine.RunFrames(18);  // 0.533 s: past delay and duration, with a frame to spare
    EXPECT_FALSE(Tween::IsTweening(barrel));
    EXPECT_FALSE(Tween::IsTweening(id));
    EXPECT_FLOAT_EQ(barrel.GetTransform().Position().x, 1.0f);
}

TEST_F(TweenEngineTest, CancelInTheDelayStopsItBeforeItMoves) {
    GameObject& barrel = GameObject::Create("Barrel");
    int completions = 0;
    Tween::Move(barrel, {1, 0, 0}, 0.25f).SetDelay(0.25f).SetOnComplete([&] { ++completions; });
    engine.RunFrames(5);
    // Cancelling by object returns how many tweens were ended, whereas cancelling by id returns
    // whether one was found.
    EXPECT_EQ(Tween::Cancel(barrel), 1);
    EXPECT_FALSE(Tween::IsTweening(barrel));
    // A full second is twice the delay and duration together, so a tween that had survived would
    // have moved and completed by now.
    engine.RunFrames(60);
    EXPECT_EQ(barrel.GetTransform().Position().x, 0.0f);
    EXPECT_EQ(completions, 0);
}

class TweenCancelObjectTest : public TweenStepFixture, public ::testing::TestWithParam<bool /*callComplete*/> {};

TEST_P(TweenCancelObjectTest, EndsEveryTweenOfTheObjectButNotOfItsChildren) {
    const bool callComplete = GetParam();
    GameObject& parent = GameObject::Create("Platform");
    GameObject& child = GameObject::Create("Flag");
    child.GetTransform().SetParent(&parent.GetTransform());
    int parentCompletions = 0;
    int childCompletions = 0;
    Tween::Move(parent, {5, 0, 0}, 1.0f).SetOnComplete([&] { ++parentCompletions; });
    Tween::Scale(parent, {2, 2, 2}, 1.0f).SetDelay(0.5f).SetOnComplete([&] { ++parentCompletions; });
    Tween::MoveLocal(child, {0, 1, 0}, 1.0f).SetOnComplete([&] { ++childCompletions; });
    engine.RunFrames(3);

    EXPECT_EQ(Tween::Cancel(parent, callComplete), 2);
    EXPECT_EQ(parentCompletions, callComplete ? 2 : 0);
    EXPECT_FALSE(Tween::IsTweening(parent));
    EXPECT_TRUE(Tween::IsTweening(child));
    EXPECT_EQ(Tween::Cancel(parent, callComplete), 0) << "nothing left to cancel";

    const Vector3 parentStoppedAt = parent.GetTransform().Position();
    engine.RunFrames(70);
    EXPECT_EQ(parent.GetTransform().Position(), parentStoppedAt);
    EXPECT_EQ(parent.GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(parentCompletions, callComplete ? 2 : 0);
    EXPECT_TRUE(Near(child.GetTransform().LocalPosition(), {0, 1, 0}, TOLERANCE));
    EXPECT_EQ(childCompletions, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, TweenCancelObjectTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CallComplete" : "Silent"; });

// --- a destroyed target ends its tweens silently

struct DestroyCase {
    std::string name;
    // Only the OwnedValue row counts updates; in the other rows the counter stays 0.
    std::function<TweenDescription&(GameObject&, int& updates)> start;
};
void PrintTo(const DestroyCase& c, std::ostream* os) {
    *os << c.name;
}

class TweenDestroyedTargetTest : public TweenStepFixture, public ::testing::TestWithParam<DestroyCase> {};

TEST_P(TweenDestroyedTargetTest, EndsWithoutCompletion) {
    GameObject& crate = GameObject::Create("Crate");
    int updates = 0;
    int completions = 0;
    // Ping-pong keeps the tween going without end, so only the destruction can stop it. A single
    // 0.2 s pass would finish by itself within the 60 frames below.
    const std::uint64_t id =
        GetParam().start(crate, updates).SetLoopPingPong().SetOnComplete([&] { ++completions; }).Id();
    engine.RunFrames(3);
    ASSERT_TRUE(Tween::IsTweening(id));

    GameObject::Destroy(crate);
    engine.RunFrame();  // the tween still sees the object this frame; the destroy flush follows
    // Taken after the frame in which the object goes away, since an update in that frame is still
    // allowed; later ones are not.
    const int updatesAtRemoval = updates;
    // Gone before the manager's next update: already no longer tweening, nothing to complete.
    EXPECT_FALSE(Tween::IsTweening(id));
    // Asking for the completion makes no difference here: the id no longer finds a tween, so the
    // callback stays unrun.
    EXPECT_FALSE(Tween::Cancel(id, true));
    engine.RunFrames(60);
    EXPECT_EQ(TweenManager::Current().ActiveCount(), 0u);
    EXPECT_EQ(updates, updatesAtRemoval);
    EXPECT_EQ(completions, 0);
}

// The rows cover a running tween, one still waiting in its delay, and a value tween that changes
// no property of the object but is tied to it by passing it as the first argument.
INSTANTIATE_TEST_SUITE_P(
    Table, TweenDestroyedTargetTest,
    ::testing::Values(DestroyCase{"Move", [](GameObject& o, int&) -> auto& { return Tween::Move(o, {1, 0, 0}, 0.2f);
}
}
, DestroyCase{"InItsDelay", [](GameObject& o, int&) -> auto& {return Tween::Scale(o, {2, 2, 2}, 0.2f).SetDelay(10.0f);
}
}
, DestroyCase{"OwnedValue",
              [](GameObject& o,
                 int& updates) -> auto& {return Tween::Value(o, 0.0f, 1.0f, 0.2f, [&updates](float) { ++updates; });
}
}),
    [](const auto& info) {
    return info.param.name; });

}  // namespace
