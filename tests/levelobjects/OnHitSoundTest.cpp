// Impact sounds: the volume from the hit's speed and impulse, only the barrel heard by default, the
// first second after a spawn silent, random and stepped pitch (the step shared by every such
// object), the source removed after the first play, and a real barrel dropped on a real piece.
#include "levelobjects/OnHitSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Helpers.h"
#include "engine/physics/BoxCollider.h"
#include "support/SoundTestSupport.h"

namespace vexmoor {
namespace {

using engine::AudioSource;
using engine::GameObject;

class OnHitSoundTest : public testsupport::SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        OnHitSound::IncrementalPitch = 0.5f;
    }

    // A piece with its impact sound; `configure` sets the designer fields before it is shown.
    template <class F>
    OnHitSound& MakeHit(F&& configure) {
        GameObject& piece = Piece("Crate");
        AudioSource& source = Source(piece);
        OnHitSound& hit = piece.AddComponent<OnHitSound>();
        hit.audioSource = &source;
        hit.audioClip = &Clip("Knock", 0.4f);
        configure(hit);
        piece.SetActive(true);
        return hit;
    }
    OnHitSound& MakeHit() {
        return MakeHit([](OnHitSound&) {});
    }
    static AudioSource& SourceOf(OnHitSound& hit) { return *hit.GetComponent<AudioSource>(); }
    static int Plays(OnHitSound& hit) { return SourceOf(hit).PlayCount(); }
};

struct VolumeCase {
    float speed;
    float impulse;
    float divisor;
    float volume;
};

TEST_F(OnHitSoundTest, ABarrelHitPlaysOnceAtTheSpeedTimesImpulseOverTheDivisorAtMostOne) {
    const std::vector<VolumeCase> cases = {
        {5, 10, 100, 0.5f}, {20, 10, 100, 1.0f}, {1, 3, 100, 0.03f}, {5, 10, 25, 1.0f}, {2, 2, 8, 0.5f}};
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + " m/s, " + std::to_string(c.impulse) + " N*s, / " +
                     std::to_string(c.divisor));
        OnHitSound& hit = MakeHit([&](OnHitSound& h) {
            h.DivideSoundBy = c.divisor;
            h.destroyOnFirstRun = false;
        });
        Contact(hit, std::string(Helpers::BARREL_TAG), c.speed, c.impulse);
        EXPECT_FLOAT_EQ(hit.volume, c.volume);
        ASSERT_EQ(SourceOf(hit).OneShots().size(), 1u);
        EXPECT_FLOAT_EQ(SourceOf(hit).OneShots()[0].volumeScale, c.volume) << "played at the hit's volume";
    }
}

TEST_F(OnHitSoundTest, OnlyTheBarrelSoundsByDefaultButEveryHitSetsTheVolume) {
    OnHitSound& hit = MakeHit();
    Contact(hit, "Stone", 5, 10);
    EXPECT_EQ(Plays(hit), 0) << "a stone is not the barrel";
    EXPECT_FLOAT_EQ(hit.volume, 0.5f);
    Contact(hit, "Barrel", 5, 10);
    EXPECT_EQ(Plays(hit), 0) << "tags compare exactly";

    OnHitSound& any = MakeHit([](OnHitSound& h) { h.TriggerOnlyOnBarrelHit = false; });
    Contact(any, "Stone", 5, 10);
    EXPECT_EQ(Plays(any), 1);
}

TEST_F(OnHitSoundTest, AContactWithoutSpeedOrImpulseIsNoHit) {
    OnHitSound& hit = MakeHit();
    Contact(hit, std::string(Helpers::BARREL_TAG), 0, 10);
    Contact(hit, std::string(Helpers::BARREL_TAG), 5, 0);
    EXPECT_EQ(Plays(hit), 0);
    EXPECT_EQ(hit.volume, 0.0f) << "not even the volume changes";
}

TEST_F(OnHitSoundTest, StaysSilentInTheFirstSecondAfterASpawnUnlessToldOtherwise) {
    MyGameManager& manager = MakeManager();
    OnHitSound& quiet = MakeHit();
    OnHitSound& eager = MakeHit([](OnHitSound& h) { h.DontRunAudioFirstSecond = false; });

    manager.MainGameTime = 0.5f;
    Contact(quiet, std::string(Helpers::BARREL_TAG), 5, 10);
    Contact(eager, std::string(Helpers::BARREL_TAG), 5, 10);
    EXPECT_EQ(Plays(quiet), 0);
    EXPECT_EQ(Plays(eager), 1);

    manager.MainGameTime = 1.0f;
    Contact(quiet, std::string(Helpers::BARREL_TAG), 5, 10);
    EXPECT_EQ(Plays(quiet), 1) << "from one second on";
}

