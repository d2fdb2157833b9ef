// ScaleUpDown on the real props: the pulse runs linearly to ScaleFacter and back for ever, the
// pop grows once with the overshooting ease, the linear variant scales once, the first flag set
// wins, and every activation starts from the unit scale.
#include "levelobjects/ScaleUpDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"
#include "support/AmbientTestSupport.h"
#include "support/Near.h"

namespace vexmoor {
namespace {

using engine::Vector3;
using testsupport::Near;
using testsupport::PIECE_STEP;
using testsupport::PieceFrames;

class ScaleUpDownTest : public testsupport::AmbientTest {
protected:
    engine::Transform& Scaled(engine::GameObject& piece, const std::string& path) {
        return Below(piece, path).GetTransform();
    }
};

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// The pulsing lamp of the sign, at 0.4 s a way: linear there and back, then again.
TEST_F(ScaleUpDownTest, ThePulseRunsToTheFactorAndBackForEver) {
    const Vector3 factor{1.6f, 1.6f, 1.6f};
    engine::GameObject& sign = Place("BlinkingSign", {0, 0, 0}, 0.0f,
                                     [](engine::GameObject& copy) { On<ScaleUpDown>(copy, "Pole/Lamp").time = 0.4f; });
    ASSERT_TRUE(Near(On<ScaleUpDown>(sign, "Pole/Lamp").ScaleFacter, factor));
    engine::Transform& lamp = Scaled(sign, "Pole/Lamp");
    struct Sample {
        float seconds;
        float towardsFactor;  // 0: unit scale, 1: ScaleFacter
    };
    const std::vector<Sample> samples{{0.1f, 0.25f}, {0.2f, 0.5f},  {0.4f, 1.0f}, {0.5f, 0.75f},
                                      {0.8f, 0.0f},  {0.9f, 0.25f}, {1.2f, 1.0f}, {4.0f, 0.0f}};
    float at = 0.0f;
    for (const Sample& sample : samples) {
        Step(PieceFrames(sample.seconds - at));
        at = sample.seconds;
        EXPECT_TRUE(Near(lamp.LocalScale(), Lerp(Vector3::One(), factor, sample.towardsFactor), 1e-3f))
            << "at " << sample.seconds << " s";
    }
}

struct FlagCase {
    std::string name;
    bool up, down, pulse;
    engine::Ease ease;  // of the motion expected
    bool loops;
};

void PrintTo(const FlagCase& c, std::ostream* out) {
    *out << c.name;
}

class ScaleUpDownFlagTest : public ScaleUpDownTest, public ::testing::WithParamInterface<FlagCase> {};

// The arrow sign's board, tuned to each set of flags: the first flag set decides the motion.
TEST_P(ScaleUpDownFlagTest, TheFirstFlagSetDecidesTheMotion) {
    const FlagCase& flags = GetParam();
    const Vector3 factor{1.5f, 0.5f, 1.0f};
    const float seconds = 0.6f;
    engine::GameObject& sign = Place("ArrowSign", {0, 0, 0}, 0.0f, [&](engine::GameObject& copy) {
        ScaleUpDown& scaler = On<ScaleUpDown>(copy, "Stand/Board");
        scaler.ScaleFacter = factor;
        scaler.time = seconds;
        scaler.ScaleOnlyUp = flags.up;
        scaler.ScaleOnlyDown = flags.down;
        scaler._ScalUpDown = flags.pulse;
    });
    engine::Transform& board = Scaled(sign, "Stand/Board");
    float lowest = 1.0f, highest = 1.0f;
    for (int frame = 1; frame <= PieceFrames(seconds); ++frame) {
        Step();
        const float r = static_cast<float>(frame) * PIECE_STEP / seconds;
        const float eased = engine::EaseValue(flags.ease, r);
        ASSERT_TRUE(Near(board.LocalScale(), Lerp(Vector3::One(), factor, eased), 1e-3f)) << "frame " << frame;
        lowest = std::min(lowest, board.LocalScale().x);
        highest = std::max(highest, board.LocalScale().x);
    }
    if (flags.ease == engine::Ease::InOutBack) {
        EXPECT_LT(lowest, 1.0f) << "dips before growing";
        EXPECT_GT(highest, factor.x) << "overshoots before landing";
    }
    Step(PieceFrames(seconds / 2));
    if (flags.loops) {
        // Half way back, give or take the frame the turn lands on.
        const float frameChange = (factor.x - 1.0f) * PIECE_STEP / seconds;
        EXPECT_NEAR(board.LocalScale().x, 1.25f, frameChange + 1e-3f) << "on its way back";
        EXPECT_NEAR(board.LocalScale().y - 1.0f, -(board.LocalScale().x - 1.0f), 1e-3f) << "y mirrors x";
    } else {
        EXPECT_TRUE(Near(board.LocalScale(), factor, 1e-3f)) << "stays";
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ScaleUpDownFlagTest,
                         ::testing::Values(FlagCase{"OnlyUp", true, false, false, engine::Ease::InOutBack, false},
                                           FlagCase{"UpBeforeDown", true, true, true, engine::Ease::InOutBack, false},
                                           FlagCase{"OnlyDown", false, true, false, engine::Ease::Linear, false},
                                           FlagCase{"DownBeforePulse", false, true, true, engine::Ease::Linear, false},
                                           FlagCase{"Pulse", false, false, true, engine::Ease::Linear, true}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST_F(ScaleUpDownTest, WithNoFlagItKeepsTheUnitScaleSetAtEachActivation) {
    engine::GameObject& sign = Place("ArrowSign", {0, 0, 0}, 0.0f, [](engine::GameObject& copy) {
        ScaleUpDown& scaler = On<ScaleUpDown>(copy, "Stand/Board");
        scaler.ScaleOnlyUp = scaler.ScaleOnlyDown = scaler._ScalUpDown = false;
    });
    engine::GameObject& board = Below(sign, "Stand/Board");
    Step(PieceFrames(1.0f));
    EXPECT_TRUE(Near(board.GetTransform().LocalScale(), Vector3::One()));

    for (int activation = 0; activation < 2; ++activation) {
        board.GetTransform().SetLocalScale({0.3f, 2.0f, 0.7f});
        board.SetActive(false);
        Step();
        board.SetActive(true);
        EXPECT_TRUE(Near(board.GetTransform().LocalScale(), Vector3::One())) << "activation " << activation;
        Step(PieceFrames(0.5f));
        EXPECT_TRUE(Near(board.GetTransform().LocalScale(), Vector3::One())) << "no motion after " << activation;
    }
}

// The props that pulse or pop, as placed: each moves away from the unit scale within its time.
TEST_F(ScaleUpDownTest, EveryScalingPropMovesAsPlaced) {
    struct Prop {
        std::string name, path;
    };
    const std::vector<Prop> props{
        {"Buoy", "Body"},   {"BeachBall", "Ball"},     {"BlinkingSign", "Pole/Lamp"}, {"ArrowSign", "Stand/Board"},
        {"Cloud", "Puffs"}, {"Chimney", "Stack/Smoke"}};
    float x = 0.0f;
    std::vector<engine::GameObject*> placed;
    for (const Prop& prop : props) placed.push_back(&Place(prop.name, {x += 10.0f, 0, 0}));
    for (std::size_t i = 0; i < props.size(); ++i) {
        const ScaleUpDown& scaler = On<ScaleUpDown>(*placed[i], props[i].path);
        EXPECT_GT(scaler.time, 0.0f) << props[i].name;
        EXPECT_FALSE(Near(scaler.ScaleFacter, Vector3::One(), 1e-3f)) << props[i].name << " has nothing to scale to";
    }
    Step(PieceFrames(0.2f));
    for (std::size_t i = 0; i < props.size(); ++i) {
        EXPECT_FALSE(Near(Below(*placed[i], props[i].path).GetTransform().LocalScale(), Vector3::One(), 1e-3f))
            << props[i].name << " did not move";
    }
}

}  // namespace
}  // namespace vexmoor
