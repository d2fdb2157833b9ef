#pragma once

#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "progress/SkinItem.h"
#include "progress/SkinType.h"

namespace vexmoor {

class MainPlayerSkin;

// One page of the skin shop: every skin of one kind as a grid of SkinPanelItems under
// ListLocation (spawned by the start-up loader), the selected skin previewed on the menu player,
// and one action button that buys, selects or shows the worn skin. Only one panel is active at
// a time; the grid items and the action button find "the" panel as the first active one.
class SkinPanel : public engine::Component {
public:
    // State of SelectedItem, which decides what the action button shows and does.
    enum class SkinStatus {
        Locked = 0,    // not owned and not free
        Unlocked = 1,  // owned or free, but not worn
        Choosen = 2,   // worn
    };

    static constexpr std::string_view EQUIPPED_STRING = "EQUIPPED";
    static constexpr std::string_view USE_STRING = "SELECT";
    static constexpr float SELECTION_COLORS_DELAY = 0.1f;  // seconds of game time after a status change

    engine::Ref<engine::GameObject> ListLocation;  // designer-set: the object whose children are the grid items
    SkinType panelSkinType = SkinType::Barrel;     // designer-set: the kind this panel sells
    engine::Ref<MainPlayerSkin> _SkinManager;      // designer-set: the menu player's skin applier
    engine::Ref<engine::Text> SkinNameText;        // designer-set: name of the selected skin
    engine::Ref<engine::Text> PriceText;           // designer-set: price, shown while locked
    engine::Ref<engine::Text> ActionButtonText;    // designer-set: "SELECT" or "EQUIPPED"
    engine::Ref<engine::Button> ActionButton;      // designer-set: its Image is recoloured by status

    engine::Ref<SkinItem> SelectedItem;  // the skin last pressed (previewed); none at start
    engine::Ref<SkinItem> ChoosenItem;   // the worn skin of this kind
    SkinStatus _SkinStatus = SkinStatus::Locked;
    std::vector<engine::Ref<SkinItem>> skinItemList;  // every skin of panelSkinType, by price

    // The first active skin panel of the scene, or none.
    [[nodiscard]] static SkinPanel* FindActive();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Marks `item` worn and selected when it is the save record's worn skin of this kind.
    void SetSkin(SkinItem* item);
    // Selects and previews `item`, working out its status.
    void SetSelectedItem(SkinItem* item);
    // Shows the selected skin's status; with true, carries out the action button first.
    void SetSkinStatus(bool ActionButtonPressed);
    // Buys the selected skin, restarts the owned counter, has the menu's loader recount the skins
    // the balance affords, and removes the skin's lock overlays.
    void UnlockSkin();
    // Hides the lock overlay of every grid item showing the selected skin.
    void RemoveLock();
    // Highlights the grid items showing the selected skin, and only those.
    void SetSelectionColors();
    // Finds the worn skin among skinItemList, one skin per frame.
    engine::Coroutine AwakeInCourotine();
};

}  // namespace vexmoor
