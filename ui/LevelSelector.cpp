#include "ui/LevelSelector.h"

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/scene/NullReferenceError.h"
#include "engine/ui/RectTransform.h"
#include "progress/ThemeItem.h"
#include "progress/ThemeProgessData.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

VEX_REGISTER(LevelSelector) {
    type.Field("LevelIcon", &LevelSelector::LevelIcon).Field("_ContentList", &LevelSelector::_ContentList);
}

void LevelSelector::OnEnable() {
    ThemeItem& theme = ThemesManager::ChosenThemeOrThrow();
    ThemeProgessData& progress = ThemesManager::GetThemProgressByItem(theme);
    const int levels = ThemesManager::GetThemeLevelsNumber(theme);
    for (int i = 0; i < levels; ++i) {
        if (static_cast<int>(LevelUIList.size()) < levels) {
            engine::GameObject& icon =
                engine::GameObject::Instantiate(LevelIcon.Checked(), &_ContentList->GetTransform());
            LevelUIObjects* button = icon.GetComponent<LevelUIObjects>();
            if (button == nullptr) engine::ThrowNullReference("LevelSelector.LevelIcon's LevelUIObjects");
            LevelUIList.emplace_back(button);
        }
        LevelUIList[static_cast<std::size_t>(i)]->SetObject(i, progress);
    }
}

void LevelSelector::OnDisable() {
    LevelUIList.clear();
    // The scene being torn down takes the grid with it.
    engine::GameObject* content = _ContentList.Get();
    if (content == nullptr) return;
    const std::vector<engine::Transform*> children = content->GetTransform().Children();
    for (engine::Transform* child : children) engine::GameObject::Destroy(child->Owner());
    if (auto* rect = content->GetComponent<engine::RectTransform>())
        rect->anchoredPosition = engine::Vector2{0.0f, 0.0f};
}

void LevelSelector::RefreshLevelIcon(int level, ThemeProgessData& TPD) {
    if (level < 0 || level >= static_cast<int>(LevelUIList.size())) return;
    LevelUIList[static_cast<std::size_t>(level)]->SetObject(level, TPD);
}

}  // namespace vexmoor
