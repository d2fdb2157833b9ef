#pragma once

#include <vector>

#include "core/BoolReference.h"
#include "core/FloatVariable.h"
#include "core/GameLoading.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Image.h"
#include "ui/MenuManager.h"
#include "ui/SkinPanel.h"

namespace vexmoor {

// The main menu's start-up loader, on the loading screen: it fills the bar by 0.01 a frame and,
// as the fill first passes 0.3, 0.6 and 0.8, loads the theme catalogue, the four skin catalogues
// and the skin shop's grids. Once the bar is full it repairs a record without statistics, counts
// the skins the player can afford, opens the main menu (or the shop, when a level's Skins button
// sent the player back to customise the character), switches the review prompt on and switches
// itself off. It runs on every load of the menu scene.
//
// With the phase First that a new loader starts in, the themes load on the first filling frame;
// in 32-bit floats the fill passes 0.6 on the 61st step, 0.8 on the 81st and reaches 1 on the
// 101st, and the loader finishes on the frame after.
class Launching : public engine::Component {
public:
    static constexpr float FILL_STEP = 0.01f;
    static constexpr int TARGET_FRAME_RATE = 60;

    // On creation: becomes the scene's loader for GetInstance (its object is inactive once loading
    // is over, out of reach of scene searches).
    void Awake() override;
    // On first frame: resets the affordable-skins count to 0 and starts `loading`.
    void Start() override;

    // The menu scene's loader (active or finished); nullptr when the scene has none.
    static Launching* GetInstance();

    // The timed sequence: 0.1 s, the bar emptied and the frame rate and quality set, 0.2 s, then
    // one fill step per frame with the phase rules, then the finish.
    engine::Coroutine loading();
    // One frame's fill step and phase rule (the body of `loading`'s loop).
    void FillStep();
    // Opens the shop (screen 3, clearing the customise flag) or the main menu (screen 1),
    // activates ReviewManager and deactivates the loader's object.
    void StartGame();
    // Spawns one _SkinPanelItem per skin of each panel's kind (cheapest first) under the panel's
    // ListLocation, in panel order.
    void CreatePoolForSkinItems();
    // Adds 1 to _NumberOfOpenSkins for every skin of the panels' kinds that costs something,
    // strictly less than the coin balance, and is not bought.
    void CheckIfSkinCanBePurchased();
    // The count from scratch: _NumberOfOpenSkins to 0, then CheckIfSkinCanBePurchased. The loader
    // runs it before opening the menu; the shop runs it after a purchase (through GetInstance),
    // so that the main menu's badge shows the count of the balance left.
    void RecountOpenSkins();

    // --- designer-set
    engine::Ref<engine::Image> loadingFill;          // the bar, by its fill amount 0..1
    engine::Ref<MenuManager> _menuManager;           // the menu's screen manager
    engine::Ref<engine::GameObject> _SkinPanelItem;  // template of one grid item (SkinPanelItem at its root)
    std::vector<engine::Ref<SkinPanel>> _Panels;     // the shop's panels, one per skin kind
    GameLoading _Gameloading = GameLoading::First;   // the loading phase
    BoolReference CustomizeCharacterBtn;             // set by a level's Skins button before it returns here
    engine::Ref<FloatVariable> _NumberOfOpenSkins;   // skins the player could buy now (the menu's badge)
    engine::Ref<engine::GameObject> ReviewManager;   // the review prompt; inactive until loading ends

    // Test hook: forgets the recorded loader (a new engine brings new scenes).
    static void ResetForTests() { _Instance = nullptr; }

private:
    static inline engine::Ref<Launching> _Instance;

    void LoadThemes();
    void LoadSkins();
};

}  // namespace vexmoor
