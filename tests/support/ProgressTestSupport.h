// Shared set-up of the progress and catalogue tests: a headless engine, a data folder of the
// test's own, and the process-wide progress state reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Helpers.h"
#include "engine/core/Engine.h"
#include "engine/platform/DataFolders.h"
#include "progress/GameData.h"
#include "progress/LevelManager.h"
#include "progress/SaveCodec.h"
#include "progress/SaveSystem.h"
#include "progress/SkinItem.h"
#include "progress/ThemeItem.h"
#include "progress/ThemesManager.h"

namespace vexmoor::testsupport {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every process-wide piece of progress state back to that of a new process.
inline void ResetProgressState() {
    GameData::ResetForTests();
    Helpers::ResetSkinCatalogueForTests();
    ThemesManager::ResetForTests();
    LevelManager::ResetForTests();
}

// A theme or skin made in code, with its asset identity, for tests that need no files.
inline std::unique_ptr<ThemeItem> MakeTheme(const std::string& name, int index, int levels, int starsNeeded) {
    auto theme = std::make_unique<ThemeItem>();
    theme->SetIdentity("Themes/" + name, name);
    theme->index = index;
    theme->NumberOfLevels = levels;
    theme->StarsNeededToUnlock = starsNeeded;
    return theme;
}

inline std::unique_ptr<SkinItem> MakeSkin(const std::string& name, SkinType type, int price) {
    auto skin = std::make_unique<SkinItem>();
    skin->SetIdentity("Skins/" + name, name);
    skin->skinType = type;
    skin->price = price;
    return skin;
}

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised names
        root_ = fs::temp_directory_path() / ("vexmoor-progress-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        engine::DataFolders::SetRoot(root_);
        ResetProgressState();
        StartEngine(VEXMOOR_ASSETS_DIR);
    }

    void TearDown() override {
        ResetProgressState();
        engine_.reset();
        engine::DataFolders::ResetRoot();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    // (Re)starts the engine on another assets root; the catalogues are forgotten with the old one.
    void StartEngine(const fs::path& assetsRoot) {
        Helpers::ResetSkinCatalogueForTests();
        ThemesManager::ResetForTests();
        LevelManager::ResetForTests();
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineSettings{.headless = true, .assetsRoot = assetsRoot});
    }

    // An assets root of the test's own, for catalogues whose files the test writes.
    [[nodiscard]] fs::path OwnAssets() const { return root_ / "assets"; }
    void WriteAsset(const std::string& resourcePath, std::string_view json) const {
        WriteBytes(OwnAssets() / "resources" / (resourcePath + ".json"), json);
    }

    [[nodiscard]] fs::path DataFolder() const { return root_ / "data"; }
    [[nodiscard]] fs::path SaveFile() const { return DataFolder() / "1223.dat"; }
    [[nodiscard]] fs::path BackupFile() const { return DataFolder() / "1223.dat.bak"; }

    // The record on disk now (decoded straight from the save file, no recovery).
    [[nodiscard]] std::unique_ptr<GameData> Stored() const {
        SaveCodec::Reading reading = SaveCodec::Decode(ReadBytes(SaveFile()));
        EXPECT_EQ(reading.verdict, SaveCodec::Verdict::Good) << reading.fault;
        // A default record after the failure above, so that the test goes on to report the rest.
        return reading.record ? std::move(reading.record) : std::make_unique<GameData>();
    }

    // Files in the data folder whose name starts with `prefix`.
    [[nodiscard]] std::vector<fs::path> FilesStartingWith(std::string_view prefix) const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(DataFolder(), error))
            if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
        return found;
    }

    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace vexmoor::testsupport
