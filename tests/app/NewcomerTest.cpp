// The newcomer: a player who rides by the tutorial's words with a human's reaction time and taps
// no shorter than a tenth of a second. Its rule and timing on made-up sights, then the tutorial
// itself: the newcomer finishes it at easy from several starts, while the move the old hint taught
// (holding right) loses it, and the guide shows the very words the rule is read from.
#include "app/Newcomer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "app/LevelRun.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using Side = Newcomer::Side;
using Seen = Newcomer::Seen;

constexpr int BEACH_SCENE = 1;
constexpr float FRAME = 1.0f / 60.0f;  // s: a headless frame

// --- The rule

struct RuleCase {
    std::string name;
    Seen seen;
    Side side;
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class NewcomerRuleTest : public ::testing::TestWithParam<RuleCase> {};

// With the default reading of the words: upright below a lean of 0.01, leaning far above 0.04,
// too slow below 3 units/s.
TEST_P(NewcomerRuleTest, TurnsWhatItSeesIntoTheSideTheWordsAskFor) {
    EXPECT_EQ(Newcomer::Rule({}, GetParam().seen), GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(Words, NewcomerRuleTest,
                         ::testing::Values(RuleCase{"UprightAtTheStartTapsRightToLean", {0.0f, 0.0f}, Side::Right},
                                           RuleCase{"LeaningBackTapsRightToLean", {-0.03f, 5.0f}, Side::Right},
                                           RuleCase{"ALittleLeanAtSpeedIsEnough", {0.02f, 5.0f}, Side::None},
                                           RuleCase{"ALittleLeanButTooSlowTapsRight", {0.02f, 1.0f}, Side::Right},
                                           RuleCase{"RollingBackwardsIsTooSlow", {0.02f, -2.0f}, Side::Right},
                                           RuleCase{"LeaningFarTapsLeftToStraighten", {0.08f, 5.0f}, Side::Left},
                                           RuleCase{"LeaningFarWhileSlowStraightensFirst", {0.08f, 1.0f}, Side::Left}),
                         [](const auto& info) { return info.param.name; });

// --- Timing, on made-up sights one headless frame apart

// The finger of each frame while it sees `seen` every frame for `seconds`.
std::vector<Side> Watch(Newcomer& newcomer, const Seen& seen, float seconds) {
    std::vector<Side> fingers;
    for (float t = 0.0f; t < seconds; t += FRAME) fingers.push_back(newcomer.Think(FRAME, seen));
    return fingers;
}

// The stretches of one finger down or none, in order: (side, frames).
std::vector<std::pair<Side, int>> Stretches(const std::vector<Side>& fingers) {
    std::vector<std::pair<Side, int>> stretches;
    for (Side side : fingers) {
        if (stretches.empty() || stretches.back().first != side) stretches.emplace_back(side, 0);
        ++stretches.back().second;
    }
    return stretches;
}

constexpr Seen LEANING_FAR{0.1f, 5.0f};
constexpr Seen UPRIGHT{0.0f, 5.0f};
constexpr Seen ROLLING_WELL{0.02f, 5.0f};

NewcomerSettings Steady() {
    return {.reactionJitterSeconds = 0.0f, .tapJitterSeconds = 0.0f};
}

TEST(NewcomerTimingTest, ActsOnWhatItSawAReactionTimeAgoNotOnWhatItSeesNow) {
    Newcomer newcomer(Steady());
    // Leaning far for 0.2 s, then rolling well: the tap left comes after the rider is fine again,
    // as a player's late correction does.
    std::vector<Side> fingers = Watch(newcomer, LEANING_FAR, 0.2f);
    const std::vector<Side> later = Watch(newcomer, ROLLING_WELL, 0.5f);
    fingers.insert(fingers.end(), later.begin(), later.end());
    const auto first = std::find_if(fingers.begin(), fingers.end(), [](Side s) { return s != Side::None; });
    ASSERT_NE(first, fingers.end()) << "never tapped";
    EXPECT_EQ(*first, Side::Left);
    const float at = static_cast<float>(first - fingers.begin() + 1) * FRAME;
    EXPECT_GE(at, 0.25f) << "no move before a reaction time has passed";
    EXPECT_LT(at, 0.25f + 3 * FRAME);
    // What it saw after 0.2 s asks for nothing: one tap, then hands off.
    const auto stretches = Stretches(fingers);
    ASSERT_EQ(stretches.size(), 3u);
    EXPECT_EQ(stretches[2].first, Side::None);
}

TEST(NewcomerTimingTest, TapsAreShortAndItWatchesWhatEachDidBeforeTheNext) {
    struct Case {
        std::uint64_t seed;
        NewcomerSettings settings;
    };
    for (const Case& c : {Case{0, Steady()}, Case{1, {}}, Case{2, {}}, Case{3, {.reactionSeconds = 0.5f}}}) {
        NewcomerSettings settings = c.settings;
        settings.seed = c.seed;
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        Newcomer newcomer(settings);
        // Upright for 4 s: it keeps asking for a lean, and keeps tapping, never holding.
        const auto stretches = Stretches(Watch(newcomer, UPRIGHT, 4.0f));
        int taps = 0;
        for (std::size_t i = 1; i < stretches.size(); ++i) {  // the first stretch is the first reaction
            const auto [side, frames] = stretches[i];
            const float seconds = static_cast<float>(frames) * FRAME;
            if (side == Side::None) {
                // Up until it has seen the rider after the tap: a reaction time at least.
                if (i + 1 < stretches.size()) {
                    EXPECT_GE(seconds + FRAME / 2, settings.reactionSeconds) << "gap " << i;
                }
                continue;
            }
            ++taps;
            EXPECT_EQ(side, Side::Right);
            EXPECT_GE(seconds + FRAME / 2, settings.tapSeconds) << "tap " << i;
            EXPECT_LE(seconds, settings.tapSeconds + settings.tapJitterSeconds + 2 * FRAME) << "tap " << i;
        }
        EXPECT_GE(taps, 4) << "it stopped tapping";
    }
}

TEST(NewcomerTimingTest, OpensWithAPushOfItsOwnNoShorterThanATap) {
    std::map<Side, int> sides;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Newcomer newcomer({.seed = seed, .maxOpeningPushSeconds = 0.33f});
        const auto stretches = Stretches(Watch(newcomer, ROLLING_WELL, 1.0f));
        ASSERT_GE(stretches.size(), 2u);
        ASSERT_NE(stretches[0].first, Side::None) << "the push comes on the first frame";
        const float seconds = static_cast<float>(stretches[0].second) * FRAME;
        EXPECT_GE(seconds + FRAME / 2, 0.1f);
        EXPECT_LE(seconds, 0.33f + 2 * FRAME);
        ++sides[stretches[0].first];
    }
    EXPECT_EQ(sides.size(), 2u) << "eight seeds push both ways";
}

TEST(NewcomerTimingTest, AfterForgettingItReactsAfreshAndLiftsItsFinger) {
    Newcomer newcomer(Steady());
    const std::vector<Side> before = Watch(newcomer, UPRIGHT, 0.3f);
    ASSERT_EQ(before.back(), Side::Right) << "tapping when the run ends";
    newcomer.Forget();
    // A new run: nothing held, and what it saw in the old one is gone.
    const std::vector<Side> after = Watch(newcomer, ROLLING_WELL, 0.5f);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](Side s) { return s == Side::None; }));
}

