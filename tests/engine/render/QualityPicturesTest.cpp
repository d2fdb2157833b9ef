// The quality levels as they look in the real game: the tutorial level at 1280 x 720 in a window
// on a virtual display, the rider on its barrel a few seconds into the run, drawn at Normal and
// then, without time passing, at Low. Checked where the two must differ: Normal's shadow falls
// on the sand, and Normal's outlines blend into the sky where Low's jump from sky to surface.
// With VEXMOOR_SCREENSHOT_DIR set the pictures are kept there as render-normal.png and
// render-low.png (docs/rendering.md shows them); otherwise they go to the test's own folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/LevelPicturesSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using engine::QualitySettings;

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int RUN_FRAMES = 150;  // into the run: the rider on the flat before the kicker

struct Channels {
    int r, g, b;
};
Channels Split(std::uint32_t pixel) {  // 0xAABBGGRR
    return {static_cast<int>(pixel & 0xFFu), static_cast<int>((pixel >> 8) & 0xFFu),
            static_cast<int>((pixel >> 16) & 0xFFu)};
}
bool Near(Channels a, Channels b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// How far two pixels of one textured surface (the sand's ripples) may differ and still be the
// same surface; a blend of the edge with the sky differs by more.
constexpr int SURFACE_GRAIN = 24;

// Down every fourth column from the top: at the first pixel that is no longer sky, whether it
// is already the colour of the surface two pixels further down (a hard edge) or still between
// the two (a blended one). Columns under the HUD or without a surface count for neither.
int BlendedOutlineColumns(const engine::Texture& frame, Channels sky) {
    int blended = 0;
    for (int x = 0; x < WIDTH; x += 4) {
        for (int y = 220; y + 2 < HEIGHT - 200; ++y) {
            const Channels here = Split(frame.Pixels()[static_cast<std::size_t>(y) * WIDTH + x]);
            if (Near(here, sky, 6)) continue;
            const Channels below = Split(frame.Pixels()[static_cast<std::size_t>(y + 2) * WIDTH + x]);
            if (!Near(here, below, SURFACE_GRAIN)) ++blended;
            break;
        }
    }
    return blended;
}

// Pixels darker than the lit sand around the rider's feet, in the band where the sand is.
int ShadowedSand(const engine::Texture& frame, Channels sand) {
    int count = 0;
    for (int y = 380; y < 480; ++y)
        for (int x = 300; x < 900; ++x) {
            const Channels c = Split(frame.Pixels()[static_cast<std::size_t>(y) * WIDTH + x]);
            // Sand's hue (its green to red within a tenth, unlike the barrel's brown), at most
            // two thirds as bright.
            const bool sandHue = std::abs(c.g * sand.r - sand.g * c.r) * 10 < sand.g * c.r;
            if (sandHue && c.r < sand.r * 2 / 3 && c.r > 40) ++count;
        }
    return count;
}

class QualityPicturesTest : public testsupport::LevelPicturesTest {
protected:
    QualityPicturesTest() : LevelPicturesTest("vexmoor-quality") {}

    // The frame drawn again at `level` with no time passing, kept as `name`.
    std::shared_ptr<engine::Texture> DrawnAt(int level, const std::string& name) {
        QualitySettings::SetQualityLevel(level);
        engine_->RunFrameWithDelta(0.0);
        const fs::path file = folder_ / name;
        fs::remove(file);
        EXPECT_TRUE(engine::ScreenCapture::CaptureScreenshot(file));
        engine_->RunFrameWithDelta(0.0);  // the capture is taken from the frame it was asked in
        EXPECT_TRUE(fs::exists(file)) << file;
        return engine::ScreenCapture::ReadPixels();
    }
};

TEST_F(QualityPicturesTest, NormalShadowsAndSmoothsWhatLowDrawsPlain) {
    Load(Helpers::EASY_MODE);
    StartRun();
    engine_->RunFrames(RUN_FRAMES);
    // The outlines are judged against a plain sky: the theme's scenery and gradient sky, which
    // ThemeLookTest checks, are set aside (its sun stays).
    engine::Transform& backdrop = engine::GameObject::Find("Backdrop")->GetTransform();
    for (const char* part : {"Far", "Segments"}) backdrop.Find(part)->Owner().SetActive(false);
    engine::Camera::Main()->clearFlags = engine::CameraClearFlags::SolidColor;

    const std::shared_ptr<engine::Texture> normal = DrawnAt(QualitySettings::NORMAL, "render-normal.png");
    const std::shared_ptr<engine::Texture> low = DrawnAt(QualitySettings::LOW, "render-low.png");
    ASSERT_TRUE(normal != nullptr && low != nullptr);
    const Channels sky = Split(low->Pixels()[static_cast<std::size_t>(300) * WIDTH + 40]);
    const Channels sand = Split(low->Pixels()[static_cast<std::size_t>(440) * WIDTH + 400]);
    ASSERT_TRUE(sand.r > sand.g && sand.g > sand.b) << "the sand left of the rider";

    const int hardOutline = BlendedOutlineColumns(*low, sky);
    const int smoothOutline = BlendedOutlineColumns(*normal, sky);
    EXPECT_GT(smoothOutline, 100) << "of 320 columns, the course's top edge blends into the sky at Normal";
    EXPECT_LT(hardOutline, smoothOutline / 4) << "and meets it hard at Low";

    EXPECT_GT(ShadowedSand(*normal, sand), 300) << "the rider's and the barrel's shadow";
    EXPECT_EQ(ShadowedSand(*low, sand), 0);
}

}  // namespace
}  // namespace vexmoor
