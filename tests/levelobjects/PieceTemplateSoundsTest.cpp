// The sounds the real templates carry: every clip a template or a scene names is a sound file that
// decodes, and every hazard and breakable (and the props that sound) plays its own clip through
// the component meant for it, wired to the right source, looping or not, running from its first
// frame or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "levelobjects/BalloonOnHit.h"
#include "levelobjects/CircularSticks.h"
#include "levelobjects/CriticalUpwardSound.h"
#include "levelobjects/FactorySounds.h"
#include "levelobjects/ForkLoaderBehaviour.h"
#include "levelobjects/Hing_Ground_Sound.h"
#include "levelobjects/ObjectOnMovementSound.h"
#include "levelobjects/ObjectSound.h"
#include "levelobjects/OnHitSound.h"
#include "levelobjects/OpenWall.h"
#include "levelobjects/OpenWallAuto.h"
#include "levelobjects/ParkingGateSOund.h"
#include "levelobjects/SlidingWoodSound.h"
#include "levelobjects/SoundOnEnable.h"
#include "levelobjects/SpikeBallBehaviour.h"
#include "levelobjects/SurfboardSound.h"
#include "levelobjects/TwoSetsOpenClose.h"
#include "levelobjects/WoodenGateRotateSound.h"
#include "levelobjects/WrenchThrower.h"
#include "support/HazardTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using engine::AudioSource;
using engine::GameObject;

