// The real basins (Canal, Tank): the tide's range and period between Bottom and Top, the texture
// scrolling with game time, and what falls in: the barrel loses the run, other bodies are removed a
// second later, every body splashes (placed at height 52.5, the touch event raised, the sound's
// loudness following the mass, silent for "NoSound"), colliders without a body change nothing,
// and a basin without its splash says so once.
#include "levelobjects/MyWaterScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEventListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Ref.h"
#include "engine/time/Time.h"
#include "support/WaterTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::water::Frames;
using testsupport::water::STEP;

class MyWaterScriptTest : public testsupport::water::WaterTest {
protected:
    static MyWaterScript& Water(GameObject& piece) { return *Below(piece, "Water").GetComponent<MyWaterScript>(); }
    static float WaterHeight(GameObject& piece) { return Below(piece, "Water").GetTransform().Position().y; }

    // Steps of a tide towards a target `distance` away until it turns within the margin: each step
    // covers the share `time` * step of what is left.
    static int StepsToTurn(float distance, float time) {
        return static_cast<int>(
            std::ceil(std::log(MyWaterScript::TURN_MARGIN / distance) / std::log(1.0f - time * STEP)));
    }

    // Drops a ball into the basin at x and runs until it is in the water.
    engine::Rigidbody& DropIn(GameObject& piece, float x, float mass, const std::string& tag = "Untagged") {
        engine::Rigidbody& body = Ball({x, 1.0f, 0}, mass, tag, "Faller" + tag);
        // The entry is reported at the step after the ball's bottom has crossed the moving surface.
        EXPECT_TRUE(StepUntil([&] { return body.Position().y - 0.5f < WaterHeight(piece) - 0.3f; }, Frames(2.0f)));
        return body;
    }

    GameEvent& TouchEvent() {
        Assets().Add("Test/Events/WaterTouch", std::make_unique<GameEvent>());
        GameEvent& touched = *Assets().Load<GameEvent>("Test/Events/WaterTouch");
        RecordEvents();
        GameObject& object = GameObject::Create("HearsWaterTouch");
        object.SetActive(false);
        auto& listener = object.AddComponent<GameEventListener>();
        listener.Event = &touched;
        listener.Response.Add(*eventLog_, "Heard", std::string("WaterTouch"));
        object.SetActive(true);
        return touched;
    }
};

TEST_F(MyWaterScriptTest, TheTideRunsBetweenBottomAndTopWithThePeriodOfItsRate) {
    for (const char* name : {"Canal", "Tank"}) {
        SCOPED_TRACE(name);
        // Placed away from the origin: the template's tide is the anchor's.
        const Vector3 at{25, 3, 0};
        GameObject& piece = Place(name, at);
        const MyWaterScript& water = Water(piece);
        const float top = at.y + water.Top.y, bottom = at.y + water.Bottom.y, rate = water._Time;
        ASSERT_LT(bottom, top);
        ASSERT_TRUE(water.IsGoingDown);
        EXPECT_FLOAT_EQ(WaterHeight(piece), top) << "the template starts full";
        Step();
        EXPECT_FLOAT_EQ(water.Top.y, top) << "world positions from the first frame on";
        EXPECT_FLOAT_EQ(water.Bottom.x, at.x);

        std::vector<int> turns;
        float lowest = top, highest = bottom;
        bool goingDown = true;
        const int frames = Frames(30.0f);
        for (int frame = 2; frame <= frames; ++frame) {
            Step();
            const float y = WaterHeight(piece);
            lowest = std::min(lowest, y);
            if (!turns.empty()) highest = std::max(highest, y);
            if (water.IsGoingDown != goingDown) {
                goingDown = water.IsGoingDown;
                turns.push_back(frame);
            }
        }
        ASSERT_GE(turns.size(), 4u);
        EXPECT_GE(lowest, bottom);
        EXPECT_LE(lowest, bottom + MyWaterScript::TURN_MARGIN + 0.01f);
        EXPECT_LE(highest, top);
        EXPECT_GE(highest, top - MyWaterScript::TURN_MARGIN - 0.01f);

        const float range = top - bottom;
        const int down = StepsToTurn(range, rate);
        EXPECT_NEAR(turns[0], down, 2) << "full to low";
        const int up = StepsToTurn(range - MyWaterScript::TURN_MARGIN, rate);
        EXPECT_NEAR(turns[1] - turns[0], up, 2) << "low to high";
        EXPECT_NEAR(turns[3] - turns[1], turns[2] - turns[0], 2) << "the cycle repeats";
        EXPECT_NEAR(Below(piece, "Water").GetTransform().Position().x, at.x, 1e-4f) << "straight up and down";
        GameObject::Destroy(piece);
        Step();
    }
}

