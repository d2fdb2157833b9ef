#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "ui/LevelUIObjects.h"

namespace vexmoor {

class ThemeProgessData;

// The level selection screen: a grid with one LevelUIObjects button per level of the chosen
// theme, in level order. The grid is built on every visit and torn down when the screen closes,
// so it always shows the current results and opens scrolled to its start.
class LevelSelector : public engine::Component {
public:
    // On activation: builds (or refills) one button per level of ThemesManager::CHOOSEN_THEME.
    void OnEnable() override;
    // On deactivation: forgets and destroys the buttons and scrolls the content back to (0, 0).
    void OnDisable() override;

    // Refills button `level` from `TPD`, when that button exists.
    void RefreshLevelIcon(int level, ThemeProgessData& TPD);

    // --- designer-set
    engine::Ref<engine::GameObject> LevelIcon;     // template of a button; its root carries LevelUIObjects
    engine::Ref<engine::GameObject> _ContentList;  // parent of the grid, the content of a scroll view

    // --- set by code: the buttons built, in level order; empty while the screen is closed
    std::vector<engine::Ref<LevelUIObjects>> LevelUIList;
};

}  // namespace vexmoor
