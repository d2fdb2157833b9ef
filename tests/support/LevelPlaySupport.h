// The real beach scene played through its HUD: taps at the buttons' places on the screen, and
// the player carried about the course in place of the riding. Shared by the play-through tests
// and the pictures of the HUD in a window.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progress/PrefSave.h"
#include "support/LevelTestSupport.h"
#include "ui/PanelEntrance.h"
#include "ui/UIManager.h"

namespace vexmoor::testsupport {

using engine::GameObject;
using engine::Vector3;

inline constexpr int BEACH_SCENE = 1;
inline constexpr float CHECKPOINT_X = 62.0f;  // of the first beach level
inline constexpr float PIT_X = 79.0f;         // middle of its pit, whose bottom lies 4 m down
inline constexpr float FINISH_X = 104.0f;

class LevelPlayTest : public testsupport::LevelTest {
protected:
    // The first beach level (the tutorial), with the difficulty chosen before and, unless asked
    // otherwise, the tutorial's first-visit guide seen.
    void Load(int difficulty, bool tutorialSeen = true) {
        PrefSave::SetInt(Helpers::GAME_DIFFICULTY_STRING, difficulty);
        if (tutorialSeen) PrefSave::SetInt(Helpers::FIRST_TIME_TUTORIAL, 1);
        ThemesManager::CHOOSEN_THEME = ThemesManager::GetAllThemes().at(0);
        LevelManager::SetLevelNumber(0);
        ASSERT_TRUE(engine_->Scenes().LoadSceneNow(BEACH_SCENE));
        ASSERT_NE(MyGameManager::GetInstance(), nullptr);
        engine_->RunFrames(2);
    }

    static MyGameManager& Manager() { return *MyGameManager::GetInstance(); }
    static GameStatus Status() { return Manager().getGameStatus(); }

    // An object below `root` by its path of child names, shown or not.
    static GameObject& Below(GameObject& root, const std::string& path) {
        engine::Transform* found = path.empty() ? &root.GetTransform() : root.GetTransform().Find(path);
        if (found == nullptr) throw std::runtime_error("no object " + path + " below " + root.Name());
        return found->Owner();
    }
    static GameObject& Hud(const std::string& path) {
        GameObject* hud = GameObject::Find("Level/HUD");
        if (hud == nullptr) throw std::runtime_error("no HUD");
        return Below(*hud, path);
    }
    static bool Shown(const std::string& path) { return Hud(path).ActiveInHierarchy(); }
    static std::string TextOf(GameObject& object) { return object.GetComponent<engine::Text>()->text; }

    // A tap at the middle of `button` as the screen shows it.
    void Tap(GameObject& button) {
        ASSERT_TRUE(button.ActiveInHierarchy()) << button.Name() << " is not on screen";
        const engine::Rect rect = button.GetComponent<engine::RectTransform>()->GetScreenRect();
        const engine::Vector2 at{rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f};
        engine::InputSystem& input = *engine::InputSystem::Current();
        input.PushTouch(0, at, engine::TouchPhase::Began);
        engine_->RunFrame();
        input.PushTouch(0, at, engine::TouchPhase::Ended);
        engine_->RunFrame();
    }

    // Runs frames until `done` holds; false after `maxFrames` without.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->RunFrame();
        }
        return done();
    }

    // The level-complete panel, once it has come in (it waits a moment on the finish first).
    engine::GameObject& EnteredPanel() {
        engine::GameObject* panel = Hud("").GetComponent<UIManager>()->NextLevelUIClone.Get();
        if (panel == nullptr) throw std::runtime_error("no level-complete panel");
        PanelEntrance* entrance = panel->GetComponent<PanelEntrance>();
        if (entrance == nullptr || !RunUntil([&] { return entrance->HasEntered(); }, 120))
            throw std::runtime_error("the level-complete panel never came in");
        return *panel;
    }

    // Start pressed during the camera's fly-by: the run begins once the camera has arrived.
    void StartRun() {
        Tap(Hud("LevelStarting/StartButton"));
        EXPECT_NE(Status(), GameStatus::GameRunning) << "not before the camera has arrived";
        ASSERT_TRUE(RunUntil([] { return Status() == GameStatus::GameRunning; }, 60 * 30));
        EXPECT_FALSE(Shown("LevelStarting"));
    }

    // Carries the whole player (barrel and rider) to `position` and lets physics see it there.
    void Carry(Vector3 position) {
        Manager().currentPlayer->GetTransform().SetPosition(position);
        engine_->RunFrames(3);
    }

    // Drops the player into the pit head first: the rider lands on the rocks below.
    void ThrowIntoThePit() {
        engine::Transform& player = Manager().currentPlayer->GetTransform();
        player.SetPosition({PIT_X, -1.0f, 0.0f});
        player.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 180.0f));
    }
};

}  // namespace vexmoor::testsupport
