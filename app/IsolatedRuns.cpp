#include "app/IsolatedRuns.h"

#include <charconv>
#include <cstdlib>  // mkdtemp
#include <memory>
#include <system_error>

#include "core/Helpers.h"
#include "core/MyGameManager.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/math/Random.h"
#include "engine/platform/DataFolders.h"
#include "levelobjects/ChallengeDownGroundScript.h"
#include "multiplayer/RoomService.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

namespace {

// The process-wide random numbers as the process starts, before anything draws from them. Every
// run starts them from here (a launcher's stones and the descending challenge's pieces are drawn
// from them), so that a recording replays as it was ridden, as in a fresh process, whatever ran
// before it.
const engine::Random FRESH_SHARED_RANDOM = engine::Random::Shared();

}  // namespace

IsolatedRuns::IsolatedRuns(std::filesystem::path assets)
    : assets_(std::move(assets)), previousRoot_(engine::DataFolders::Root()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexmoor-runs-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        engine::Log::Error("APP", "cannot make a scratch data folder in " + pattern);
        return;
    }
    root_ = pattern;
}

IsolatedRuns::~IsolatedRuns() {
    if (previousRoot_) {
        engine::DataFolders::SetRoot(*previousRoot_);
    } else {
        engine::DataFolders::ResetRoot();
    }
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void IsolatedRuns::ResetProcessState() {
    GameData::ResetForTests();
    Helpers::ResetSkinCatalogueForTests();
    ThemesManager::ResetForTests();
    LevelManager::ResetForTests();
    MyGameManager::ResetForTests();
    RoomService::Install(nullptr);
    engine::Random::Shared() = FRESH_SHARED_RANDOM;
    ChallengeDownGroundScript::ResetForTests();
}

void IsolatedRuns::BeginRun() {
    // The save and the preferences a run leaves would change the next one (an unlocked level, the
    // measured quality): every run starts without them.
    std::error_code ignored;
    std::filesystem::remove_all(root_ / "data", ignored);
    std::filesystem::remove_all(root_ / "config", ignored);
    if (!root_.empty()) engine::DataFolders::SetRoot(root_);
    ResetProcessState();
}

void IsolatedRuns::EndRun() {
    ResetProcessState();
}

LevelRunResult IsolatedRuns::Play(const LevelRunOptions& options) {
    BeginRun();
    LevelRunResult result;
    {
        engine::Engine engine(engine::EngineSettings{.headless = true, .assetsRoot = assets_});
        LevelRun run(engine, options);
        result = run.Run();
    }
    EndRun();
    ++runs_;
    return result;
}

std::vector<IsolatedRuns::Theme> IsolatedRuns::Themes() {
    BeginRun();
    std::vector<Theme> themes;
    {
        engine::Engine engine(engine::EngineSettings{.headless = true, .assetsRoot = assets_});
        for (const ThemeItem* item : ThemesManager::GetAllThemes()) {
            const int index = engine.Scenes().BuildIndexOf(item->Name());
            if (index < 0) continue;
            themes.push_back({item->Name(), index, ThemesManager::GetThemeLevelsNumber(*item)});
        }
    }
    EndRun();
    return themes;
}

std::optional<IsolatedRuns::Theme> IsolatedRuns::FindTheme(const std::string& scene) {
    int index = -1;
    const auto [end, error] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
    const bool byIndex = error == std::errc{} && end == scene.data() + scene.size();
    for (const Theme& theme : Themes())
        if (byIndex ? theme.buildIndex == index : theme.name == scene) return theme;
    return std::nullopt;
}

}  // namespace vexmoor
