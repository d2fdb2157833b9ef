// The real sea: its grid, triangles and mirrored texture coordinates as the first frame builds
// them, the octaves' sum at known points and times, a surface that moves with game time (and
// stands still without drift or while paused), the height query on and off the grid, and the
// water's trigger: the barrel or a bone entering loses the run, anything entering splashes 0.1 s
// later.
#include "levelobjects/SeaMovement.h"

#include <gtest/gtest.h>
#include <stb/stb_perlin.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshFilter.h"
#include "engine/time/Time.h"
#include "support/WaterTestSupport.h"

namespace vexmoor {
namespace {

using engine::GameObject;
using engine::Vector3;
using testsupport::water::Frames;

constexpr float SEA_LENGTH = 40.0f;  // the template's, centred on its anchor
constexpr float SEA_WIDTH = 6.0f;

// The library's raw noise moved to [0, 1].
float Noise01(float a, float b) {
    return std::clamp((stb_perlin_noise3(a, b, 0.0f, 0, 0, 0) + 1.0f) * 0.5f, 0.0f, 1.0f);
}

class SeaMovementTest : public testsupport::water::WaterTest {
protected:
    static SeaMovement& Sea(GameObject& piece) { return *Below(piece, "Water").GetComponent<SeaMovement>(); }
    // The surface as it is drawn: headless, the heights are worked out only when asked for.
    static std::vector<Vector3> Vertices(GameObject& piece) {
        Sea(piece).RefreshSurface();
        return Sea(piece).Mesh->vertices;
    }

