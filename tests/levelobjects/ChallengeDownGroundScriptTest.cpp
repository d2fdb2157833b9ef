// The descending challenge of its real template: the next piece prepared on each piece's first
// frame (hidden, lower, stepped sideways, as wide as the level allows), landings counted once and
// shown on the level label, old pieces removed, and the shared counters.
#include "levelobjects/ChallengeDownGroundScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/GameEvent.h"
#include "core/Helpers.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "levelobjects/ChallengeProgess.h"
#include "src/debug/LogCapture.h"
#include "support/ChallengePiecesTestSupport.h"
#include "support/LevelPlaySupport.h"
#include "support/LevelTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;

class ChallengeDownGroundScriptTest : public testsupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        ChallengeDownGroundScript::ResetForTests();
        engine::Random::SeedShared(7);
    }
    void TearDown() override {
        ChallengeDownGroundScript::ResetForTests();
        LevelTest::TearDown();
    }

    // The challenge placed at the origin, its first frame run.
    GameObject& Place() {
        challenge = &testsupport::PlacePiece(Assets(), "DownMoveChallenge", Vector3::Zero());
        Step();
        return *challenge;
    }
    engine::Transform& Pieces() { return *challenge->GetTransform().Find("Pieces"); }
    GameObject& Piece(int index) { return Pieces().GetChild(index)->Owner(); }
    static ChallengeDownGroundScript& Script(GameObject& piece) {
        return *piece.GetComponent<ChallengeDownGroundScript>();
    }
    std::string Label() {
        return challenge->GetTransform().Find("LevelLabel/Text")->Owner().GetComponent<engine::Text>()->text;
    }

    // A ball dropped from 1 m onto `piece`, run until it has landed.
    void Land(GameObject& piece) {
        auto& ball = testsupport::FloatingBall("Ball", "Untagged", piece.GetTransform().Position() + Vector3{0, 1, 0},
                                               0.3f, 1.0f);
        ball.SetUseGravity(true);
        const bool before = Script(piece).isCollided;
        for (int i = 0; i < 60 && Script(piece).isCollided == before; ++i) Step();
        GameObject::Destroy(ball.Owner());
        Step();
    }

    GameObject* challenge = nullptr;
    engine::LogCapture log;
};

