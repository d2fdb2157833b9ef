#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/SkinItem.h"

namespace vexmoor {

class SkinPanel;

// One item of a skin panel's grid (Templates/MenuSkinItem): the skin's picture (or its name when
// it has none), its price on a lock overlay while it is not owned, and a highlight while it is
// the selected skin. Pressing it selects its skin on the active skin panel.
class SkinPanelItem : public engine::Component {
public:
    engine::Ref<engine::Image> SkinImage;           // designer-set: shows the skin's sprite
    engine::Ref<engine::Text> SkinPrice;            // designer-set: price, on the lock overlay
    engine::Ref<engine::GameObject> Locked;         // designer-set: lock overlay
    engine::Ref<engine::GameObject> SelectedImage;  // designer-set: highlight of the selected item
    engine::Ref<engine::Text> SkinNoImageText;      // designer-set: the skin's name when it has no sprite

    engine::Ref<SkinItem> _item;   // the skin shown
    engine::Ref<SkinPanel> panel;  // the panel found when the item was last pressed

    // Fills the item with `item` (called by the start-up loader for each skin of a panel's kind).
    void SetSkinPrefabObject(SkinItem* item);
    // Click handler: selects this item's skin on the active skin panel and highlights the item.
    void ButtonClicked();
};

}  // namespace vexmoor
