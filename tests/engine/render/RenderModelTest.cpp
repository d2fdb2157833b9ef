// The render models the game drives while no renderer draws them: materials, quality levels,
// particle systems and cameras.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/math/MathTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::Material;
using engine::ParticleSystem;
using engine::QualitySettings;
using engine::Vector2;
using engine::Vector3;
using engine::test::IsNear;

// The macro has to expand to a string literal, since the path is joined to it by the compiler.
const std::string ROOT = VEXMOOR_TEST_DATA_DIR "/assets/render";

// --- materials

TEST(MaterialTest, MainColourAnswersToBothMainColourNames) {
    // Both names lead to the one `color` field, so a value written under either name, or to the
    // field itself, is read back under both. Unset, it is white.
    Material material;
    EXPECT_EQ(material.GetColor("_Color"), Color::White());

    material.SetColor("_BaseColor", Color::Red());
    EXPECT_EQ(material.color, Color::Red());
    EXPECT_EQ(material.GetColor("_Color"), Color::Red());

    material.color = Color::Blue();
    EXPECT_EQ(material.GetColor("_BaseColor"), Color::Blue());
    EXPECT_TRUE(material.colors.empty());  // the main colour is not a named entry
}

TEST(MaterialTest, NamedColoursAndTextureOffsetsAreKeptByName) {
    Material material;
    // A named colour that was not set reads as clear, unlike the main colour, which starts white.
    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Clear());
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), Vector2::Zero());

    material.SetColor("_EmissionColor", Color::Green());
    material.SetColor("_RimColor", Color::Yellow());
    // Setting a name again replaces its entry, so the map ends with two colours after three calls.
    material.SetColor("_EmissionColor", Color::Cyan());
    material.SetTextureOffset("_MainTex", {0.5f, 0.25f});
    material.SetTextureOffset("_DetailTex", {1.0f, 0.0f});

    EXPECT_EQ(material.GetColor("_EmissionColor"), Color::Cyan());
    EXPECT_EQ(material.GetColor("_RimColor"), Color::Yellow());
    EXPECT_EQ(material.GetColor("_rimcolor"), Color::Clear());  // names are exact
    EXPECT_EQ(material.color, Color::White());
    EXPECT_EQ(material.GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(material.GetTextureOffset("_DetailTex"), (Vector2{1.0f, 0.0f}));
    EXPECT_EQ(material.colors.size(), 2u);
}

TEST(MaterialTest, CopyPropertiesFromTakesEveryPropertyButNotTheIdentity) {
    Material source;
    source.SetIdentity("Materials/Source", "Source");
    source.color = Color::Red();
    source.mainTexture = "textures/bark.png";
    source.SetColor("_EmissionColor", Color::Green());
    source.SetTextureOffset("_MainTex", {0.25f, 0.75f});

    Material target;
    // The target has an identity of its own, so taking over the source's name or path would be
    // seen below.
    target.SetIdentity("Materials/Target", "Target");
    target.CopyPropertiesFrom(source);

    EXPECT_EQ(target.color, Color::Red());
    EXPECT_EQ(target.mainTexture, "textures/bark.png");
    EXPECT_EQ(target.GetColor("_EmissionColor"), Color::Green());
    EXPECT_EQ(target.GetTextureOffset("_MainTex"), (Vector2{0.25f, 0.75f}));
    EXPECT_EQ(target.Name(), "Target");
    EXPECT_EQ(target.ResourcePath(), "Materials/Target");

    target.SetColor("_EmissionColor", Color::Black());  // a copy, not a share
    EXPECT_EQ(source.GetColor("_EmissionColor"), Color::Green());
}

class MaterialLoadTest : public ::testing::Test {
protected:
    [[nodiscard]] std::vector<std::string> Errors() const { return log.Texts(LogLevel::Error); }
    // Builds the path in the very form the loader puts into its messages. The fault tests compare
    // whole strings, so a different way of joining the parts would fail them.
    [[nodiscard]] std::string FileOf(const std::string& resourcePath) const {
        return ROOT + "/resources/" + resourcePath + ".json";
    }

    // Declared before the engine on purpose: members are built in this order and destroyed in
    // reverse, so the log is captured from the engine's start to its end.
    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = ROOT}};
};