TEST_F(MyWaterScriptTest, WithoutTheRelativeTideBottomAndTopAreWorldPositions) {
    GameObject& piece = Place("Tank", {0, 0, 0}, 0.0f, [](GameObject& copy) {
        MyWaterScript& water = *Below(copy, "Water").GetComponent<MyWaterScript>();
        water.TideRelativeToParent = false;
        water.Top = {2, 5, 0};
        water.Bottom = {2, 4, 0};
    });
    Step(Frames(20.0f));
    const Vector3 now = Below(piece, "Water").GetTransform().Position();
    EXPECT_NEAR(now.x, 2.0f, 0.05f) << "drawn to the world positions";
    EXPECT_GE(now.y, 4.0f);
    EXPECT_LE(now.y, 5.0f);
}

TEST_F(MyWaterScriptTest, TheSurfaceTextureScrollsWithGameTime) {
    GameObject& piece = Place("Canal", {0, 0, 0});
    const MyWaterScript& water = Water(piece);
    ASSERT_GT(water.scrollSpeedX, 0.0f);
    Step(Frames(2.0f));
    engine::Material& material = *Below(piece, "Water").GetComponent<engine::Renderer>()->sharedMaterial();
    const float t = engine::Time::GameTime();
    const engine::Vector2 offset = material.GetTextureOffset(MyWaterScript::TEXTURE_PROPERTY);
    EXPECT_NEAR(offset.x, t * water.scrollSpeedX, 0.02f * water.scrollSpeedX + 1e-6f);
    EXPECT_NEAR(offset.y, t * water.scrollSpeedY, 0.02f * water.scrollSpeedY + 1e-6f);
    EXPECT_GT(offset.x, 0.0f);
}

TEST_F(MyWaterScriptTest, TheBarrelFallingInLosesTheRunAndSplashesAtItsPlace) {
    Run();
    GameObject& piece = Place("Canal", {10, 0, 0});
    GameEvent& touched = TouchEvent();
    Water(piece).WaterTouchEvent = &touched;
    GameObject& splash = Below(piece, "Splash");
    ASSERT_FALSE(splash.ActiveSelf());
    engine::Rigidbody& barrel = DropIn(piece, 12.0f, testsupport::water::BARREL_MASS, "barrel");
    Step();
    EXPECT_EQ(Status(), GameStatus::GameLost);
    EXPECT_EQ(HeardCount("WaterTouch"), 1);
    EXPECT_TRUE(splash.ActiveSelf());
    const Vector3 at = splash.GetTransform().Position();
    EXPECT_NEAR(at.x, 12.0f, 0.05f);
    EXPECT_FLOAT_EQ(at.y, MyWaterScript::SPLASH_HEIGHT);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    EXPECT_GT(splash.GetComponent<engine::ParticleSystem>()->ParticleCount(), 0) << "spray thrown";
    const auto& voices = splash.GetComponent<engine::AudioSource>()->OneShots();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_NEAR(voices[0].volumeScale, testsupport::water::BARREL_MASS / 15.0f, 1e-4f);
    Step(Frames(1.5f));
    engine::Ref<GameObject> still = &barrel.Owner();
    EXPECT_NE(still.Get(), nullptr) << "the barrel is not removed: the run's loss shows it";
}

