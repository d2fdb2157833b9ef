#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"

namespace vexmoor {

// The screen manager of the main menu scene: every menu is a screen object, shown by activating
// it and addressed by its number 0..12 (0 LaunchingScreen, then screen1..screen12). Screens 0, 1
// and 3 to 6 are full screens, closed by DisableAll when another full screen opens; 2 and 7 to 12
// are overlays, opened on top and closed by Back (DisableAll closes screen2 as well). Buttons call ShowScreen(n) and
// Back(); other components open screens through GetInstance().
//
// One per main menu scene. Leaving the scene leaves _Instance naming a destroyed object, which
// reads as none, so the next menu scene's manager takes its place.
class MenuManager : public engine::Component {
public:
    // Seconds of scaled time between Back() and the overlay it closes going away, so that the
    // button's click sound can play.
    static constexpr float BACK_DELAY = 0.15f;

    // On creation: records itself (or the first manager of the scene) when no live one is
    // recorded, runs screen2's creation and activation callbacks once by showing and hiding it,
    // then shows the loading screen.
    void Awake() override;
    // Every frame: the back key (Escape) going down opens screen9.
    void Update() override;

    // The live screen manager: _Instance, replaced by a scene search when empty or gone; nullptr
    // when the scene has none (or no engine runs).
    static MenuManager* GetInstance();

    // Opens screen `screenNo` by the menu's table; numbers outside 0..12 do nothing. Screen 1 also
    // has the player's MainPlayerSkin wear the saved skins again (the shop's previews undone).
    void ShowScreen(int screenNo);
    // The back button: closes the first open overlay of screen2, 7, 8, 9, 10, 11 (in that order)
    // BACK_DELAY seconds later; with none open, goes to the main menu (screen1) at once, without
    // re-showing the player or its camera.
    void Back();
    // Hides LaunchingScreen and screen1..screen6, and CharacterCamera when CharacterCameraToo.
    // Overlays and the menu player are left as they are.
    void DisableAll(bool CharacterCameraToo);
    // Activates Player and CharacterCamera when they are inactive.
    void ShowPlayer();
    // Waits BACK_DELAY seconds of scaled time, then hides `screen`. Several may run at once, each
    // closing its own screen.
    engine::Coroutine waitForSoundToPlay(engine::Ref<engine::GameObject> screen);
    // Asks the engine to quit at the end of the frame (the frame loop then shuts down in order).
    void ExitApplicationButton();

    // --- designer-set
    engine::Ref<engine::GameObject> LaunchingScreen;  // screen 0, the start-up loading screen
    engine::Ref<engine::GameObject> screen1;          // main menu, with the menu player
    engine::Ref<engine::GameObject> screen2;          // overlay, run once on creation
    engine::Ref<engine::GameObject> screen3;          // skin shop, with the menu player
    engine::Ref<engine::GameObject> screen4;
    engine::Ref<engine::GameObject> screen5;  // theme selection
    engine::Ref<engine::GameObject> screen6;  // level selection of the chosen theme
    engine::Ref<engine::GameObject> screen7;  // loading overlay while a level scene loads
    engine::Ref<engine::GameObject> screen8;
    engine::Ref<engine::GameObject> screen9;  // opened by the back key
    engine::Ref<engine::GameObject> screen10;
    engine::Ref<engine::GameObject> screen11;         // replaces screen10
    engine::Ref<engine::GameObject> screen12;         // the shop's too-few-coins notice
    engine::Ref<engine::GameObject> CharacterCamera;  // the camera that films the menu player
    engine::Ref<engine::GameObject> Player;           // the menu player (carries MainPlayerSkin)

    // The live screen manager; may name a destroyed one (reads as none): use GetInstance().
    static inline engine::Ref<MenuManager> _Instance;

    // Test hook: forgets the recorded manager (a new engine brings new scenes).
    static void ResetForTests() { _Instance = nullptr; }
};

}  // namespace vexmoor
