#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progress/ThemeItem.h"

namespace vexmoor {

// One card of the theme selection screen (Templates/MenuThemeCard, whose root also carries the
// card's Button): the theme's name and picture, and either the stars collected in it out of the
// stars it offers, or, while it is locked, what unlocks it. Only an unlocked card answers a press.
class ThemeUI : public engine::Component {
public:
    // Fills the card with `item`; an unlocked theme's card gets SelectLevelInTheme as a click
    // listener of the Button on this object.
    void SetObject(ThemeItem& item);
    // Click handler: chooses the card's theme and, when it is unlocked and has levels, opens the
    // level selection (screen 6).
    void SelectLevelInTheme();

    // --- designer-set
    engine::Ref<engine::GameObject> Locked;          // lock overlay; hidden for unlocked themes
    engine::Ref<engine::Text> ThemeNameText;         // the theme's name
    engine::Ref<engine::Image> ImageBackground;      // shows the theme's sprite
    engine::Ref<engine::GameObject> StarsCollected;  // carries (or holds) the star count text
    engine::Ref<engine::Text> LockText;              // the unlock condition, on the lock overlay

    // --- set by SetObject
    engine::Ref<ThemeItem> _ThemeItem;  // the theme shown; none until filled
};

}  // namespace vexmoor