TEST_F(OnHitSoundTest, SteppedPitchIsSharedAndWrapsToTheMinimum) {
    auto stepped = [](OnHitSound& h) {
        h.IsIncrementalPitch = true;
        h.minPitch = 0.5f;
        h.maxPitch = 0.75f;
        h.destroyOnFirstRun = false;
        h.TriggerOnlyOnBarrelHit = false;
    };
    OnHitSound& first = MakeHit(stepped);
    OnHitSound& second = MakeHit(stepped);
    Step();  // their first frames start the shared step at their minimum

    std::vector<float> heard;
    for (OnHitSound* hit : {&first, &second, &first, &second}) {
        hit->PlaySound();
        heard.push_back(SourceOf(*hit).pitch);
    }
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[0], 0.5f);
    EXPECT_FLOAT_EQ(heard[1], 0.6f);
    EXPECT_FLOAT_EQ(heard[2], 0.7f);
    EXPECT_FLOAT_EQ(heard[3], 0.5f) << "0.8 is past 0.75: back to the minimum";
}

TEST_F(OnHitSoundTest, RandomPitchStaysInItsRangeAndVaries) {
    OnHitSound& hit = MakeHit([](OnHitSound& h) {
        h.RandomPitch = true;
        h.minPitch = 0.8f;
        h.maxPitch = 1.2f;
        h.destroyOnFirstRun = false;
    });
    float low = 10.0f;
    float high = 0.0f;
    for (int i = 0; i < 50; ++i) {
        hit.PlaySound();
        low = std::min(low, SourceOf(hit).pitch);
        high = std::max(high, SourceOf(hit).pitch);
    }
    EXPECT_GE(low, 0.8f);
    EXPECT_LE(high, 1.2f);
    EXPECT_GT(high - low, 0.2f) << "fifty draws spread over the range";
}

TEST_F(OnHitSoundTest, TheSourceIsRemovedAfterTheDelayAndTheObjectIsSilentForGood) {
    OnHitSound& hit = MakeHit([](OnHitSound& h) { h.DestroyDelaySound = 0.5f; });
    Contact(hit, std::string(Helpers::BARREL_TAG), 5, 10);
    EXPECT_EQ(Plays(hit), 1);
    Contact(hit, std::string(Helpers::BARREL_TAG), 5, 10);
    EXPECT_EQ(Plays(hit), 2) << "still there within the delay";

    RunFramesOf(20, 0.02);  // 0.4 s
    EXPECT_TRUE(hit.audioSource);
    RunFramesOf(10, 0.02);  // 0.6 s
    EXPECT_FALSE(hit.audioSource) << "removed";
    EXPECT_EQ(hit.GetComponent<AudioSource>(), nullptr);
    Contact(hit, std::string(Helpers::BARREL_TAG), 5, 10);  // nothing to play on, and no fault
    EXPECT_FLOAT_EQ(hit.volume, 0.5f) << "unchanged once the source is gone";
}

TEST_F(OnHitSoundTest, RunOnStartPlaysOnTheFirstFrame) {
    OnHitSound& hit = MakeHit([](OnHitSound& h) { h.RunOnStart = true; });
    EXPECT_EQ(Plays(hit), 0);
    Step();
    EXPECT_EQ(Plays(hit), 1);
}

TEST_F(OnHitSoundTest, ARealBarrelFallingOnThePiecePlaysItOnce) {
    GameObject& floor = engine::GameObject::Create("Floor");
    floor.SetActive(false);
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({10, 1, 10});
    AudioSource& source = Source(floor);
    OnHitSound& hit = floor.AddComponent<OnHitSound>();
    hit.audioSource = &source;
    hit.audioClip = &Clip("Knock", 0.4f);
    floor.SetActive(true);

    GameObject& barrel = engine::GameObject::Create("Barrel");
    barrel.SetTag(std::string(Helpers::BARREL_TAG));
    barrel.GetTransform().SetPosition({0, 2.0f, 0});
    barrel.AddComponent<engine::BoxCollider>();
    barrel.AddComponent<engine::Rigidbody>().SetMass(100.0f);

    Step(40);  // 0.8 s: landed, and the source not yet removed
    EXPECT_EQ(source.PlayCount(), 1) << "one landing, one knock (resting contacts are no hits)";
    EXPECT_FLOAT_EQ(hit.volume, 1.0f) << "100 kg landing at about 6 m/s is as loud as it gets";
}

}  // namespace
}  // namespace vexmoor