TEST_F(MaterialLoadTest, ReadsNamedColoursAndOffsetsFromObjects) {
    // The resource path has no extension, and its last part becomes the asset's name.
    const Material* glow = engine.Assets().Load<Material>("Materials/Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->Name(), "Glow");
    EXPECT_EQ(glow->color, (Color{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(glow->mainTexture, "textures/glow.png");
    EXPECT_EQ(glow->GetColor("_EmissionColor"), (Color{0.0f, 1.0f, 0.0f, 0.5f}));
    EXPECT_EQ(glow->GetColor("_RimColor"), (Color{0.25f, 0.25f, 0.75f, 1.0f}));
    // The main colour is in the file as well but is not counted here, since it goes to its own
    // field.
    EXPECT_EQ(glow->colors.size(), 2u);
    EXPECT_EQ(glow->GetTextureOffset("_MainTex"), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(glow->GetTextureOffset("_DetailTex"), (Vector2{0.0f, 1.0f}));

    // A material file without the maps loads with empty ones, and that is no error. The check at
    // the end covers both loads.
    const Material* plain = engine.Assets().Load<Material>("Materials/Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->color, Color::Blue());
    EXPECT_TRUE(plain->colors.empty());
    EXPECT_TRUE(plain->textureOffsets.empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// A faulty map is reported with the file and the JSON location of the fault.
struct MaterialFaultCase {
    // Names the file under Materials/Broken and also the test, so renaming a case means renaming
    // its file.
    std::string name;
    // The path to the fault inside the JSON, then the message, exactly as they follow the file
    // name in the log.
    std::string location;
};

class MaterialFaultTest : public MaterialLoadTest, public ::testing::WithParamInterface<MaterialFaultCase> {};

TEST_P(MaterialFaultTest, ReportsTheFileAndTheFaultyEntry) {
    const std::string path = "Materials/Broken/" + GetParam().name;
    // What a faulty load returns is left open here. The test is about the report.
    static_cast<void>(engine.Assets().Load<Material>(path));
    const std::vector<std::string> errors = Errors();
    // Exactly one error: a fault must not be reported again by the code that reads the enclosing
    // object.
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0], "ASSETS: " + FileOf(path) + ": " + GetParam().location);
}

// Array positions count from 0, so BadEntry's "/1" is the second number of the colour. BadOffset
// is wrong as a whole and is therefore reported at the entry itself, without a position.
INSTANTIATE_TEST_SUITE_P(
    Table, MaterialFaultTest,
    ::testing::Values(MaterialFaultCase{"ColorsList", "/fields/colors: expected an object"},
                      MaterialFaultCase{"BadEntry", "/fields/colors/_RimColor/1: expected a number"},
                      MaterialFaultCase{"BadOffset",
                                        "/fields/textureOffsets/_MainTex: expected an array of 2 numbers"}),
    [](const auto& info) { return info.param.name; });

// --- quality levels

struct QualityCase {
    int requested;
    int level;
};

class QualitySettingsClampTest : public ::testing::TestWithParam<QualityCase> {
protected:
    engine::Engine engine{{.headless = true}};
};

TEST_P(QualitySettingsClampTest, LevelsAreClampedToThoseThatExist) {
    // The level is set and read through static calls, but an engine has to exist for them, which
    // the fixture provides.
    QualitySettings::SetQualityLevel(GetParam().requested);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), GetParam().level);
}

// Both ends are tried just outside the range, -1 and 2, and once far beyond it. Requests that are
// too low end at LOW and those too high at NORMAL, instead of being refused or wrapping round.
INSTANTIATE_TEST_SUITE_P(Table, QualitySettingsClampTest,
                         ::testing::Values(QualityCase{0, QualitySettings::LOW},
                                           QualityCase{1, QualitySettings::NORMAL},
                                           QualityCase{-1, QualitySettings::LOW},
                                           QualityCase{2, QualitySettings::NORMAL},
                                           QualityCase{1000, QualitySettings::NORMAL}));

TEST(QualitySettingsTest, ANewEngineStartsAtTheNormalLevel) {
    {
        // The inner block ends the first engine before the second is made. The LOW level set in it
        // must not carry over, although it is reached through static calls.
        engine::Engine first{{.headless = true}};
        EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
        QualitySettings::SetQualityLevel(QualitySettings::LOW);
    }
    engine::Engine second{{.headless = true}};
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::NORMAL);
}

TEST(QualitySettingsTest, LevelsHaveNames) {
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::LOW), "Low");
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::NORMAL), "Normal");
    // LEVEL_COUNT is one past the last level. The answer has to be an empty string: EXPECT_STREQ
    // does not take a null pointer for "".
    EXPECT_STREQ(QualitySettings::LevelName(QualitySettings::LEVEL_COUNT), "");
}