TEST_F(MyWaterScriptTest, OtherBodiesSplashByTheirMassAndAreRemovedASecondLater) {
    Run();
    GameObject& piece = Place("Canal", {0, 0, 0});
    engine::AudioSource& source = *Below(piece, "Splash").GetComponent<engine::AudioSource>();
    struct Case {
        float mass;
        const char* tag;
        int voices;         // one-shots added by the entry
        float volumeScale;  // of the added voice
    };
    const std::vector<Case> cases{{15.0f, "Untagged", 1, 1.0f},
                                  {7.5f, "Untagged", 1, 0.5f},
                                  {3.0f, "Stone", 1, 0.2f},
                                  {45.0f, "Untagged", 1, 3.0f},
                                  {20.0f, "NoSound", 0, 0.0f}};
    float x = -3.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.mass));
        const std::size_t before = source.OneShots().size();
        engine::Rigidbody& body = DropIn(piece, x, c.mass, c.tag);
        x += 1.6f;
        Step();
        const auto& voices = source.OneShots();
        ASSERT_EQ(voices.size(), before + static_cast<std::size_t>(c.voices));
        if (c.voices > 0) {
            EXPECT_NEAR(voices.back().volumeScale, c.volumeScale, 1e-4f);
        }
        EXPECT_GE(source.pitch, MyWaterScript::MIN_PITCH);
        EXPECT_LE(source.pitch, MyWaterScript::MAX_PITCH);
        EXPECT_TRUE(Below(piece, "Splash").ActiveSelf()) << "the splash shows, silent or not";
        engine::Ref<GameObject> fallen = &body.Owner();
        Step(Frames(0.8f));
        EXPECT_NE(fallen.Get(), nullptr) << "still there 0.8 s after";
        Step(Frames(0.3f));
        EXPECT_EQ(fallen.Get(), nullptr) << "removed 1 s after its entry";
    }
    EXPECT_EQ(Status(), GameStatus::GameRunning);
}

TEST_F(MyWaterScriptTest, CollidersWithoutABodyChangeNothing) {
    Run();
    GameObject& piece = Place("Tank", {0, 0, 0});
    GameEvent& touched = TouchEvent();
    Water(piece).WaterTouchEvent = &touched;
    // A static post standing in the tank: the sinking water reaches over it.
    GameObject& post = GameObject::Create("Post");
    post.GetTransform().SetPosition({1.5f, -1.8f, 0});
    post.AddComponent<engine::BoxCollider>().SetSize({0.3f, 1.0f, 0.3f});
    engine::Ref<GameObject> kept = &post;
    Step(Frames(6.0f));
    EXPECT_NE(kept.Get(), nullptr);
    EXPECT_FALSE(Below(piece, "Splash").ActiveSelf());
    EXPECT_EQ(HeardCount("WaterTouch"), 0);
    EXPECT_EQ(Status(), GameStatus::GameRunning);
    // A body entering the same water is noticed (so the post's silence is the rule, not a deaf water).
    DropIn(piece, -1.5f, 5.0f);
    Step();
    EXPECT_EQ(HeardCount("WaterTouch"), 1);
}

TEST_F(MyWaterScriptTest, TheRealPlayersBarrelFallingInLosesTheRun) {
    Place("Canal", {0, 0, 0});
    Run({0, 1.0f, 0}, true);
    const bool lost = StepUntil([&] { return Status() == GameStatus::GameLost; }, Frames(3.0f));
    EXPECT_TRUE(lost) << "the barrel fell into the canal";
}

TEST_F(MyWaterScriptTest, ABasinWithoutItsSplashSaysSoOnceAndStillRemovesWhatFalls) {
    errorsExpected = true;
    Run();
    GameObject& piece = Place("Canal", {0, 0, 0}, 0.0f, [](GameObject& copy) {
        Below(copy, "Water").GetComponent<MyWaterScript>()->Animations = nullptr;
    });
    engine::Rigidbody& first = DropIn(piece, -2.0f, 5.0f);
    engine::Ref<GameObject> fallen = &first.Owner();
    DropIn(piece, 2.0f, 5.0f);
    Step(Frames(1.2f));
    EXPECT_EQ(fallen.Get(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Animations"), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 1u);
}

}  // namespace
}  // namespace vexmoor
