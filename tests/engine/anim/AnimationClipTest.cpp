#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "src/debug/LogCapture.h"

namespace {

using namespace engine;

constexpr float TOLERANCE = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, TOLERANCE);
    EXPECT_NEAR(actual.y, expected.y, TOLERANCE);
    EXPECT_NEAR(actual.z, expected.z, TOLERANCE);
}

// Keys at 1 s and 3 s, and a step at 4 s: two keys of the same time, the later one wins.
AnimationCurve SampleCurve() {
    AnimationCurve curve;
    curve.positionKeys = {{1.0f, {0, 0, 0}}, {3.0f, {4, -2, 8}}, {4.0f, {4, -2, 8}}, {4.0f, {10, 10, 10}}};
    return curve;
}

struct PositionCase {
    float time;
    Vector3 expected;
    const char* what;
};
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.what << " (t = " << c.time << ")";
}

class CurvePositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(CurvePositionTest, SamplesLinearlyAndClampsAtTheEnds) {
    ExpectNear(SampleCurve().SamplePosition(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, CurvePositionTest,
                         ::testing::Values(PositionCase{-5.0f, {0, 0, 0}, "before the first key"},
                                           PositionCase{1.0f, {0, 0, 0}, "on the first key"},
                                           PositionCase{1.5f, {1, -0.5f, 2}, "a quarter of the way"},
                                           PositionCase{2.0f, {2, -1, 4}, "halfway"},
                                           PositionCase{3.0f, {4, -2, 8}, "on an inner key"},
                                           PositionCase{3.999f, {4, -2, 8}, "just before the step"},
                                           PositionCase{4.0f, {10, 10, 10}, "on the step"},
                                           PositionCase{9.0f, {10, 10, 10}, "after the last key"}));

TEST(AnimationCurveTest, RotationsTurnAtConstantSpeedBetweenKeys) {
    AnimationCurve curve;
    curve.rotationKeys = {{0.0f, Quaternion::Identity()}, {2.0f, Quaternion::Euler(0, 90, 0)}};

    const Quaternion quarter = curve.SampleRotation(0.5f);
    EXPECT_NEAR(Quaternion::Angle(quarter, Quaternion::Euler(0, 22.5f, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(1.0f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(-1.0f), Quaternion::Identity()), 0.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(curve.SampleRotation(7.0f), Quaternion::Euler(0, 90, 0)), 0.0f, 0.01f);
}

TEST(AnimationCurveTest, ChannelsWithoutKeysReadAsRest) {
    const AnimationCurve curve;
    EXPECT_FALSE(curve.HasPosition());
    EXPECT_FALSE(curve.HasRotation());
    EXPECT_EQ(curve.SamplePosition(1.0f), Vector3::Zero());
    EXPECT_EQ(curve.SampleRotation(1.0f), Quaternion::Identity());
}

TEST(AnimationCurveTest, SortKeysOrdersByTimeAndKeepsEqualTimesInOrder) {
    AnimationCurve curve;
    curve.positionKeys = {{2.0f, {2, 0, 0}}, {0.0f, {0, 0, 0}}, {2.0f, {3, 0, 0}}, {1.0f, {1, 0, 0}}};
    curve.rotationKeys = {{1.0f, Quaternion::Euler(0, 90, 0)}, {0.0f, Quaternion::Identity()}};
    curve.SortKeys();

    ASSERT_EQ(curve.positionKeys.size(), 4u);
    EXPECT_EQ(curve.positionKeys[0].time, 0.0f);
    EXPECT_EQ(curve.positionKeys[1].time, 1.0f);
    EXPECT_EQ(curve.positionKeys[2].value, (Vector3{2, 0, 0}));
    EXPECT_EQ(curve.positionKeys[3].value, (Vector3{3, 0, 0}));
    EXPECT_EQ(curve.rotationKeys[0].time, 0.0f);
    EXPECT_EQ(curve.LastKeyTime(), 2.0f);
}

struct ClipTimeCase {
    bool loop;
    float played;
    float expected;
};
void PrintTo(const ClipTimeCase& c, std::ostream* os) {
    *os << (c.loop ? "looping" : "once") << ", played " << c.played;
}

class ClipTimeTest : public ::testing::TestWithParam<ClipTimeCase> {};

TEST_P(ClipTimeTest, WrapsWhenLoopingAndClampsOtherwise) {
    AnimationClip clip;
    clip.length = 2.0f;
    clip.loop = GetParam().loop;
    EXPECT_NEAR(clip.ClipTime(GetParam().played), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, ClipTimeTest,
                         ::testing::Values(ClipTimeCase{true, 0.5f, 0.5f}, ClipTimeCase{true, 2.0f, 0.0f},
                                           ClipTimeCase{true, 4.5f, 0.5f}, ClipTimeCase{true, -0.5f, 1.5f},
                                           ClipTimeCase{false, 0.5f, 0.5f}, ClipTimeCase{false, 4.5f, 2.0f},
                                           ClipTimeCase{false, -0.5f, 0.0f}));

TEST(AnimationClipTest, AClipOfNoLengthStaysOnItsFirstFrame) {
    AnimationClip clip;
    clip.loop = true;
    EXPECT_EQ(clip.ClipTime(3.0f), 0.0f);
}

TEST(AnimationClipTest, FindsCurvesByBonePath) {
    AnimationClip clip;
    clip.curves.resize(2);
    clip.curves[0].path = "mixamorig:Hips";
    clip.curves[1].path = "mixamorig:Hips/mixamorig:Spine";
    EXPECT_EQ(clip.FindCurve("mixamorig:Hips/mixamorig:Spine"), &clip.curves[1]);
    EXPECT_EQ(clip.FindCurve("mixamorig:Spine"), nullptr);
}

const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/anim";

TEST(AnimationClipTest, LoadsFromJsonWithKeysSorted) {
    LogCapture log;
    Engine engine({.headless = true, .assetsRoot = ROOT});
    const AnimationClip* idle = engine.Assets().Load<AnimationClip>("Anim/Clips/Idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->Name(), "Idle");
    EXPECT_EQ(idle->length, 1.0f);
    EXPECT_TRUE(idle->loop);
    ASSERT_EQ(idle->curves.size(), 1u);
    const AnimationCurve& hips = idle->curves[0];
    EXPECT_EQ(hips.path, "mixamorig:Hips");
    ASSERT_EQ(hips.positionKeys.size(), 2u);
    EXPECT_EQ(hips.positionKeys[0].time, 0.0f);  // authored second
    ExpectNear(hips.SamplePosition(0.25f), {0, 0.25f, 0});
    // rotations authored as Euler degrees
    EXPECT_NEAR(Quaternion::Angle(hips.SampleRotation(0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(AnimationClipTest, ALoadedClipWithoutLengthEndsAtItsLastKey) {
    Engine engine({.headless = true, .assetsRoot = ROOT});
    const AnimationClip* run = engine.Assets().Load<AnimationClip>("Anim/Clips/Default Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Name(), "Default Run");
    EXPECT_EQ(run->length, 2.0f);
    // a quaternion authored as [x, y, z, w]
    EXPECT_EQ(run->curves[0].rotationKeys[1].value, Quaternion::Identity());
}

}  // namespace