// --- particle systems

// Frames of a quarter second: emission counts over them are exact.
constexpr double FRAME_SECONDS = 0.25;

class ParticleSystemTest : public ::testing::Test {
protected:
    // A system on its own object, set up by `configure` before it is enabled.
    ParticleSystem& MakeSystem(const std::function<void(ParticleSystem&)>& configure = {}) {
        GameObject& object = GameObject::Create("Sparks");
        // The object stays inactive until `configure` has run. Enabling is when playOnAwake takes
        // effect, so a value set later would come too late.
        object.SetActive(false);
        ParticleSystem& system = object.AddComponent<ParticleSystem>();
        // Set before `configure` runs, so a test can still choose a shorter lifetime.
        system.startLifetime = 100.0f;  // long enough to count emissions
        if (configure) configure(system);
        object.SetActive(true);
        return system;
    }

    engine::Engine engine{{.headless = true}};
};

// Emission is rate × seconds × simulation speed, the fractions carried from step to step.
struct EmissionCase {
    std::string name;
    float rate;
    float simulationSpeed;
    int steps;  // of FRAME_SECONDS each
    // Living particles after the last step. None die in these cases, so this equals the number
    // emitted.
    int particles;
};

class ParticleEmissionTest : public ParticleSystemTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(ParticleEmissionTest, EmitsRateTimesSecondsTimesSimulationSpeed) {
    const EmissionCase& c = GetParam();
    ParticleSystem& system = MakeSystem([&c](ParticleSystem& s) {
        s.emissionRateOverTime = c.rate;
        s.simulationSpeed = c.simulationSpeed;
    });
    // The system is stepped directly and not through engine frames, so the time scale of the game
    // plays no part.
    for (int i = 0; i < c.steps; ++i) system.Simulate(static_cast<float>(FRAME_SECONDS));
    EXPECT_EQ(system.ParticleCount(), c.particles);
}