// --- The tutorial

class NewcomerLevelTest : public testsupport::LevelTest {
protected:
    // Plays the tutorial (the first beach level) with `rider` added to the engine for the run.
    LevelRunResult Play(LevelRunOptions options, engine::Subsystem* rider = nullptr) {
        options.buildIndex = BEACH_SCENE;
        options.level = 0;
        if (rider != nullptr) engine_->AddSubsystem(*rider);
        LevelRunResult result = LevelRun(*engine_, std::move(options)).Run();
        if (rider != nullptr) engine_->RemoveSubsystem(*rider);
        return result;
    }
};

struct NewcomerCase {
    std::string name;
    NewcomerSettings settings;
    std::uint64_t seed;
    friend void PrintTo(const NewcomerCase& c, std::ostream* os) { *os << c.name << " seed " << c.seed; }
};

class NewcomerPlayTest : public NewcomerLevelTest, public ::testing::WithParamInterface<NewcomerCase> {};

TEST_P(NewcomerPlayTest, FinishesTheTutorialAtEasyByTheTutorialsWords) {
    NewcomerSettings settings = GetParam().settings;
    settings.seed = GetParam().seed;
    Newcomer newcomer(settings);
    LevelRunOptions options;
    options.difficulty = 1;
    options.maxFrames = 60 * 120;
    options.record = root_ / "newcomer.input.json";
    const LevelRunResult result = Play(options, &newcomer);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_TRUE(result.Finished()) << "status " << static_cast<int>(result.status) << " after " << result.levelTime
                                   << " s of running";

    // Its fingers as the engine saw them: taps of either side, none shorter than a tenth of a second.
    const engine::InputScriptLoad recording = engine::InputScript::Load(*options.record);
    ASSERT_TRUE(recording) << recording.error;
    std::map<int, int> downSince;
    std::map<int, int> taps;
    for (const engine::InputScript::Entry& entry : recording.script->Entries()) {
        const auto* touch = std::get_if<engine::TouchEvent>(&entry.event);
        if (touch == nullptr) continue;
        if (touch->phase == engine::TouchPhase::Began) {
            downSince[touch->fingerId] = entry.frame;
        } else if (touch->phase == engine::TouchPhase::Ended) {
            ++taps[touch->fingerId];
            EXPECT_GE(entry.frame - downSince[touch->fingerId], 6)
                << "a push shorter than 0.1 s at frame " << entry.frame;
        }
    }
    EXPECT_GE(taps[0] + taps[1], 5) << "a run of taps, not one push";
}