TEST_F(ChallengeDownGroundScriptTest, TheFirstFramePreparesTheNextPieceHiddenLowerAndToTheSide) {
    Place();
    ASSERT_EQ(Pieces().ChildCount(), 3) << "the start, the first piece and the one it prepared";
    GameObject& first = Piece(1);
    GameObject& next = Piece(2);
    EXPECT_EQ(Script(first).GroundClone2.Get(), &next);
    EXPECT_FALSE(next.ActiveSelf());
    const Vector3 scale = next.GetTransform().LocalScale();
    EXPECT_GE(scale.x, 4.0f);
    EXPECT_LE(scale.x, 9.0f);
    EXPECT_EQ(scale.x, std::round(scale.x)) << "a whole number of metres";
    EXPECT_FLOAT_EQ(scale.y, 0.5f);
    EXPECT_FLOAT_EQ(scale.z, 4.0f);
    const Vector3 step = next.GetTransform().Position() - first.GetTransform().Position();
    EXPECT_TRUE(step.y == -2.0f || step.y == -3.0f) << step.y;
    EXPECT_LE(step.x, -4.0f) << "a direction counter of 0 goes towards -x";
    EXPECT_GE(step.x, -6.0f);
    EXPECT_FLOAT_EQ(step.z, 0.0f);
    EXPECT_EQ(ChallengeDownGroundScript::Direction, 1);
    EXPECT_EQ(Label(), "Level 0");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

TEST_F(ChallengeDownGroundScriptTest, LandingsCountOnceShowTheNextPieceAndRemoveTheOldOnes) {
    Place();
    GameObject& first = Piece(1);
    GameObject& second = Piece(2);
    Land(first);
    EXPECT_TRUE(Script(first).isCollided);
    EXPECT_EQ(ChallengeDownGroundScript::Level, 1);
    EXPECT_EQ(Label(), "Level 1");
    EXPECT_TRUE(second.ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "LEVEL: Collide"), 1u);
    ASSERT_EQ(Pieces().ChildCount(), 4) << "nothing removed at the first landing; the second piece prepared the third";
    EXPECT_EQ(&Piece(1), &first);
    // The counter was 1: towards -x again, and redrawn.
    GameObject& third = Piece(3);
    EXPECT_LT(third.GetTransform().Position().x, second.GetTransform().Position().x);
    EXPECT_GE(ChallengeDownGroundScript::Direction, -4);
    EXPECT_LE(ChallengeDownGroundScript::Direction, 4);

    Land(first);  // the same piece again
    EXPECT_EQ(ChallengeDownGroundScript::Level, 1);
    EXPECT_EQ(Label(), "Level 1");

    Land(second);
    EXPECT_EQ(ChallengeDownGroundScript::Level, 2);
    EXPECT_EQ(Label(), "Level 2");
    ASSERT_EQ(Pieces().ChildCount(), 4) << "the first piece went, the fourth came";
    EXPECT_EQ(Piece(0).Name(), "Start");
    EXPECT_EQ(&Piece(1), &second);
    EXPECT_EQ(&Piece(2), &third);
    EXPECT_TRUE(third.ActiveSelf());
    EXPECT_FALSE(Piece(3).ActiveSelf());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

struct WidthCase {
    int level;
    int minWidth, maxWidth, minStep, maxStep;
};

class ChallengeNarrowing : public ChallengeDownGroundScriptTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(ChallengeNarrowing, PiecesNarrowAsTheLevelRises) {
    const WidthCase& c = GetParam();
    int widest = 0, narrowest = 100, longest = 0, shortest = 100;
    for (std::uint64_t seed = 0; seed < 60; ++seed) {
        engine::Random::SeedShared(seed);
        ChallengeDownGroundScript::Level = c.level;
        ChallengeDownGroundScript::Direction = 0;
        Place();
        const int width = static_cast<int>(Piece(2).GetTransform().LocalScale().x);
        const int step = static_cast<int>(
            std::lround(std::abs(Piece(2).GetTransform().Position().x - Piece(1).GetTransform().Position().x)));
        widest = std::max(widest, width);
        narrowest = std::min(narrowest, width);
        longest = std::max(longest, step);
        shortest = std::min(shortest, step);
        GameObject::Destroy(*challenge);
        Step();
    }
    EXPECT_EQ(narrowest, c.minWidth);
    EXPECT_EQ(widest, c.maxWidth);
    EXPECT_EQ(shortest, c.minStep);
    EXPECT_EQ(longest, c.maxStep);
}

INSTANTIATE_TEST_SUITE_P(Levels, ChallengeNarrowing,
                         ::testing::Values(WidthCase{0, 4, 9, 4, 6}, WidthCase{10, 4, 9, 4, 6},
                                           WidthCase{11, 3, 8, 4, 6}, WidthCase{20, 3, 8, 4, 6},
                                           WidthCase{21, 2, 7, 4, 6}, WidthCase{30, 2, 7, 4, 6},
                                           WidthCase{31, 2, 5, 4, 5}, WidthCase{80, 2, 5, 4, 5}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

struct DirectionCase {
    int counter;
    int side;  // +1: towards +x
    int next;  // the counter afterwards; 99: redrawn
};

class ChallengeDirection : public ChallengeDownGroundScriptTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(ChallengeDirection, TheCounterRunsStretchesEachWay) {
    const DirectionCase& c = GetParam();
    ChallengeDownGroundScript::Direction = c.counter;
    Place();
    const float dx = Piece(2).GetTransform().Position().x - Piece(1).GetTransform().Position().x;
    EXPECT_EQ(dx > 0 ? 1 : -1, c.side);
    if (c.next == 99) {
        EXPECT_GE(ChallengeDownGroundScript::Direction, -4);
        EXPECT_LE(ChallengeDownGroundScript::Direction, 4);
    } else {
        EXPECT_EQ(ChallengeDownGroundScript::Direction, c.next);
    }
}

INSTANTIATE_TEST_SUITE_P(Counters, ChallengeDirection,
                         ::testing::Values(DirectionCase{4, 1, 3}, DirectionCase{2, 1, 1}, DirectionCase{1, -1, 99},
                                           DirectionCase{0, -1, 1}, DirectionCase{-3, -1, -2}),
                         [](const auto& info) {
                             const int counter = info.param.counter;
                             return (counter < 0 ? "Minus" : "") + std::to_string(std::abs(counter));
                         });

TEST_F(ChallengeDownGroundScriptTest, RestartAndEverySpawnCountFromNothingWhileTheDirectionGoesOn) {
    Place();
    ChallengeDownGroundScript::Level = 12;
    ChallengeDownGroundScript::Direction = 3;
    Script(Piece(1)).Restart();
    EXPECT_EQ(ChallengeDownGroundScript::Level, 0);
    EXPECT_EQ(ChallengeDownGroundScript::Direction, 3);

    ChallengeDownGroundScript::Level = 12;
    Asset<GameEvent>("Events/GameSpawning").Raise();
    EXPECT_EQ(ChallengeDownGroundScript::Level, 0) << "the template restarts the count at the player's spawn";
    EXPECT_EQ(ChallengeDownGroundScript::Direction, 3);
}

TEST_F(ChallengeDownGroundScriptTest, EachLabelCountsItsOwnLandingsFromNothing) {
    ChallengeDownGroundScript::Level = 7;
    Place();
    EXPECT_EQ(Label(), "Level 0") << "whatever the shared level";
    auto& label = *challenge->GetTransform().Find("LevelLabel/Text")->Owner().GetComponent<ChallengeProgess>();
    GameEvent& added = Asset<GameEvent>("Templates/Pieces/Challenges/Events/ChallengeLevelAdded");
    added.Raise();
    added.Raise();
    EXPECT_EQ(label.LevelNumber, 2);
    EXPECT_EQ(Label(), "Level 2");
}

TEST_F(ChallengeDownGroundScriptTest, ACopyOfAPreparedChallengeKeepsItsPreparedPieces) {
    // As the run manager copies the level at a checkpoint and shows the copy on a continue.
    Place();
    GameObject& copy = GameObject::Instantiate(*challenge);
    Step();
    engine::Transform& pieces = *copy.GetTransform().Find("Pieces");
    ASSERT_EQ(pieces.ChildCount(), 3);
    EXPECT_EQ(Script(pieces.GetChild(1)->Owner()).GroundClone2.Get(), &pieces.GetChild(2)->Owner());
}

TEST_F(ChallengeDownGroundScriptTest, APieceWithNothingToCopySaysSoAndStops) {
    GameObject& piece = GameObject::Create("Lonely");
    piece.SetActive(false);
    piece.AddComponent<ChallengeDownGroundScript>();
    piece.SetActive(true);
    Step(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "challenge piece Lonely has no Ground to copy"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
    EXPECT_FALSE(piece.GetComponent<ChallengeDownGroundScript>()->GroundClone2);
}

}  // namespace
}  // namespace vexmoor

namespace vexmoor {
namespace {

// The real player landing on the pieces, the challenge set high over the first beach level.
class ChallengeRideTest : public testsupport::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ChallengeDownGroundScript::ResetForTests();
        engine::Random::SeedShared(3);
        Load(Helpers::EASY_MODE);
        StartRun();
    }
    void TearDown() override {
        ChallengeDownGroundScript::ResetForTests();
        LevelPlayTest::TearDown();
    }
    // The player set down just over the middle of `piece`, run until it is landed on.
    bool SetDownOn(GameObject& piece) {
        const Vector3 top = piece.GetTransform().Position() + Vector3{0.0f, 0.25f, 0.0f};
        Manager().currentPlayer->GetTransform().SetPosition(top + Vector3{0.0f, 0.6f, 0.0f});
        auto& body = *Below(*Manager().currentPlayer, "Barrel").GetComponent<engine::Rigidbody>();
        body.SetVelocity(Vector3::Zero());
        return RunUntil([&] { return piece.GetComponent<ChallengeDownGroundScript>()->isCollided; }, 60);
    }
};

TEST_F(ChallengeRideTest, ThePlayerLandingOnThePiecesRaisesTheLevelAndShowsTheWayOn) {
    GameObject& challenge = testsupport::PlacePiece(Assets(), "DownMoveChallenge", {0.0f, 12.0f, 0.0f});
    engine_->RunFrame();
    engine::Transform& pieces = *challenge.GetTransform().Find("Pieces");
    ASSERT_EQ(pieces.ChildCount(), 3);
    GameObject& first = pieces.GetChild(1)->Owner();
    GameObject& second = pieces.GetChild(2)->Owner();
    engine::Text& label = *challenge.GetTransform().Find("LevelLabel/Text")->Owner().GetComponent<engine::Text>();
    EXPECT_EQ(label.text, "Level 0");

    ASSERT_TRUE(SetDownOn(first));
    EXPECT_EQ(ChallengeDownGroundScript::Level, 1);
    EXPECT_EQ(label.text, "Level 1");
    EXPECT_TRUE(second.ActiveSelf());

    ASSERT_TRUE(SetDownOn(second));
    engine_->RunFrame();
    EXPECT_EQ(ChallengeDownGroundScript::Level, 2);
    EXPECT_EQ(label.text, "Level 2");
    EXPECT_EQ(&pieces.GetChild(1)->Owner(), &second) << "the first piece is gone";
    EXPECT_EQ(Status(), GameStatus::GameRunning);
}

}  // namespace
}  // namespace vexmoor

namespace vexmoor {
namespace {

TEST_F(ChallengeDownGroundScriptTest, ALabelWithoutItsTextSaysSoOnceAndStillCounts) {
    GameObject& bare = GameObject::Create("BareLabel");
    bare.SetActive(false);
    auto& label = bare.AddComponent<ChallengeProgess>();
    bare.SetActive(true);
    Step();
    label.OnLevelIncrease();
    EXPECT_EQ(label.LevelNumber, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "challenge label BareLabel has no text"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u) << "nothing failing";
}

}  // namespace
}  // namespace vexmoor
