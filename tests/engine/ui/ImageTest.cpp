#include "engine/ui/Image.h"
#include "src/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "src/debug/LogCapture.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::FillMethod;
using engine::Rect;
using engine::UiVertex;
using engine::Vector2;

// The one quad of a draw list: its corners' positions and texture coordinates (bottom-left,
// top-left, top-right, bottom-right).
struct Quad {
    std::vector<Vector2> positions;
    std::vector<Vector2> uvs;
};

// Checks that the list holds exactly one quad, made of two triangles that share the diagonal from
// corner 0 to corner 2, and splits its vertices into positions and texture coordinates for
// comparison.
Quad OnlyQuad(const engine::UiDrawList& list) {
    Quad quad;
    // The fatal ASSERT macros need a function that returns void, so a mismatch here is recorded
    // and the copy still runs.
    EXPECT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    for (const UiVertex& vertex : list.vertices) {
        quad.positions.push_back(vertex.position);
        quad.uvs.push_back(vertex.uv);
    }
    return quad;
}

// A 200 x 100 image at (100, 100) on a canvas at scale 1.
class ImageTest : public ui_test::UiTest {
protected:
    // The asset root is set so that sprite paths such as "sprites/Checker.png" resolve inside the
    // test data.
    ImageTest() : UiTest({.headless = true, .assetsRoot = VEXMOOR_TEST_DATA_DIR "/assets/ui"}) {}

    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Bar", canvas.Owner(), {100, 100, 200, 100});
    engine::Image& image = *object.GetComponent<engine::Image>();
};

TEST_F(ImageTest, APlainImageIsOneQuadInItsColour) {
    image.color = {0.0f, 1.0f, 0.0f, 0.5f};
    const engine::UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    // Without a sprite the command carries no texture, and the quad is filled with the image's
    // colour alone.
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_FALSE(list.commands[0].clip);
    const Quad quad = OnlyQuad(list);
    EXPECT_EQ(quad.positions, (std::vector<Vector2>{{100, 100}, {100, 200}, {300, 200}, {300, 100}}));
    EXPECT_EQ(quad.uvs, (std::vector<Vector2>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    // Channels become bytes by rounding: alpha 0.5 * 255 = 127.5 gives 128.
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{0, 255, 0, 128}));
}

