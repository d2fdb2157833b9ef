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
#include "support/Near.h"

namespace {

using vexmoor::testsupport::Near;
using namespace engine;

constexpr float TOLERANCE = 1e-4f;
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

// With a length of 2, a looping clip wraps: 4.5 gives 0.5 and -0.5 gives 2 - 0.5 = 1.5. Exactly 2
// is already the start of the next round, so it gives 0. Without looping, the same times are held
// at 2 and 0.
INSTANTIATE_TEST_SUITE_P(Table, ClipTimeTest,
                         ::testing::Values(ClipTimeCase{true, 0.5f, 0.5f}, ClipTimeCase{true, 2.0f, 0.0f},
                                           ClipTimeCase{true, 4.5f, 0.5f}, ClipTimeCase{true, -0.5f, 1.5f},
                                           ClipTimeCase{false, 0.5f, 0.5f}, ClipTimeCase{false, 4.5f, 2.0f},
                                           ClipTimeCase{false, -0.5f, 0.0f}));

TEST(AnimationClipTest, AClipOfNoLengthStaysOnItsFirstFrame) {
    AnimationClip clip;
    clip.loop = true;
    // No length was set, so there is nothing to wrap 3 s by; the answer has to be 0 and not the
    // result of a division by zero.
    EXPECT_EQ(clip.ClipTime(3.0f), 0.0f);
}

TEST(AnimationClipTest, FindsCurvesByBonePath) {
    AnimationClip clip;
    clip.curves.resize(2);
    clip.curves[0].path = "mixamorig:Hips";
    clip.curves[1].path = "mixamorig:Hips/mixamorig:Spine";
    // The whole path from the top bone must match; the last name alone finds nothing. The result
    // points into clip.curves, so resizing that vector would invalidate it.
    EXPECT_EQ(clip.FindCurve("mixamorig:Hips/mixamorig:Spine"), &clip.curves[1]);
    EXPECT_EQ(clip.FindCurve("mixamorig:Spine"), nullptr);
}

// Joined by the preprocessor's literal concatenation, so the macro has to expand to a string
// literal.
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
    EXPECT_TRUE(Near(hips.SamplePosition(0.25f), {0, 0.25f, 0}, TOLERANCE));
    // rotations authored as Euler degrees
    EXPECT_NEAR(Quaternion::Angle(hips.SampleRotation(0.5f), Quaternion::Euler(0, 45, 0)), 0.0f, 0.01f);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST(AnimationClipTest, ALoadedClipWithoutLengthEndsAtItsLastKey) {
    Engine engine({.headless = true, .assetsRoot = ROOT});
    const AnimationClip* run = engine.Assets().Load<AnimationClip>("Anim/Clips/Default Run");
    ASSERT_NE(run, nullptr);
    // The name is the last part of the asset path, with its space kept.
    EXPECT_EQ(run->Name(), "Default Run");
    EXPECT_EQ(run->length, 2.0f);
    // a quaternion authored as [x, y, z, w]
    EXPECT_EQ(run->curves[0].rotationKeys[1].value, Quaternion::Identity());
}

}  // namespace