// At rate 10 a step is worth 2.5 particles: one step gives 2, and the half left over makes it 5
// after two. At rate 3 a step is worth 0.75, so four steps give 3. At half speed it is 1.25 a step
// and 5 after four. A negative rate or speed emits nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ParticleEmissionTest,
    ::testing::Values(EmissionCase{"OneStep", 10.0f, 1.0f, 1, 2}, EmissionCase{"FractionCarried", 10.0f, 1.0f, 2, 5},
                      EmissionCase{"UnderOnePerStep", 3.0f, 1.0f, 4, 3}, EmissionCase{"DoubleSpeed", 10.0f, 2.0f, 1, 5},
                      EmissionCase{"HalfSpeed", 10.0f, 0.5f, 4, 5}, EmissionCase{"NoRate", 0.0f, 1.0f, 4, 0},
                      EmissionCase{"NegativeRate", -10.0f, 1.0f, 4, 0},
                      EmissionCase{"NegativeSpeed", 10.0f, -1.0f, 4, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(ParticleSystemTest, PlayOnAwakeDecidesWhetherItEmitsFromTheStart) {
    ParticleSystem& eager = MakeSystem([](ParticleSystem& s) { s.emissionRateOverTime = 8.0f; });
    ParticleSystem& idle = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 8.0f;
        s.playOnAwake = false;
    });
    // Checked before a frame has run: a system that plays on awake does so as soon as its object
    // is active.
    EXPECT_TRUE(eager.IsPlaying());
    EXPECT_FALSE(idle.IsPlaying());
    engine.RunFrameWithDelta(FRAME_SECONDS);
    // 8 per second for a quarter second makes 2. The idle system gets the same frame and emits
    // nothing.
    EXPECT_EQ(eager.ParticleCount(), 2);
    EXPECT_EQ(idle.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesLiveForTheirLifetimeOfSimulatedTime) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 0.0f;
        s.startLifetime = 0.5f;
    });
    // The two groups are a quarter second apart in age, so they have to disappear in separate
    // steps.
    system.Emit(2);
    system.Simulate(0.25f);
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 5);
    // The first two are now exactly 0.5 old, which equals their lifetime. Reaching it is enough to
    // be removed; it need not be exceeded.
    system.Simulate(0.25f);  // the first two reach their lifetime
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);

    // At double speed a quarter second ages particles by 0.5, so a single step ends them. Lifetime
    // is counted in simulated time.
    system.simulationSpeed = 2.0f;
    system.Emit(4);
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 100.0f;
        s.maxParticles = 5;
        // Emission is off at first, so the counts up to Play() come from Emit alone.
        s.playOnAwake = false;
    });
    system.Emit(3);
    // Three are asked for with room for two: the surplus is dropped, not put in place of older
    // particles.
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 5);
    // A negative count does nothing. In particular it does not take particles away.
    system.Emit(-2);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Play();
    // The step is worth 25 particles and the lifetime is far from over, so the limit alone keeps
    // the count at 5.
    system.Simulate(0.25f);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Clear();
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButNotTheLivingParticles) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 8.0f;
        s.startLifetime = 1.0f;
    });
    system.Simulate(0.25f);
    ASSERT_EQ(system.ParticleCount(), 2);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    // New particles start at age 0 at the end of the step that emits them, so these two are 0.75
    // old here and still live. Were they aged in their first step as well, they would be gone.
    system.Simulate(0.75f);
    EXPECT_EQ(system.ParticleCount(), 2);
    system.Emit(1);  // emitting by hand works while stopped
    EXPECT_EQ(system.ParticleCount(), 3);
    system.Simulate(0.25f);  // the first two are a second old
    // The one left is the particle emitted by hand, a quarter second old.
    EXPECT_EQ(system.ParticleCount(), 1);

    system.Play();
    system.Simulate(0.25f);
    // Playing again adds 8 * 0.25 = 2 to the one that is still alive.
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST_F(ParticleSystemTest, RunsOnScaledGameTimeAndFreezesWhenTimeStops) {
    ParticleSystem& system = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 10.0f;
        s.startLifetime = 2.0f;
    });
    for (int i = 0; i < 4; ++i) engine.RunFrameWithDelta(FRAME_SECONDS);
    // Each frame is worth 2.5 particles, so the count goes 2, 5, 7, 10 over one second.
    EXPECT_EQ(system.ParticleCount(), 10);

    engine::Time::SetTimeScale(0.0f);
    // Ten seconds of frames, five times the lifetime: if particles aged on unscaled time, all
    // would be gone.
    for (int i = 0; i < 40; ++i) engine.RunFrameWithDelta(FRAME_SECONDS);
    EXPECT_EQ(system.ParticleCount(), 10);  // none emitted, none aged out

    engine::Time::SetTimeScale(0.5f);
    for (int i = 0; i < 4; ++i) engine.RunFrameWithDelta(FRAME_SECONDS);
    // At half scale a frame lasts 0.125 s of game time and is worth 1.25 particles, so four frames
    // add 5.
    EXPECT_EQ(system.ParticleCount(), 15);
    for (int i = 0; i < 8; ++i) engine.RunFrameWithDelta(FRAME_SECONDS);
    // 2.5 s of game time in all and 10 more emitted: the five emitted in the first half second
    // have lived their two seconds.
    EXPECT_EQ(system.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, ASpawnedCopyStartsEmpty) {
    ParticleSystem& original = MakeSystem([](ParticleSystem& s) {
        s.emissionRateOverTime = 10.0f;
        s.startLifetime = 3.0f;
        s.maxParticles = 50;
    });
    // The original is given particles and a remainder first, so that either one would show if the
    // spawn copied it.
    original.Simulate(0.25f);  // 2 particles and half of one owed
    ASSERT_EQ(original.ParticleCount(), 2);

    ParticleSystem* copy = GameObject::Instantiate(original.Owner()).GetComponent<ParticleSystem>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ParticleCount(), 0);
    EXPECT_TRUE(copy->IsPlaying());  // it plays on awake as the original did
    EXPECT_EQ(copy->emissionRateOverTime, 10.0f);
    EXPECT_EQ(copy->startLifetime, 3.0f);
    EXPECT_EQ(copy->maxParticles, 50);
    // Worth 2.5 particles, of which 2 appear. With the original's half added it would be 3.
    copy->Simulate(0.25f);
    EXPECT_EQ(copy->ParticleCount(), 2);  // the owed half stays with the original
    EXPECT_EQ(original.ParticleCount(), 2);

    // The running state and the setting are both turned off, so the copy must stay quiet whichever
    // of the two it goes by.
    original.Stop();
    original.playOnAwake = false;
    ParticleSystem* quiet = GameObject::Instantiate(original.Owner()).GetComponent<ParticleSystem>();
    ASSERT_NE(quiet, nullptr);
    EXPECT_FALSE(quiet->IsPlaying());
}

