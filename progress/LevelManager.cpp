#include "progress/LevelManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/scene/NullReferenceError.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

LevelItem* LevelManager::GetCurrentLevelItem() {
    const std::string path = std::string(THEMES_PATH) + ThemesManager::ChosenThemeOrThrow().ThemeName() + "/" +
                             std::to_string(LevelCurrentIndexed);
    levelItem = engine::Engine::Current().Assets().Load<LevelItem>(path);
    return levelItem;
}

const std::string& LevelManager::GetLevelName() {
    if (levelItem == nullptr) engine::ThrowNullReference("LevelManager.levelItem");
    return levelItem->LevelName();
}

void LevelManager::ResetForTests() {
    LevelCurrentIndexed = 1;
    levelItem = nullptr;
}

}  // namespace vexmoor
