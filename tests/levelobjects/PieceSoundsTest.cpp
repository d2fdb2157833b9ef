// The level pieces' sounds in their real templates: the clip each piece plays and whether it runs
// for the piece's life, the drop slab's knock as it lands, and the launcher's stone knocking on
// the barrel only and rumbling as it rolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "levelobjects/DropGround.h"
#include "levelobjects/OnHitSound.h"
#include "support/PlatformTestSupport.h"

namespace vexmoor {
namespace {

using engine::AudioSource;
using testsupport::platforms::Frames;

struct PieceSound {
    const char* family;
    const char* piece;
    const char* path;  // of the object with the source, below the piece
    const char* file;
    bool loops;
    bool playing;  // after the piece's first frame
};

class PieceSoundsTest : public testsupport::platforms::PlatformTest {};

TEST_F(PieceSoundsTest, EachPiecePlaysItsOwnSound) {
    const std::vector<PieceSound> cases = {
        {"Platforms", "JumpPad", "", "sounds/pad_thump.wav", false, false},
        {"Platforms", "BouncePad", "", "sounds/pad_thump.wav", false, false},
        {"Platforms", "Elevator", "", "sounds/motor_hum.wav", true, true},  // it sets off at once
        {"Platforms", "Treadmill", "", "sounds/motor_hum.wav", true, true},
        {"Platforms", "TreadmillForward", "", "sounds/motor_hum.wav", true, true},
        {"Platforms", "WindArea", "", "sounds/motor_hum.wav", true, true},
        {"Platforms", "FlyingPlatform", "Platform", "sounds/motor_hum.wav", true, true},
        {"Platforms", "DropGround", "", "sounds/wood_impact.wav", false, false},
        {"Challenges", "Magnet", "", "sounds/magnet_hum.wav", true, true},
        {"Challenges", "Stone", "", "sounds/wood_impact.wav", false, false},
    };
    for (const PieceSound& c : cases) {
        SCOPED_TRACE(c.piece);
        engine::GameObject& holder = engine::GameObject::Create("Placed");
        engine::GameObject& piece =
            World().Spawn(*Assets().LoadTemplate(std::string("Templates/Pieces/") + c.family + "/" + c.piece),
                          {0, 100, 0}, engine::Quaternion::Identity(), &holder.GetTransform());
        Step();
        AudioSource* source = Child(piece, c.path).GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->clip);
        EXPECT_EQ(source->clip->file, c.file);
        EXPECT_EQ(source->loop, c.loops);
        EXPECT_EQ(source->IsPlaying(), c.playing);
        engine::GameObject::Destroy(holder);
        Step();
    }
}

TEST_F(PieceSoundsTest, TheDropSlabKnocksWhenItLandsBelow) {
    Ground(-20.0f, -1.5f, 0.0f, "FloorBefore");
    Ground(1.5f, 20.0f, 0.0f, "FloorAfter");
    Ground(-20.0f, 20.0f, -4.0f, "Pit");
    engine::GameObject& slab = Place("DropGround", {0, 0, 0});
    OnHitSound& knock = *slab.GetComponent<OnHitSound>();
    AudioSource& source = *slab.GetComponent<AudioSource>();

    Crate({0.0f, 0.31f, 0.0f}, {0.6f, 0.6f, 0.6f}, 5.0f);  // set down on it, barely a knock
    Step(Frames(0.1f));
    const int setDown = source.PlayCount();
    EXPECT_LT(knock.volume, 0.1f);

    Step(Frames(2.0f));
    EXPECT_GT(source.PlayCount(), setDown) << "landed in the pit";
    EXPECT_GT(knock.volume, 0.3f) << "a 4 m fall is a loud knock";
}

// The stone thrown at a wall: tagged as the barrel it knocks, as anything else it keeps quiet.
class StoneSoundTest : public testsupport::PieceTest, public ::testing::WithParamInterface<bool> {
protected:
    StoneSoundTest() : PieceTest("Challenges") {}
};

TEST_P(StoneSoundTest, KnocksOnlyOnTheBarrel) {
    const bool barrel = GetParam();
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    wall.SetTag(barrel ? std::string(Helpers::BARREL_TAG) : std::string(Helpers::ROAD_TAG));
    wall.GetTransform().SetPosition({2.5f, 1.0f, 0.0f});
    wall.AddComponent<engine::BoxCollider>().SetSize({1.0f, 20.0f, 4.0f});
    engine::GameObject& stone = Place("Stone", {0, 1.0f, 0});
    AudioSource& source = *stone.GetComponent<AudioSource>();

    Step(25);  // half a second: it has struck the wall
    EXPECT_GT(stone.GetComponent<OnHitSound>()->volume, 0.0f) << "the wall was hit";
    EXPECT_EQ(source.PlayCount(), barrel ? 1 : 0);
    if (barrel) {
        EXPECT_GE(source.pitch, 0.7f);
    }
}

class StoneRollTest : public testsupport::PieceTest {
protected:
    StoneRollTest() : PieceTest("Challenges") {}
};

TEST_F(StoneRollTest, RumblesOnceItRollsAlongTheGround) {
    engine::GameObject& floor = engine::GameObject::Create("Floor");
    floor.SetTag(std::string(Helpers::ROAD_TAG));
    floor.GetTransform().SetPosition({20.0f, -0.5f, 0.0f});
    floor.AddComponent<engine::BoxCollider>().SetSize({60.0f, 1.0f, 4.0f});
    engine::GameObject& stone = Place("Stone", {0, 1.0f, 0});
    std::vector<AudioSource*> sources = stone.GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    AudioSource& rumble = *sources[1];
    EXPECT_EQ(rumble.clip->file, "sounds/scrape.wav");

    Step(2);
    EXPECT_FALSE(rumble.IsPlaying()) << "thrown, not yet rolling";
    bool rolled = false;
    for (int i = 0; i < 100 && !rolled; ++i) {
        Step();
        rolled = rumble.IsPlaying();
    }
    EXPECT_TRUE(rolled) << "two seconds on the ground and never a rumble";
}

INSTANTIATE_TEST_SUITE_P(Walls, StoneSoundTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Barrel" : "Road"; });

}  // namespace
}  // namespace vexmoor