const fs::path ASSETS = VEXMOOR_ASSETS_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every "$asset" named in the templates and scenes, with the first file that names it.
std::vector<std::pair<std::string, std::string>> NamedAssets() {
    static const std::regex named(R"re("\$asset"\s*:\s*"([^"]+)")re");
    std::set<std::string> seen;
    std::vector<std::pair<std::string, std::string>> found;
    std::vector<fs::path> files;
    for (const fs::path& folder : {ASSETS / "resources" / "Templates", ASSETS / "scenes"})
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string text = ReadText(file);
        for (auto match = std::sregex_iterator(text.begin(), text.end(), named); match != std::sregex_iterator();
             ++match)
            if (seen.insert((*match)[1].str()).second)
                found.emplace_back((*match)[1].str(), fs::relative(file, ASSETS).string());
    }
    return found;
}

bool IsSoundAsset(const std::string& path) {
    if (path.rfind("Sounds/", 0) == 0 || path.rfind("Music/", 0) == 0) return true;
    const std::string text = ReadText(ASSETS / "resources" / (path + ".json"));
    return std::regex_search(text, std::regex(R"("type"\s*:\s*"AudioClip")"));
}

class PieceTemplateSoundsTest : public testsupport::hazards::HazardTest {
protected:
    // A copy of a piece of `family` placed as a course places it (see PieceTest::Place).
    GameObject& PlaceFrom(const std::string& family, const std::string& name, engine::Vector3 at) {
        GameObject& holder = GameObject::Create("Placed" + name);
        holder.SetActive(false);
        const GameObject* asset = Assets().LoadTemplate("Templates/Pieces/" + family + "/" + name);
        if (asset == nullptr) throw std::runtime_error("no template " + family + "/" + name);
        GameObject& piece = World().Spawn(*asset, at, engine::Quaternion::Identity(), &holder.GetTransform());
        holder.SetActive(true);
        return piece;
    }

    // Steps `seconds` of frames; returns for how many seconds of them `heard` held after the
    // step (`watch` sees every frame).
    float SecondsWhile(float seconds, const std::function<bool()>& heard, const std::function<void()>& watch = {}) {
        float total = 0.0f;
        for (int i = 0; i < testsupport::hazards::Frames(seconds); ++i) {
            Step();
            if (watch) watch();
            if (heard()) total += testsupport::hazards::STEP;
        }
        return total;
    }
};

TEST_F(PieceTemplateSoundsTest, EverySoundATemplateOrSceneNamesIsAFileThatDecodes) {
    int sounds = 0;
    for (const auto& [path, namedIn] : NamedAssets()) {
        if (!IsSoundAsset(path)) continue;
        SCOPED_TRACE(path + " (named in " + namedIn + ")");
        ++sounds;
        const engine::AudioClip* clip = Assets().Load<engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr) << "no such clip";
        ASSERT_FALSE(clip->file.empty());
        ASSERT_TRUE(fs::is_regular_file(clip->FilePath())) << clip->file;
        const auto samples = clip->Samples();
        ASSERT_NE(samples, nullptr) << "does not decode";
        ASSERT_GT(samples->Frames(), 0);
        EXPECT_NEAR(samples->Seconds(), clip->length, 1e-3) << "the asset's length is the file's";
        const auto loudest = std::max_element(samples->data.begin(), samples->data.end(),
                                              [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
        EXPECT_GT(std::abs(*loudest) / 32768.0, 0.1) << "a sound, not silence";
    }
    EXPECT_GE(sounds, 30) << "the templates and scenes name the game's sounds";
}

// What one piece plays: the object (below the piece) with the source, the source's place among
// that object's sources, its clip, and the sound component that drives it.
struct CarriedSound {
    const char* family;
    const char* piece;
    const char* path;
    int source;  // index among the object's audio sources
    const char* file;
    bool loops;
    bool playing;  // from the piece's first frames on
    // The source the piece's sound component plays (nullptr when it has none).
    std::function<const AudioSource*(GameObject&)> driver;
};

template <class C>
std::function<const AudioSource*(GameObject&)> By(engine::Ref<AudioSource> C::*field) {
    return [field](GameObject& object) -> const AudioSource* {
        const C* component = object.GetComponent<C>();
        return component != nullptr ? (component->*field).Get() : nullptr;
    };
}

// The explosion's source plays on awake; SoundOnEnable marks the object that carries it.
const AudioSource* MarkedToPlayOnEnable(GameObject& object) {
    return object.GetComponent<SoundOnEnable>() != nullptr ? object.GetComponent<AudioSource>() : nullptr;
}

const std::vector<CarriedSound>& Carried() {
    static const std::vector<CarriedSound> table = {
        {"Hazards", "RotatingRoadBlock", "Beam", 0, "sounds/creak.wav", false, false,
         By(&WoodenGateRotateSound::audioSource)},
        {"Hazards", "RotatingRoadBlock", "Beam", 1, "sounds/hinge.wav", true, true,
         By(&Hing_Ground_Sound::audioSource)},
        {"Hazards", "ParkingGate", "", 0, "sounds/motor_hum.wav", true, false, By(&ParkingGateSOund::As)},
        {"Hazards", "OpenWall", "Plate", 0, "sounds/wall_grind.wav", true, false, By(&OpenWall::As)},
        {"Hazards", "OpenWallAuto", "", 0, "sounds/wall_grind.wav", true, true, By(&OpenWallAuto::As)},
        {"Hazards", "TwoSetsOpenClose", "", 0, "sounds/stairs_drop.wav", false, false, By(&TwoSetsOpenClose::As)},
        {"Hazards", "Saw", "Rail/Slide", 0, "sounds/saw_whine.wav", true, true, nullptr},
        {"Hazards", "Wrench", "", 0, "sounds/metal_impact.wav", false, false, By(&OnHitSound::audioSource)},
        {"Hazards", "WrenchThrower", "", 0, "sounds/wrench_throw.wav", false, false,
         By(&WrenchThrower::WrenchThrowerSound)},
        {"Hazards", "SpikeBall", "", 0, "sounds/spike_roll.wav", true, true, By(&SpikeBallBehaviour::As)},
        {"Hazards", "SpikeBall", "Track/Ball", 0, "sounds/heavy_thud.wav", false, false, By(&OnHitSound::audioSource)},
        {"Hazards", "CircularSticks", "Wheel", 0, "sounds/wood_impact.wav", false, false,
         By(&CircularSticks::StickHitSoundSource)},
        // The wheel's motor turns it from the start.
        {"Hazards", "CircularSticks", "Wheel", 1, "sounds/motor_hum.wav", true, true, By(&ObjectOnMovementSound::As)},
        {"Hazards", "ForkLoader", "", 0, "sounds/lift_up.wav", false, false, By(&ForkLoaderBehaviour::ForkLoaderSound)},
        {"Hazards", "FlyingRobot", "", 0, "sounds/robot_buzz.wav", true, true, nullptr},
        {"Hazards", "MoveBuzzer", "", 0, "sounds/buzzer_zap.wav", true, true, nullptr},
        {"Breakables", "Crate", "", 0, "sounds/scrape.wav", true, true, By(&SlidingWoodSound::audioSource)},
        {"Breakables", "Crate", "", 1, "sounds/wood_impact.wav", false, false, By(&OnHitSound::audioSource)},
        {"Breakables", "CrateBroken", "", 0, "sounds/crate_break.wav", false, true, By(&ObjectSound::audio)},
        {"Breakables", "StreetLight", "Pole", 0, "sounds/metal_impact.wav", false, false, By(&OnHitSound::audioSource)},
        {"Breakables", "StreetLight", "Pole", 1, "sounds/hinge.wav", true, false, By(&ObjectOnMovementSound::As)},
        {"Breakables", "StreetLightBroken", "", 0, "sounds/glass_crash.wav", false, true, By(&ObjectSound::audio)},
        {"Breakables", "Bucket", "Bucket", 0, "sounds/metal_impact.wav", false, false, By(&OnHitSound::audioSource)},
        {"Breakables", "BucketBroken", "", 0, "sounds/bucket_clatter.wav", false, true, By(&ObjectSound::audio)},
        {"Breakables", "BuildingLegs", "", 0, "sounds/hinge.wav", true, false, By(&ObjectOnMovementSound::As)},
        {"Breakables", "BuildingLegs", "", 1, "sounds/tower_fall.wav", false, false, By(&CriticalUpwardSound::As)},
        {"Breakables", "FactoryTank", "Explosion", 0, "sounds/explosion.wav", false, false, MarkedToPlayOnEnable},
        {"Breakables", "Balloon", "", 0, "sounds/balloon_pop.wav", false, false, By(&BalloonOnHit::AS)},
        {"Breakables", "Boat", "", 0, "sounds/scrape.wav", true, true, By(&SurfboardSound::audioSource)},
        {"Breakables", "BoatBroken", "", 0, "sounds/crate_break.wav", false, true, By(&ObjectSound::audio)},
        {"Ambient", "Gears", "", 0, "sounds/factory_hum.wav", true, true, By(&FactorySounds::AS)},
        {"Ambient", "VentFan", "", 0, "sounds/fan_whir.wav", true, true, nullptr},
    };
    return table;
}

TEST_F(PieceTemplateSoundsTest, EachHazardAndBreakableCarriesItsSound) {
    Road(-30, 30);
    Run({-25.0f, 1.0f, 0.0f}, false);
    for (const CarriedSound& c : Carried()) {
        SCOPED_TRACE(std::string(c.piece) + "/" + c.path + " source " + std::to_string(c.source));
        GameObject& piece = PlaceFrom(c.family, c.piece, {0, 0, 0});
        Step(3);
        GameObject& object = Below(piece, c.path);
        const std::vector<AudioSource*> sources = object.GetComponents<AudioSource>();
        ASSERT_LT(c.source, int(sources.size()));
        const AudioSource& source = *sources[std::size_t(c.source)];
        ASSERT_TRUE(source.clip);
        EXPECT_EQ(source.clip->file, c.file);
        EXPECT_EQ(source.loop, c.loops);
        EXPECT_EQ(source.IsPlaying(), c.playing);
        if (c.driver) {
            EXPECT_EQ(c.driver(object), &source) << "its sound component plays another source";
        }
        // ObjectSound takes its source away a second after playing: the clip must be over by then.
        if (object.GetComponent<ObjectSound>() != nullptr) {
            EXPECT_LE(source.clip->length / source.pitch, ObjectSound::REMOVE_DELAY + 1e-3f);
        }
        GameObject::Destroy(piece.GetTransform().Parent()->Owner());
        Step();
    }
}

TEST_F(PieceTemplateSoundsTest, EveryHazardAndBreakableTemplateIsInTheTable) {
    for (const char* family : {"Hazards", "Breakables"}) {
        for (const auto& entry : fs::directory_iterator(ASSETS / "resources" / "Templates" / "Pieces" / family)) {
            const std::string piece = entry.path().stem().string();
            const bool listed = std::any_of(Carried().begin(), Carried().end(), [&](const CarriedSound& c) {
                return std::string(c.family) == family && piece == c.piece;
            });
            EXPECT_TRUE(listed) << family << "/" << piece << " carries no sound of its own";
        }
    }
}

// --- sounds that need the piece's real motion ------------------------------------------------

TEST_F(PieceTemplateSoundsTest, TheParkingGatesMotorRunsWhileTheArmMovesOnly) {
    Road(-20, 20);
    GameObject& gate = Place("ParkingGate", {0, 0, 0});
    const AudioSource& motor = *gate.GetComponent<AudioSource>();
    const auto running = [&] { return motor.IsPlaying(); };
    // The arm's cycle: down 1.4 s, up over 0.6 s, up 1.4 s, down over 0.6 s.
    EXPECT_EQ(SecondsWhile(1.3f, running), 0.0f) << "resting down";
    Seconds(0.1f);
    EXPECT_GT(SecondsWhile(0.6f, running), 0.3f) << "rising";
    Seconds(0.2f);
    EXPECT_EQ(SecondsWhile(1.1f, running), 0.0f) << "resting up";
    Seconds(0.1f);
    EXPECT_GT(SecondsWhile(0.6f, running), 0.3f) << "lowering";
}

TEST_F(PieceTemplateSoundsTest, TheRoadBlockCreaksAsItStrikesAndItsHingeAsItTurns) {
    Road(-10, 10);
    GameObject& beam = Below(Place("RotatingRoadBlock", {0, 0, 0}), "Beam");
    const std::vector<AudioSource*> sources = beam.GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    const AudioSource& creak = *sources[0];
    const AudioSource& hinge = *sources[1];
    float loudest = 0.0f;
    float highest = 0.0f;
    const float turning = SecondsWhile(
        3.0f, [&] { return hinge.volume > 0.0f; },
        [&] {
            loudest = std::max(loudest, hinge.volume);
            highest = std::max(highest, hinge.pitch);
        });
    EXPECT_GT(turning, 1.0f) << "the beam rocks most of the time";
    EXPECT_FLOAT_EQ(loudest, Hing_Ground_Sound::CREAK_VOLUME);
    // 60 degrees a second, seen every second step of 0.02 s: 2.4 degrees a check.
    EXPECT_NEAR(highest, 2.4f * Hing_Ground_Sound::PITCH_PER_DEGREE + Hing_Ground_Sound::BASE_PITCH, 0.15f);
    EXPECT_GE(creak.PlayCount(), 2) << "an end strikes the road at each turn";
    EXPECT_FLOAT_EQ(creak.volume, WoodenGateRotateSound::VOLUME);
}

TEST_F(PieceTemplateSoundsTest, TheTanksExplosionIsHeardWhenItGoesOff) {
    Road(-10, 10);
    Run({-30, 1, 0}, false);
    GameObject& tank = PlaceFrom("Breakables", "FactoryTank", {0, 0, 0});
    const AudioSource& blast = *Below(tank, "Explosion").GetComponent<AudioSource>();
    Seconds(1.0f);
    EXPECT_FALSE(blast.IsPlaying());
    TestBarrel({-2.5f, 0.5f, 0}, "Untagged").SetVelocity({4, 0, 0});
    Seconds(0.6f);
    EXPECT_TRUE(blast.IsActiveAndEnabled());
    EXPECT_TRUE(blast.IsPlaying()) << "the effect was shown without its sound";
}

TEST_F(PieceTemplateSoundsTest, TheTowerCreaksAsItTopplesAndCrashesOnceItLeansFar) {
    Road(-10, 10);
    Run({-30, 1, 0}, false);
    GameObject& tower = PlaceFrom("Breakables", "BuildingLegs", {0, 0, 0});
    const std::vector<AudioSource*> sources = tower.GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 2u);
    const AudioSource& creak = *sources[0];
    const AudioSource& crash = *sources[1];
    Seconds(1.0f);
    EXPECT_FALSE(creak.IsPlaying()) << "standing untouched";
    engine::Rigidbody& ram = TestBarrel({-3.0f, 0.5f, 0});
    ram.SetMass(100.0f);
    ram.SetVelocity({3, 0, 0});
    bool creaked = false;
    float leanWhenCrashed = -1.0f;
    for (int i = 0; i < testsupport::hazards::Frames(4.0f); ++i) {
        Step();
        creaked = creaked || creak.IsPlaying();
        if (leanWhenCrashed < 0.0f && crash.PlayCount() > 0)
            leanWhenCrashed = engine::Vector3::Angle(tower.GetTransform().Up(), {0, 1, 0});
    }
    EXPECT_TRUE(creaked) << "toppled in silence";
    EXPECT_EQ(crash.PlayCount(), 1);
    EXPECT_NEAR(leanWhenCrashed, 41.0f, 4.0f);
}

TEST_F(PieceTemplateSoundsTest, TheStreetLightGroansOnlyWhileItTipsOver) {
    Road(-10, 10);
    Run({-30, 1, 0}, false);
    GameObject& light = PlaceFrom("Breakables", "StreetLight", {0, 0, 0});
    // The pole goes when it breaks on the road, its sources with it: read them only while they are.
    const engine::Ref<AudioSource> groan = Below(light, "Pole").GetComponents<AudioSource>().at(1);
    Seconds(1.0f);
    ASSERT_TRUE(groan.IsSet());
    EXPECT_FALSE(groan->IsPlaying()) << "standing";
    TestBarrel({-3.0f, 0.5f, 0});  // in its trigger: the pole is let go
    EXPECT_GT(SecondsWhile(1.2f, [&] { return groan.IsSet() && groan->IsPlaying(); }), 0.3f) << "fell in silence";
}

// A loose prop pushed along the road: its scrape follows its speed while it slides.
struct SlideCase {
    const char* name;
    const char* piece;
    float push;       // m/s along the course
    float basePitch;  // the pitch at standstill of its scraping component
};

void PrintTo(const SlideCase& c, std::ostream* out) {
    *out << c.name;
}

class PieceTemplateSlideTest : public PieceTemplateSoundsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(PieceTemplateSlideTest, ScrapesAsLoudAsItSlidesFast) {
    const SlideCase& c = GetParam();
    Road(-20, 20);
    Run({-30, 1, 0}, false);
    GameObject& prop = PlaceFrom("Breakables", c.piece, {0, 0, 0});
    const AudioSource& scrape = *prop.GetComponents<AudioSource>().front();
    engine::Rigidbody& body = *prop.GetComponent<engine::Rigidbody>();
    Seconds(1.0f);
    EXPECT_LT(scrape.volume, 0.01f) << "at rest on the road";
    body.SetVelocity({c.push, 0, 0});
    Step(2);
    const float speed = body.Velocity().Magnitude();
    ASSERT_GT(speed, 0.5f) << "it slides";
    EXPECT_TRUE(scrape.IsPlaying());
    EXPECT_NEAR(scrape.volume, speed / 30.0f, 0.02f);
    EXPECT_NEAR(scrape.pitch, speed / 20.0f + c.basePitch, 0.02f);
    Seconds(4.0f);
    EXPECT_LT(scrape.volume, 0.01f) << "come to rest again";
}

INSTANTIATE_TEST_SUITE_P(Props, PieceTemplateSlideTest,
                         ::testing::Values(SlideCase{"Crate", "Crate", 3.0f, SlidingWoodSound::PITCH_OFFSET},
                                           SlideCase{"Boat", "Boat", 3.0f, SurfboardSound::PITCH_OFFSET}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vexmoor
