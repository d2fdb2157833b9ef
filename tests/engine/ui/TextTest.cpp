#include "engine/ui/Text.h"
#include "src/ui/UiDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::Font;
using engine::Rect;
using engine::TextAnchor;
using engine::TextLayout;
using engine::TextSettings;

// The component: laid out in its element's rectangle at the canvas's scale.
class TextComponentTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        // One test shrinks the screen, whose size is static, so it must be restored before the
        // next fixture builds its canvas.
        engine::Screen::ResetToDefault();
        UiTest::TearDown();
    }
    engine::Canvas& canvas = MakeCanvas();
    engine::GameObject& object = MakeElement("Label", canvas.Owner(), {100, 100, 600, 200}, false);
    engine::Text& text = object.AddComponent<engine::Text>();
};

TEST_F(TextComponentTest, IsDrawnFromTheAtlasInItsColourAtTheCanvasScale) {
    text.text = "Not Enough Coins!";
    text.fontSize = 40.0f;
    text.color = {1.0f, 0.5f, 0.0f, 1.0f};
    text.alignment = TextAnchor::MiddleCenter;
    const engine::UiDrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, Font::Default().Atlas());
    // A glyph with ink takes one quad of 6 indices, and all 15 share a command because they use
    // the same atlas.
    EXPECT_EQ(list.commands[0].indexCount, 6u * 15u);  // 17 characters, 2 spaces
    for (const engine::UiVertex& vertex : list.vertices) {
        EXPECT_EQ(vertex.color, (engine::Color32{255, 128, 0, 255}));
        EXPECT_GE(vertex.position.x, 100.0f);
        EXPECT_LE(vertex.position.x, 700.0f);
    }
    EXPECT_EQ(text.Layout().pixelSize, 40);

    engine::Screen::SetSize(640, 360);  // the canvas now scales by one half
    const TextLayout half = text.Layout();
    // Glyphs are rasterised at the size they have on screen, 40 * 0.5 = 20 pixels, while fontSize
    // stays in canvas units.
    EXPECT_EQ(half.pixelSize, 20);
    EXPECT_FLOAT_EQ(half.fontSize, 40.0f);
    const engine::UiDrawList& scaled = ui.BuildDrawList();
    for (const engine::UiVertex& vertex : scaled.vertices) {
        // The element's x range of 100..700 units becomes 50..350 pixels at half scale.
        EXPECT_GE(vertex.position.x, 50.0f);
        EXPECT_LE(vertex.position.x, 350.0f);
    }

    text.color.a = 0.0f;  // invisible: nothing to draw
    // Fully transparent text leaves no command at all, not just transparent quads.
    EXPECT_TRUE(ui.BuildDrawList().commands.empty());
}

TEST_F(TextComponentTest, RegisteredFieldsAndSetTextAreReachableByName) {
    EXPECT_TRUE(text.CallMethod("SetText", std::string("+50")));
    EXPECT_EQ(text.text, "+50");
    EXPECT_TRUE(text.raycastTarget);
}

}  // namespace