    GameObject& PlaceSea(Vector3 at, int dimension = -1, float uvScale = -1.0f, std::vector<Octave> octaves = {},
                         bool replaceOctaves = false) {
        return Place("Sea", at, 0.0f, [&](GameObject& copy) {
            SeaMovement& sea = Sea(copy);
            if (dimension > 0) sea.Dimension = dimension;
            if (uvScale > 0.0f) sea.UVScale = uvScale;
            if (replaceOctaves) sea.Octaves = octaves;
        });
    }
};

TEST_F(SeaMovementTest, TheFirstFrameBuildsTheGridItsTrianglesAndMirroredUVs) {
    GameObject& piece = PlaceSea({0, 0, 0}, 10, 2.0f);
    SeaMovement& sea = Sea(piece);
    Step();
    ASSERT_NE(sea.Mesh.Get(), nullptr);
    ASSERT_NE(sea.MeshFilter.Get(), nullptr);
    EXPECT_EQ(sea.MeshFilter->SharedMesh(), sea.Mesh.Get()) << "the filter shows the generated mesh";
    EXPECT_EQ(sea.Mesh->Name(), "Water") << "named like its object";
    EXPECT_EQ(sea.waterSplash.Get(), Below(piece, "Water").GetComponent<engine::AudioSource>());

    const engine::Mesh& mesh = *sea.Mesh;
    ASSERT_EQ(mesh.vertices.size(), 121u);
    ASSERT_EQ(mesh.triangles.size(), 726u);
    ASSERT_EQ(mesh.uv.size(), 121u);
    EXPECT_EQ(sea.index(3, 7), 7 + 3 * 11);
    EXPECT_EQ(sea.index(3.9f, 7.99f), sea.index(3, 7)) << "truncated";

    int zeroVertices = 0;
    for (int x = 0; x <= 10; ++x) {
        for (int z = 0; z <= 10; ++z) {
            const int i = sea.index(x, z);
            EXPECT_FLOAT_EQ(mesh.vertices[i].x, static_cast<float>(x));
            EXPECT_FLOAT_EQ(mesh.vertices[i].z, static_cast<float>(z));
            const int* six = &mesh.triangles[static_cast<std::size_t>(6 * i)];
            if (x == 10 || z == 10) {
                ++zeroVertices;
                for (int k = 0; k < 6; ++k) EXPECT_EQ(six[k], 0) << "edge vertex " << x << "," << z;
                continue;
            }
            const std::vector<int> expected{sea.index(x, z), sea.index(x + 1, z + 1), sea.index(x + 1, z),
                                            sea.index(x, z), sea.index(x, z + 1),     sea.index(x + 1, z + 1)};
            EXPECT_EQ(std::vector<int>(six, six + 6), expected) << "cell " << x << "," << z;
        }
    }
    EXPECT_EQ(zeroVertices, 21);

    // UVScale 2: forwards over two cells, mirrored back over the next two.
    const float expectedU[] = {0.0f, 0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};
    for (int x = 0; x < 7; ++x) {
        EXPECT_FLOAT_EQ(mesh.uv[sea.index(x, 0)].x, expectedU[x]) << "x " << x;
        EXPECT_FLOAT_EQ(mesh.uv[sea.index(0, x)].y, expectedU[x]) << "z " << x;
    }
    // Both triangles of a cell face up, the side the camera sees from above.
    const Vector3 a = mesh.vertices[mesh.triangles[0]], b = mesh.vertices[mesh.triangles[1]],
                  c = mesh.vertices[mesh.triangles[2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
}

TEST_F(SeaMovementTest, NoiseIsSmoothRepeatableAndInZeroToOne) {
    float lowest = 1.0f, highest = 0.0f, sum = 0.0f;
    int count = 0;
    for (float a = -7.3f; a < 7.3f; a += 0.37f) {
        for (float b = -5.1f; b < 5.1f; b += 0.29f) {
            const float n = SeaMovement::Noise(a, b);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            sum += n;
            ++count;
            EXPECT_EQ(n, SeaMovement::Noise(a, b));
            EXPECT_LT(std::fabs(SeaMovement::Noise(a + 0.01f, b) - n), 0.05f) << "smooth at " << a << "," << b;
        }
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    EXPECT_GT(highest - lowest, 0.4f) << "it varies";
    EXPECT_NEAR(sum / static_cast<float>(count), 0.5f, 0.05f);
}

TEST_F(SeaMovementTest, EachVertexHoldsTheOctavesSumAtItsPointAndTheTime) {
    const std::vector<Octave> octaves{
        {.speed = {1.5f, 0.4f}, .scale = {6.0f, 1.5f}, .height = 1.2f, .alternate = false},
        {.speed = {3.0f, 4.0f}, .scale = {14.0f, 3.0f}, .height = 0.3f, .alternate = true}};
    GameObject& piece = PlaceSea({0, 0, 0}, 10, 2.0f, octaves, true);
    SeaMovement& sea = Sea(piece);
    Step(Frames(1.3f));
    const float t = engine::Time::GameTime();
    ASSERT_GT(t, 1.0f);
    sea.RefreshSurface();
    constexpr float D = 10.0f;
    struct Point {
        int x, z;
    };
    for (const Point p : {Point{0, 0}, Point{3, 7}, Point{10, 10}, Point{5, 0}, Point{9, 2}}) {
        const float fx = static_cast<float>(p.x), fz = static_cast<float>(p.z);
        const float plain = Noise01((6.0f * fx + t * 1.5f) / D, (1.5f * fz + t * 0.4f) / D) - 0.5f;
        // |(3, 4)| = 5 radians per second of phase.
        const float standing =
            std::cos(2.0f * std::numbers::pi_v<float> * Noise01(14.0f * fx / D, 3.0f * fz / D) + 5.0f * t);
        const float expected = plain * 1.2f + standing * 0.3f;
        EXPECT_NEAR(sea.Mesh->vertices[sea.index(p.x, p.z)].y, expected, 1e-5f) << p.x << "," << p.z;
        EXPECT_NEAR(SeaMovement::WaveHeight(octaves, p.x, p.z, 10, t), expected, 1e-5f);
    }
    EXPECT_EQ(SeaMovement::WaveHeight({}, 4, 4, 10, t), 0.0f) << "no octaves: a flat sea";
}

TEST_F(SeaMovementTest, TheTemplatesSurfaceMovesWithGameTimeAndStopsWhenPaused) {
    GameObject& piece = PlaceSea({5, 1, 0});
    SeaMovement& sea = Sea(piece);
    ASSERT_FALSE(sea.Octaves.empty());
    Step(2);
    const std::vector<Vector3> before = Vertices(piece);
    Step(Frames(0.5f));
    const std::vector<Vector3> later = Vertices(piece);
    float largestChange = 0.0f, highest = 0.0f;
    for (std::size_t i = 0; i < before.size(); ++i) {
        largestChange = std::max(largestChange, std::fabs(later[i].y - before[i].y));
        highest = std::max(highest, std::fabs(later[i].y));
        EXPECT_EQ(later[i].x, before[i].x);
        EXPECT_EQ(later[i].z, before[i].z);
    }
    EXPECT_GT(largestChange, 0.05f) << "the waves move";
    float amplitude = 0.0f;
    for (const Octave& octave : sea.Octaves) amplitude += octave.height * (octave.alternate ? 1.0f : 0.5f);
    EXPECT_LE(highest, amplitude);
    // Normals follow the waves: some lean once the surface is not flat.
    const auto& normals = sea.Mesh->normals;
    EXPECT_TRUE(std::any_of(normals.begin(), normals.end(), [](Vector3 n) { return n.y < 0.999f; }));

    engine::Time::SetTimeScale(0.0f);
    const std::vector<Vector3> paused = Vertices(piece);
    Step(10);
    EXPECT_EQ(Vertices(piece), paused) << "the sea stands still while the game is paused";
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(SeaMovementTest, OctavesWithoutSpeedGiveAStillSurface) {
    struct Case {
        const char* name;
        std::vector<Octave> octaves;
        bool flat;
    };
    const std::vector<Case> cases{
        {"plain", {{.speed = {0, 0}, .scale = {5, 2}, .height = 1.0f, .alternate = false}}, false},
        {"alternating", {{.speed = {0, 0}, .scale = {5, 2}, .height = 1.0f, .alternate = true}}, false},
        {"none", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& piece = PlaceSea({0, 0, 0}, 10, 2.0f, c.octaves, true);
        Step(3);
        const std::vector<Vector3> first = Vertices(piece);
        Step(20);
        EXPECT_EQ(Vertices(piece), first);
        const bool flat = std::all_of(first.begin(), first.end(), [](Vector3 v) { return v.y == 0.0f; });
        EXPECT_EQ(flat, c.flat);
        GameObject::Destroy(piece);
        Step();
    }
}

TEST_F(SeaMovementTest, HeightUnderAPointWeighsTheNearestGridPointsAndClampsAtTheEdge) {
    const std::vector<Octave> octaves{{.speed = {0, 0}, .scale = {4, 4}, .height = 2.0f, .alternate = false}};
    const Vector3 at{3, 2, 0};
    GameObject& piece = PlaceSea(at, 10, 2.0f, octaves, true);
    SeaMovement& sea = Sea(piece);
    EXPECT_EQ(sea.GetHeight(at), 0.0f) << "no surface before the first frame";
    GameObject& water = Below(piece, "Water");
    water.GetTransform().SetLocalScale({4.0f, 1.5f, 0.6f});  // cells of 4 m by 0.6 m, heights times 1.5
    Step(2);
    sea.RefreshSurface();
    const Vector3 origin = water.GetTransform().Position();
    const auto y = [&](int x, int z) { return sea.Mesh->vertices[sea.index(x, z)].y; };
    const auto world = [&](float u, float w, float height = 0.0f) {
        return Vector3{origin.x + u * 4.0f, height, origin.z + w * 0.6f};
    };
    ASSERT_NE(y(3, 4), 0.0f);
    // On a grid point: that point alone (its own height does not count, nor does the point's y).
    EXPECT_NEAR(sea.GetHeight(world(3, 4, 50.0f)), y(3, 4) * 1.5f, 1e-5f);
    // Between points: the three nearest weighted by (farthest distance - own distance).
    {
        const float u = 3.25f, w = 4.5f;
        const float d1 = std::hypot(0.25f, 0.5f), d2 = std::hypot(0.25f, 0.5f), d3 = std::hypot(0.75f, 0.5f),
                    d4 = std::hypot(0.75f, 0.5f);
        const float m = std::max({d1, d2, d3, d4});
        const float expected = (y(3, 4) * (m - d1) + y(3, 5) * (m - d2) + y(4, 4) * (m - d3) + y(4, 5) * (m - d4)) *
                               1.5f / ((m - d1) + (m - d2) + (m - d3) + (m - d4));
        EXPECT_NEAR(sea.GetHeight(world(u, w)), expected, 1e-4f);
    }
    // Where every corner is equally far the weights vanish: the corners' mean answers, so a point
    // halfway along a cell's edge or at its centre reads between its corners, not 0.
    EXPECT_NEAR(sea.GetHeight(world(3.0f, 4.5f)), (y(3, 4) + y(3, 5)) * 0.5f * 1.5f, 1e-5f);
    EXPECT_NEAR(sea.GetHeight(world(3.5f, 4.5f)), (y(3, 4) + y(3, 5) + y(4, 4) + y(4, 5)) * 0.25f * 1.5f, 1e-5f);
    // Off the grid the clamped edge points answer.
    EXPECT_NEAR(sea.GetHeight(world(-5.0f, 4.0f)), y(0, 4) * 1.5f, 1e-5f);
    EXPECT_NEAR(sea.GetHeight(world(14.0f, 25.0f)), y(10, 10) * 1.5f, 1e-5f);
    EXPECT_NEAR(sea.GetHeight(world(2.0f, -3.0f)), y(2, 0) * 1.5f, 1e-5f);
}

TEST_F(SeaMovementTest, WhileNothingDrawsTheHeightsAreWorkedOutOnlyWhenAskedForAndAgreeWithTheDrawnOnes) {
    GameObject& piece = PlaceSea({0, 0, 0});
    SeaMovement& sea = Sea(piece);
    Step(Frames(0.7f));
    // Headless, the frames leave the mesh flat: nobody sees it.
    const auto& verts = sea.Mesh->vertices;
    EXPECT_TRUE(std::all_of(verts.begin(), verts.end(), [](Vector3 v) { return v.y == 0.0f; }));
    // A reader gets the heights of this frame's time all the same, the very ones the mesh then holds.
    const Vector3 origin = Below(piece, "Water").GetTransform().Position();
    const Vector3 scale = Below(piece, "Water").GetTransform().LossyScale();
    std::vector<float> asked;
    for (int x : {0, 7, 19, 32}) asked.push_back(sea.GetHeight({origin.x + x * scale.x, 0, origin.z + 5 * scale.z}));
    sea.RefreshSurface();
    const float t = engine::Time::GameTime();
    int i = 0;
    for (int x : {0, 7, 19, 32}) {
        const float drawn = verts[static_cast<std::size_t>(sea.index(x, 5))].y;
        EXPECT_EQ(drawn, SeaMovement::WaveHeight(sea.Octaves, x, 5, sea.Dimension, t)) << x;
        EXPECT_FLOAT_EQ(asked[static_cast<std::size_t>(i++)], drawn * scale.y) << x;
    }
    EXPECT_TRUE(std::any_of(verts.begin(), verts.end(), [](Vector3 v) { return v.y != 0.0f; }));
}

TEST_F(SeaMovementTest, EnteringTheWaterLosesTheRunForTheBarrelOrABoneAndAlwaysSplashes) {
    struct Case {
        std::string tag;
        bool loses;
    };
    MyGameManager& run = Run();
    GameObject& piece = PlaceSea({0, 0, 0});
    Step();
    engine::AudioSource& splash = *Below(piece, "Water").GetComponent<engine::AudioSource>();
    for (const Case& c :
         {Case{"barrel", true}, Case{"Skeleton", true}, Case{"Untagged", false}, Case{"NoSound", false}}) {
        SCOPED_TRACE(c.tag);
        engine::Rigidbody& body = Ball({4, 2.0f, 0}, 30.0f, c.tag, "Faller");
        ASSERT_TRUE(StepUntil([&] { return body.Position().y < 0.3f; }, Frames(2.0f)));
        const int playsAtEntry = splash.PlayCount();
        Step(Frames(0.06f));
        EXPECT_EQ(splash.PlayCount(), playsAtEntry) << "the splash waits 0.1 s";
        Step(Frames(0.1f));
        EXPECT_EQ(splash.PlayCount(), playsAtEntry + 1);
        EXPECT_EQ(Status() == GameStatus::GameLost, c.loses);
        GameObject::Destroy(body.Owner());
        // The next case starts from a running game again, as a continue does.
        run.SetGameStatus(GameStatus::GameSpawning, false);
        run.SetGameRunning();
        Step();
    }
}

TEST_F(SeaMovementTest, TheWaterIsTheStripUnderTheSurfaceOnly) {
    Run();
    GameObject& piece = PlaceSea({30, 0, 0});
    Step();
    engine::AudioSource& splash = *Below(piece, "Water").GetComponent<engine::AudioSource>();
    // Beside either end, behind the far side and in front of the near side: no water there.
    Ball({30 - SEA_LENGTH / 2 - 0.7f, 1.0f, 0}, 30.0f, "barrel", "BesideStart");
    Ball({30 + SEA_LENGTH / 2 + 0.7f, 1.0f, 0}, 30.0f, "barrel", "BesideEnd");
    Ball({30, 1.0f, SEA_WIDTH / 2 + 0.7f}, 30.0f, "barrel", "Behind");
    Ball({30, 1.0f, -SEA_WIDTH / 2 - 0.7f}, 30.0f, "barrel", "InFront");
    Step(Frames(1.0f));
    EXPECT_EQ(splash.PlayCount(), 0);
    EXPECT_EQ(Status(), GameStatus::GameRunning);
    // Just inside the start: the sea.
    Ball({30 - SEA_LENGTH / 2 + 0.7f, 1.0f, 0}, 30.0f, "barrel", "Inside");
    Step(Frames(1.0f));
    EXPECT_EQ(splash.PlayCount(), 1);
    EXPECT_EQ(Status(), GameStatus::GameLost);
}

TEST_F(SeaMovementTest, TheRealPlayerFallingIntoTheSeaLosesTheRun) {
    GameObject& piece = Place("Sea", {0, 0, 0});
    Run({0, 1.5f, 0}, true);
    engine::AudioSource& splash = *Below(piece, "Water").GetComponent<engine::AudioSource>();
    EXPECT_TRUE(StepUntil([&] { return Status() == GameStatus::GameLost; }, Frames(3.0f)));
    Step(Frames(0.2f));
    EXPECT_GT(splash.PlayCount(), 0) << "it splashed";
}

TEST_F(SeaMovementTest, AnEntryAfterTheRunIsLostLosesItOnlyOnce) {
    MyGameManager& run = Run();
    RecordEvents();
    Place("Sea", {0, 0, 0});
    run.SetGameStatus(GameStatus::GameLost, false);
    ASSERT_EQ(HeardCount("GameLost"), 1);
    engine::Rigidbody& barrel = BarrelStandIn({0, 2.0f, 0});
    Step(Frames(1.0f));
    ASSERT_LT(barrel.Position().y, 0.0f);
    EXPECT_EQ(Status(), GameStatus::GameLost);
    EXPECT_EQ(HeardCount("GameLost"), 1) << "a lost run is not lost again";
}

}  // namespace
}  // namespace vexmoor
