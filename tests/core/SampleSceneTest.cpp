// The sample scene (test data, not part of the game) wires listeners of the shared start event to a
// log writer through authored response lists; loading it headless checks the whole authoring path,
// from JSON to answers.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/GameEvent.h"
#include "core/GameEventListener.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "src/debug/LogCapture.h"

namespace {

using engine::GameObject;
using vexmoor::GameEvent;

class SampleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSample();
        start = engine.Assets().Load<GameEvent>("Events/GameStart");
        ASSERT_NE(start, nullptr);
    }

    // Loads the sample scene in place of whatever the world holds, as a scene load would.
    void LoadSample() {
        for (GameObject* root : engine.GetWorld().Roots()) GameObject::Destroy(*root);
        engine.RunFrame();  // the destroyed objects go at the end of the frame
        ASSERT_FALSE(engine.Scenes().Instantiate(VEXMOOR_TEST_DATA_DIR "/scenes/Sample.json").empty());
    }
    // A root of the loaded scene by name, active or not.
    GameObject* Root(const std::string& name) {
        for (GameObject* root : engine.GetWorld().Roots())
            if (root->Name() == name) return root;
        return nullptr;
    }
    std::vector<std::string> Raise() {
        // The scene's "Recorder" logs the text of every response it gets, in order, as a line of
        // the debug module.
        log.Clear();
        start->Raise();
        constexpr std::string_view tag = "DEBUG: ";
        std::vector<std::string> notes;
        for (const engine::LogLine& line : log.Lines()) {
            EXPECT_TRUE(line.text.starts_with(tag)) << line.text;
            notes.push_back(line.text.starts_with(tag) ? line.text.substr(tag.size()) : line.text);
        }
        return notes;
    }

    engine::LogCapture log;
    engine::Engine engine{{.headless = true, .assetsRoot = VEXMOOR_ASSETS_DIR}};
    GameEvent* start = nullptr;
};

using Notes = std::vector<std::string>;

TEST_F(SampleSceneTest, ListenersAnswerLastActivatedFirstAndEachInListOrder) {
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
    engine.RunFrame();
    EXPECT_TRUE(log.Contains("DEBUG: Sample scene ready"));
    EXPECT_EQ(start->ListenerCount(), 4u);
    // Activation runs depth-first in file order: Camera, Hud, Hud/Timer, Manager.
    EXPECT_EQ(Raise(), (Notes{"manager", "timer reset", "timer shown", "hud", "camera"}));
}

TEST_F(SampleSceneTest, ActivityDecidesWhoHears) {
    GameObject* panel = Root("GameOverPanel");
    GameObject* hud = Root("Hud");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(panel->ActiveSelf());

    panel->SetActive(true);  // activated last, so it answers first
    EXPECT_EQ(Raise(), (Notes{"panel", "manager", "timer reset", "timer shown", "hud", "camera"}));
    panel->SetActive(false);
    hud->SetActive(false);  // takes its child Timer along
    EXPECT_EQ(Raise(), (Notes{"manager", "camera"}));
    hud->SetActive(true);
    EXPECT_EQ(Raise(), (Notes{"timer reset", "timer shown", "hud", "manager", "camera"}));
}

TEST_F(SampleSceneTest, ReloadingLeavesOnlyTheNewListeners) {
    LoadSample();  // the event asset outlives the scene; the old listeners must have left it

    EXPECT_EQ(start->ListenerCount(), 4u);
    EXPECT_EQ(Raise(), (Notes{"manager", "timer reset", "timer shown", "hud", "camera"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0u);
}

}  // namespace