NewcomerSettings Quick() {
    return {.maxOpeningPushSeconds = 0.33f};
}
NewcomerSettings SlowToReact() {
    return {.reactionSeconds = 0.5f, .maxOpeningPushSeconds = 0.33f};
}
NewcomerSettings LongTaps() {
    return {.tapSeconds = 0.25f, .maxOpeningPushSeconds = 0.33f};
}

// A quick and a slow reaction (0.25-0.4 s and 0.5-0.65 s), taps of 0.1-0.2 s and of 0.25-0.35 s,
// each from starts of their own; the opening push of up to a third of a second either way.
INSTANTIATE_TEST_SUITE_P(
    Riders, NewcomerPlayTest,
    ::testing::Values(NewcomerCase{"Quick", Quick(), 1}, NewcomerCase{"Quick", Quick(), 2},
                      NewcomerCase{"Quick", Quick(), 3}, NewcomerCase{"Quick", Quick(), 4},
                      NewcomerCase{"SlowToReact", SlowToReact(), 1}, NewcomerCase{"SlowToReact", SlowToReact(), 2},
                      NewcomerCase{"SlowToReact", SlowToReact(), 3}, NewcomerCase{"LongTaps", LongTaps(), 1},
                      NewcomerCase{"LongTaps", LongTaps(), 2}, NewcomerCase{"LongTaps", LongTaps(), 3}),
    [](const auto& info) { return info.param.name + "Seed" + std::to_string(info.param.seed); });

class HoldingRightTest : public NewcomerLevelTest, public ::testing::WithParamInterface<int> {};

// What the old hint taught, a finger on the right half from the very first frame: the barrel spins
// up to its cap while the rider is pushed on over it. The tutorial's advice matters because this
// loses, within seconds, at every difficulty.
TEST_P(HoldingRightTest, FromTheStartLosesTheTutorialWithinSeconds) {
    engine::InputScript hold;
    hold.Add(0, engine::TouchEvent{0,
                                   {static_cast<float>(engine::Screen::Width()) * 0.75f,
                                    static_cast<float>(engine::Screen::Height()) * 0.5f},
                                   engine::TouchPhase::Began});
    hold.SetLength(60 * 60);
    LevelRunOptions options;
    options.difficulty = GetParam();
    options.maxFrames = 60 * 60;
    options.replay = root_ / "hold-right.input.json";
    std::filesystem::create_directories(root_);
    std::string error;
    ASSERT_TRUE(hold.Save(*options.replay, &error)) << error;
    const LevelRunResult result = Play(options);
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_TRUE(result.Lost()) << "status " << static_cast<int>(result.status);
    EXPECT_LT(result.levelTime, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, HoldingRightTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "Difficulty" + std::to_string(info.param); });

// The rule's words are the guide's: the running hint and the instruction panel's advice lines.
TEST_F(NewcomerLevelTest, TheGuideShowsTheWordsTheNewcomerRidesBy) {
    LevelRunOptions options;
    options.maxFrames = 1;
    ASSERT_TRUE(Play(options).started);
    engine::GameObject* guide = engine::GameObject::Find("Tutorial/TutorialGuide");
    ASSERT_NE(guide, nullptr);
    auto textAt = [&](const std::string& path) -> std::string {
        const engine::Transform* found = guide->GetTransform().Find(path);
        if (found == nullptr) return "<no " + path + ">";
        const engine::Text* text = found->Owner().GetComponent<engine::Text>();
        return text != nullptr ? text->text : "<no text at " + path + ">";
    };
    EXPECT_EQ(textAt("RunningPanel/Hint"), Newcomer::HINT);
    EXPECT_EQ(textAt("ImportantPanel/Card/Advice"), Newcomer::ADVICE[0]);
    EXPECT_EQ(textAt("ImportantPanel/Card/When"), Newcomer::ADVICE[1]);
    EXPECT_EQ(textAt("ImportantPanel/Card/Warning"), Newcomer::ADVICE[2]);
}

}  // namespace
}  // namespace vexmoor