// --- cameras

class CameraModelTest : public ::testing::Test {
protected:
    // The tag is set before the camera is added, so the camera has its tag from the moment it
    // exists.
    Camera& MakeCamera(const std::string& name, const std::string& tag = "Untagged") {
        GameObject& object = GameObject::Create(name);
        object.SetTag(tag);
        return object.AddComponent<Camera>();
    }

    engine::Engine engine{{.headless = true}};
};

TEST_F(CameraModelTest, MainPrefersAnEnabledCameraTaggedMainCamera) {
    // An engine without cameras gives null, so callers have to be ready for it.
    EXPECT_EQ(Camera::Main(), nullptr);

    Camera& side = MakeCamera("Side");
    EXPECT_EQ(Camera::Main(), &side);
    Camera& other = MakeCamera("Other");
    // A second untagged camera does not take over from the first, so adding one to a scene leaves
    // the view as it was.
    EXPECT_EQ(Camera::Main(), &side);  // the first of the untagged ones

    Camera& main = MakeCamera("Main", "MainCamera");
    EXPECT_EQ(Camera::Main(), &main);

    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &side);
    // Enabled again before its object is switched off, so the next check rests on the inactive
    // object alone. A disabled camera and an inactive object each rule a camera out.
    main.SetEnabled(true);
    main.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), &side);

    side.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &other);
    other.Owner().SetActive(false);
    // The tagged camera is itself enabled, but its object is still inactive, so no camera is left
    // to choose.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraModelMainTest, NoEngineNoMainCamera) {
    // Runs outside the fixture so that no engine exists here. The call must give null even then.
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraModelTest, ViewSpaceHasTheCameraLookingAlongPlusZ) {
    Camera& camera = MakeCamera("Main", "MainCamera");
    camera.GetTransform().SetPosition({2, 3, -10});
    // Without rotation the view position is the world position minus the camera's: (2, 3, 0) - (2,
    // 3, -10) = (0, 0, 10). Depth ahead is positive, and there is no flip to a camera looking
    // along -z.
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({2, 3, 0}), IsNear(Vector3{0, 0, 10}, 1e-5f));
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({3, 5, -10}), IsNear(Vector3{1, 2, 0}, 1e-5f));

    // Turned a quarter right: world +x is ahead, world -z is to the right.
    camera.GetTransform().SetRotation(engine::Quaternion::AngleAxis(90, Vector3::Up()));
    // The point is 5 units along world +x from the camera, which is now straight ahead, so the
    // offset (5, 0, 0) becomes (0, 0, 5).
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({7, 3, -10}), IsNear(Vector3{0, 0, 5}, 1e-5f));
    EXPECT_THAT(camera.ViewMatrix().MultiplyPoint3x4({2, 3, -11}), IsNear(Vector3{1, 0, 0}, 1e-5f));
}

// Normalised device coordinates of view-space points, for both projections: x and y in [-1, 1]
// across the view, z from -1 at the near plane to 1 at the far plane.
struct ProjectionCase {
    std::string name;
    bool orthographic;
    // Camera space: x to the right, y up and z ahead, so z is also the depth.
    Vector3 viewPoint;
    Vector3 ndc;
};