// A partial fill cuts the rectangle and the texture coordinates by the same share, so the picture
// is cropped and not squeezed. Origin 0 keeps the left or bottom part, origin 1 the right or top.
// A quarter from the right keeps 0.25 * 200 = 50 pixels, x 250..300, with u 0.75..1. Amounts above
// 1 count as full.
TEST_F(ImageTest, FillShowsPartOfTheRectangleAndOfThePicture) {
    struct Case {
        const char* name;
        float amount;
        FillMethod method;
        int origin;
        std::vector<Vector2> positions;
        std::vector<Vector2> uvs;
    };
    const std::vector<Case> cases = {
        {"half from the left",
         0.5f,
         FillMethod::Horizontal,
         0,
         {{100, 100}, {100, 200}, {200, 200}, {200, 100}},
         {{0, 1}, {0, 0}, {0.5f, 0}, {0.5f, 1}}},
        {"quarter from the right",
         0.25f,
         FillMethod::Horizontal,
         1,
         {{250, 100}, {250, 200}, {300, 200}, {300, 100}},
         {{0.75f, 1}, {0.75f, 0}, {1, 0}, {1, 1}}},
        {"half from the bottom",
         0.5f,
         FillMethod::Vertical,
         0,
         {{100, 100}, {100, 150}, {300, 150}, {300, 100}},
         {{0, 1}, {0, 0.5f}, {1, 0.5f}, {1, 1}}},
        {"half from the top",
         0.5f,
         FillMethod::Vertical,
         1,
         {{100, 150}, {100, 200}, {300, 200}, {300, 150}},
         {{0, 0.5f}, {0, 0}, {1, 0}, {1, 0.5f}}},
        {"more than full",
         1.5f,
         FillMethod::Horizontal,
         0,
         {{100, 100}, {100, 200}, {300, 200}, {300, 100}},
         {{0, 1}, {0, 0}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image.fillAmount = c.amount;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        const Quad quad = OnlyQuad(ui.BuildDrawList());
        EXPECT_EQ(quad.positions, c.positions);
        EXPECT_EQ(quad.uvs, c.uvs);
    }
    image.fillAmount = 0.0f;
    // An empty fill adds no vertices at all, not a quad of zero width.
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());
    // The fill can also be set by method name with a float argument; the call returns true when
    // the method was found.
    EXPECT_TRUE(image.CallMethod("SetFillAmount", 0.68f));
    EXPECT_FLOAT_EQ(image.fillAmount, 0.68f);
}

TEST_F(ImageTest, ASpriteIsLoadedOnceAndDrawnTextured) {
    image.sprite = "sprites/Checker.png";  // 4 x 2 texels
    const engine::UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    const std::shared_ptr<const engine::Texture> texture = list.commands[0].texture;
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels()[0], 0xFFFFFFFFu);
    // The draw command, the component and a lookup by path must all give the same texture object,
    // which shows that the file isn't loaded again for each of them.
    EXPECT_EQ(image.SpriteTexture(), texture);
    EXPECT_EQ(ui.Sprite("sprites/Checker.png"), texture);

    // Keeping the picture's 2:1 shape in a 200 x 200 rectangle: 200 x 100, centred.
    object.GetComponent<engine::RectTransform>()->sizeDelta = {200.0f, 200.0f};
    image.preserveAspect = true;
    const Quad quad = OnlyQuad(ui.BuildDrawList());
    // The element grows up and right from its bottom-left pivot to y 100..300. The picture needs
    // 100 of the 200 pixels in height, so 50 stay free below and above: y 150..250.
    EXPECT_EQ(quad.positions, (std::vector<Vector2>{{100, 150}, {100, 250}, {300, 250}, {300, 150}}));
}

TEST_F(ImageTest, AMissingSpriteIsReportedOnceAndDrawsAsPlainColour) {
    engine::LogCapture capture;
    image.sprite = "sprites/Nope.png";
    // A second image with the same missing path, so that a warning per image would show up in the
    // count.
    MakeElement("Other", canvas.Owner(), {0, 0, 10, 10}).GetComponent<engine::Image>()->sprite = "sprites/Nope.png";
    ui.BuildDrawList();
    // The second build would repeat the warning if the failed load weren't remembered.
    const engine::UiDrawList& list = ui.BuildDrawList();
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "UI: sprite \"sprites/Nope.png\""), 1u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, nullptr);
    // Both images have no texture and share one command: 2 quads * 6 indices = 12.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
}

TEST_F(ImageTest, TurnedAndScaledElementsDrawTurnedAndScaled) {
    object.GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});  // about the pivot, its bottom-left corner
    Quad quad = OnlyQuad(ui.BuildDrawList());
    // About (100, 100), the width becomes 200 * 0.5 = 100 and the height 100 * 2 = 200, so the
    // top-right corner lands at (200, 300).
    EXPECT_EQ(quad.positions, (std::vector<Vector2>{{100, 100}, {100, 300}, {200, 300}, {200, 100}}));
    // The scale goes back to one first, since it would otherwise combine with the rotation.
    object.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    quad = OnlyQuad(ui.BuildDrawList());
    // Corner 2 is the top-right one, 200 right of and 100 above the pivot. Half a turn mirrors it
    // to (100 - 200, 100 - 100) = (-100, 0), with a small tolerance for the rotation's rounding.
    EXPECT_NEAR(quad.positions[2].x, -100.0f, 1e-3f);
    EXPECT_NEAR(quad.positions[2].y, 0.0f, 1e-3f);
}

}  // namespace
