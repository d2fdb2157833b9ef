// Every committed level proof, replayed headless at its level and difficulty, still finishes the
// level: a change to the game that makes a level unfinishable (by that input) fails here, naming
// the level. One test per proof file, each run in an engine of its own as a new process would.
// Every level of every theme has its three proofs, so a new level without them fails too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/IsolatedRuns.h"
#include "app/LevelProof.h"
#include "app/LevelRun.h"

namespace vexmoor {
namespace {

const std::filesystem::path PROOFS = std::filesystem::path(VEXMOOR_TEST_DATA_DIR) / "proofs";

// The proof files: "<Theme>/<file>.json" under the proofs folder (its fixtures folder holds test
// courses, not proofs).
std::vector<std::string> ProofFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& theme : std::filesystem::directory_iterator(PROOFS, error)) {
        if (!theme.is_directory() || theme.path().filename() == "fixtures") continue;
        for (const auto& file : std::filesystem::directory_iterator(theme.path()))
            if (file.path().extension() == ".json")
                files.push_back((theme.path().filename() / file.path().filename()).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The themes of the catalogue, read once: every replay needs its theme's scene.
const std::vector<IsolatedRuns::Theme>& Themes() {
    static const std::vector<IsolatedRuns::Theme> themes = IsolatedRuns(VEXMOOR_ASSETS_DIR).Themes();
    return themes;
}

class ProofReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ProofReplayTest, StillFinishesTheLevel) {
    const std::filesystem::path file = PROOFS / GetParam();
    const LevelProofLoad loaded = LevelProof::Load(file);
    ASSERT_TRUE(loaded) << loaded.error;
    const LevelProof& proof = *loaded.proof;
    ASSERT_EQ(LevelProof::RelativePath(proof.theme, proof.level, proof.difficulty), std::filesystem::path(GetParam()))
        << "the file's place does not match what it proves: " << proof.Describe();

    const auto theme = std::find_if(Themes().begin(), Themes().end(),
                                    [&](const IsolatedRuns::Theme& t) { return t.name == proof.theme; });
    ASSERT_NE(theme, Themes().end()) << GetParam() << ": the game has no theme '" << proof.theme << "'";
    IsolatedRuns runs(VEXMOOR_ASSETS_DIR);
    LevelRunOptions options;
    options.buildIndex = theme->buildIndex;
    options.level = proof.level;
    options.difficulty = proof.difficulty;
    options.script = proof.input;
    const LevelRunResult result = runs.Play(options);
    ASSERT_TRUE(result.started) << proof.Describe() << ": " << result.error;
    RecordProperty("level_time", std::to_string(result.levelTime));
    RecordProperty("same_run", result.stateHash == proof.stateHash ? "yes" : "no");
    EXPECT_TRUE(result.Finished()) << proof.Describe() << " no longer finishes by its proof " << GetParam() << ": "
                                   << (result.Lost() ? "lost" : "not over") << " after " << result.frames
                                   << " frames, level time " << result.levelTime << " s (the proof finished at "
                                   << proof.levelTime << " s); if the change was meant, make the proof again "
                                   << "(tools/proofs/regenerate, docs/proofs.md)";
}

INSTANTIATE_TEST_SUITE_P(Proofs, ProofReplayTest, ::testing::ValuesIn(ProofFiles()), [](const auto& info) {
    std::string name = info.param.substr(0, info.param.size() - std::string(".json").size());
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
});

TEST(ProofCoverageTest, EveryLevelHasAProofAtEachDifficulty) {
    const std::vector<IsolatedRuns::Theme>& themes = Themes();
    ASSERT_FALSE(themes.empty());
    for (const IsolatedRuns::Theme& theme : themes)
        for (int level = 0; level < theme.levels; ++level)
            for (int difficulty = 1; difficulty <= 3; ++difficulty) {
                const std::filesystem::path file = LevelProof::RelativePath(theme.name, level, difficulty);
                EXPECT_TRUE(std::filesystem::is_regular_file(PROOFS / file))
                    << theme.name << " level " << level + 1 << " at difficulty " << difficulty << " has no proof "
                    << file.generic_string() << " (tools/proofs/regenerate makes it)";
            }
}

}  // namespace
}  // namespace vexmoor