class CameraModelProjectionTest : public CameraModelTest, public ::testing::WithParamInterface<ProjectionCase> {};

// Width over height, so the view is twice as wide as it is high.
constexpr float ASPECT = 2.0f;
// Half the height of the view at depth 1. Times the depth it gives the y of the top edge, and
// times ASPECT as well the x of the right edge.
const float TAN_HALF_FOV = std::tan(30.0f * engine::Mathf::Deg2Rad);  // the default 60° field of view

TEST_P(CameraModelProjectionTest, MapsViewSpaceToDeviceCoordinates) {
    const ProjectionCase& c = GetParam();
    // The field of view is left alone, because the expected values are built on its default.
    // Changing that default breaks the perspective cases.
    Camera& camera = MakeCamera("Main");
    camera.orthographic = c.orthographic;
    camera.orthographicSize = 5.0f;
    camera.nearClipPlane = 1.0f;
    camera.farClipPlane = 101.0f;
    // MultiplyPoint has to divide by w. In the perspective cases the result would otherwise not
    // shrink with depth.
    EXPECT_THAT(camera.ProjectionMatrix(ASPECT).MultiplyPoint(c.viewPoint), IsNear(c.ndc, 1e-4f));
}

// Perspective z is (far + near - 2 * far * near / depth) / (far - near): -1 at depth 1, about
// 0.818 at 10, 0.919 at 20 and 1 at 101. Orthographic z is linear, so depth 51, halfway, gives 0.
// There the half height is 5 and the half width 10, so x = -5 is -0.5 at any depth.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraModelProjectionTest,
    ::testing::Values(ProjectionCase{"PerspectiveAxisNear", false, {0, 0, 1}, {0, 0, -1}},
                      ProjectionCase{"PerspectiveAxisFar", false, {0, 0, 101}, {0, 0, 1}},
                      ProjectionCase{"PerspectiveTopRightCorner",
                                     false,
                                     {10 * TAN_HALF_FOV * ASPECT, 10 * TAN_HALF_FOV, 10},
                                     {1, 1, (101.0f + 1.0f - 2.0f * 101.0f * 1.0f / 10.0f) / 100.0f}},
                      ProjectionCase{"PerspectiveShrinksWithDepth",
                                     false,
                                     {10 * TAN_HALF_FOV * ASPECT, 0, 20},
                                     {0.5f, 0, (101.0f + 1.0f - 2.0f * 101.0f * 1.0f / 20.0f) / 100.0f}},
                      ProjectionCase{"OrthographicAxisNear", true, {0, 0, 1}, {0, 0, -1}},
                      ProjectionCase{"OrthographicAxisFar", true, {0, 0, 101}, {0, 0, 1}},
                      ProjectionCase{"OrthographicTopRightCorner", true, {10, 5, 51}, {1, 1, 0}},
                      ProjectionCase{"OrthographicKeepsSizeWithDepth", true, {-5, 2.5f, 101}, {-0.5f, 0.5f, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraModelTest, WhatTheCameraLooksAtIsOnTheViewAxis) {
    for (const bool orthographic : {false, true}) {
        // Used through the reference and not through Camera::Main(), so it does not matter that
        // the second pass adds another camera of the same name.
        Camera& camera = MakeCamera("Main");
        camera.orthographic = orthographic;
        camera.GetTransform().SetPosition({-4, 6, -12});
        const Vector3 target{3, 1, 2};
        // Comes after the position is set, as the direction to the target depends on where the
        // camera stands.
        camera.GetTransform().LookAt(target);
        // The view matrix stands on the right and is applied first: world to camera space, then to
        // device coordinates.
        const Vector3 ndc = (camera.ProjectionMatrix(16.0f / 9.0f) * camera.ViewMatrix()).MultiplyPoint(target);
        EXPECT_NEAR(ndc.x, 0.0f, 1e-5f) << "orthographic " << orthographic;
        EXPECT_NEAR(ndc.y, 0.0f, 1e-5f) << "orthographic " << orthographic;
        // The target is about 16.4 units away, and with the default clip planes it has to lie
        // strictly between near and far in both projections.
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

}  // namespace
