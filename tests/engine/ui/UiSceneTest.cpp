// An interface authored in JSON (tests/data/assets/ui/scenes/Menu.json): a button, a slider and an
// e-mail field wired to a recorder, on a canvas at scale 1.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/debug/LogCapture.h"
#include "src/ui/UiDrawList.h"
#include "support/EngineUiTestSupport.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Events = std::vector<std::string>;

// Loads scene 0 through the engine before each test body, so the tests look up authored objects by
// path and drive them with the touch and key helpers of UiTest.
class UiSceneTest : public ui_test::UiTest {
protected:
    UiSceneTest() : UiTest({.headless = true, .assetsRoot = VEXMOOR_TEST_DATA_DIR "/assets/ui"}) {
        // The result is stored rather than asserted here, because gtest's fatal assertions cannot
        // be used in a constructor. SetUp has not yet pointed the transcript at log either, so
        // nothing recorded during the load or this first frame is logged.
        loaded = engine.Scenes().LoadSceneNow(0);
        engine.RunFrame();
    }

    // Throws when the object or component is missing: a function returning a reference cannot use
    // ASSERT macros, and gtest reports the exception as a failure of the running test.
    template <class T>
    T& Find(const char* path) {
        GameObject* object = GameObject::Find(path);
        if (object == nullptr) throw std::runtime_error(std::string("no object ") + path);
        T* component = object->GetComponent<T>();
        if (component == nullptr) throw std::runtime_error(std::string("no component on ") + path);
        return *component;
    }

    // Built after the base class has created the engine, but before the constructor body loads the
    // scene.
    engine::LogCapture capture;  // from before the load: any broken content shows
    bool loaded = false;
    // Centre of the Play button: 490 + 300 / 2 = 640 and 410 + 100 / 2 = 460.
    static constexpr Vector2 PLAY{640, 460};
};

TEST_F(UiSceneTest, TheSceneLoadsWithItsFieldsAndReferences) {
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(capture.Texts(engine::LogLevel::Error).empty());
    EXPECT_TRUE(capture.Texts(engine::LogLevel::Warning).empty());

    const auto& canvas = Find<engine::Canvas>("Canvas");
    EXPECT_EQ(canvas.sortingOrder, 2);
    EXPECT_EQ(ui.RootCanvases(), std::vector<engine::Canvas*>{&Find<engine::Canvas>("Canvas")});
    EXPECT_EQ(Find<engine::RectTransform>("Canvas/Play").GetScreenRect(), (engine::Rect{490, 410, 300, 100}));
    EXPECT_EQ(Find<engine::Text>("Canvas/Play/Label").alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_FALSE(Find<engine::Text>("Canvas/Play/Label").raycastTarget);
    EXPECT_FLOAT_EQ(Find<engine::Image>("Canvas/Stars").fillAmount, 0.66f);
    EXPECT_EQ(Find<engine::RectTransform>("Canvas/Stars").GetScreenRect(), (engine::Rect{20, 600, 300, 100}));
    const auto& field = Find<engine::InputField>("Canvas/Email");
    EXPECT_EQ(field.contentType, engine::InputContentType::Email);
    EXPECT_EQ(field.textComponent.Get(), &Find<engine::Text>("Canvas/Email/Text"));
    EXPECT_EQ(Find<engine::Slider>("Canvas/Volume").fillRect.Get(), &Find<engine::RectTransform>("Canvas/Volume/Fill"));

    // Drawn: the textured button first (the checker sprite), tinted green.
    const engine::UiDrawList& list = ui.BuildDrawList();
    ASSERT_FALSE(list.commands.empty());
    ASSERT_NE(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[0].texture->Width(), 4);
    EXPECT_EQ(list.vertices[0].color, (engine::Color32{26, 153, 51, 255}));
}

TEST_F(UiSceneTest, AuthoredHandlersAnswerTouches) {
    Tap(PLAY);
    EXPECT_EQ(Only("Log."), (Events{"Log.Clicked"}));

    TouchDown({540, 310});  // a quarter along the slider
    TouchMove({740, 310});
    TouchUp({740, 310});
    // Lifting the finger where it already was adds no third entry. The 200 pixels moved raise the
    // value by 0.5, so the slider's travel is 400 pixels, from x 440 to 840.
    EXPECT_EQ(Only("Log.Take"), (Events{"Log.TakeFloat=0.25", "Log.TakeFloat=0.75"}));
    EXPECT_FLOAT_EQ(Find<engine::RectTransform>("Canvas/Volume/Fill").anchorMax.x, 0.75f);

    // Drops the click and slider entries, which would also match the "Log." prefix below.
    log.clear();
    Tap({640, 210});
    // The space is deliberate: the e-mail field drops it. The frame that follows lets the field
    // take the text before Return submits it.
    ui.PushText("ada @example.com");
    engine.RunFrame();
    Key(engine::KeyCode::Return);
    EXPECT_EQ(Only("Log."), (Events{"Log.TakeText=ada@example.com"}));
    EXPECT_EQ(Find<engine::Text>("Canvas/Email/Text").text, "ada@example.com");
    EXPECT_FALSE(Find<engine::Text>("Canvas/Email/Placeholder").Enabled());
}

TEST_F(UiSceneTest, AnOverlayShownOnTopTakesTheTouches) {
    // Must be switched on before the tap, which would otherwise click Play as in the test above.
    GameObject::Find("Canvas")->GetTransform().Find("Blocker")->Owner().SetActive(true);
    Tap(PLAY);
    EXPECT_EQ(Count("Log.Clicked"), 0);
    EXPECT_TRUE(ui.IsPointerOverUi());  // the finger lifted in this frame is still read
    engine.RunFrame();
    EXPECT_FALSE(ui.IsPointerOverUi());
    // A corner well away from Play, showing that the overlay reaches beyond the button.
    TouchDown({5, 5});
    EXPECT_TRUE(ui.IsPointerOverUi());
}

}  // namespace
