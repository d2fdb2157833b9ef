#include "app/ProofTools.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "app/IsolatedRuns.h"
#include "app/Ladder.h"
#include "app/LevelProof.h"
#include "app/ProofSearch.h"
#include "engine/debug/Log.h"

namespace vexmoor {

namespace {

std::string Outcome(const LevelRunResult& result) {
    return result.Finished() ? "finished" : result.Lost() ? "lost" : "unfinished";
}

std::string Summary(const LevelRunResult& result) {
    char line[160];
    std::snprintf(line, sizeof line, "%s, level time %.2fs, %d frames, state hash %016llx", Outcome(result).c_str(),
                  result.levelTime, result.frames, static_cast<unsigned long long>(result.stateHash));
    return line;
}

}  // namespace

int FindProofCommand(const ProofCommand& command) {
    IsolatedRuns runs(command.assets);
    const std::optional<IsolatedRuns::Theme> theme = runs.FindTheme(command.scene);
    if (!theme) {
        engine::Log::Error("APP", "--find-proof: no theme's scene '" + command.scene + "'");
        return 1;
    }
    const int level = command.level.value_or(0);
    if (level >= theme->levels) {
        engine::Log::Error("APP", "--find-proof: " + theme->name + " has levels 0 to " +
                                      std::to_string(theme->levels - 1) + ", not " + std::to_string(level));
        return 1;
    }
    ProofSearchSettings settings;
    settings.buildIndex = theme->buildIndex;
    settings.level = level;
    settings.difficulty = command.difficulty;
    settings.maxRollouts = command.budget;
    const std::string what =
        theme->name + " level " + std::to_string(level + 1) + " at difficulty " + std::to_string(command.difficulty);
    auto log = [&](const std::string& line) {
        if (command.verbose) engine::Log::Info("APP", what + ": " + line);
    };
    const ProofSearchResult search = SearchProof(runs, settings, log);
    if (!search.error.empty()) {
        engine::Log::Error("APP", search.error);
        return 1;
    }
    if (!search.found) {
        std::cout << "no proof: " << what << ", the best ride reached x " << search.furthest << " in "
                  << search.rollouts << " rides\n";
        return 3;
    }
    // The autopilot's own ride needs no search: the first ride is it.
    const std::string foundBy = search.rollouts == 1 ? "autopilot" : "search";
    const LevelProof proof = MakeProof(theme->name, level, command.difficulty, search.run, foundBy);

    // What is written must prove what it says: replayed from the file's input, it finishes.
    LevelRunOptions replay;
    replay.buildIndex = theme->buildIndex;
    replay.level = level;
    replay.difficulty = command.difficulty;
    replay.script = proof.input;
    const LevelRunResult replayed = runs.Play(replay);
    if (!replayed.Finished() || replayed.stateHash != search.run.stateHash) {
        engine::Log::Error("APP", "--find-proof: the recording of " + what + " does not replay the ride: " +
                                      Summary(replayed) + " instead of " + Summary(search.run));
        return 1;
    }
    if (command.out) {
        std::string error;
        if (!proof.Save(*command.out, &error)) {
            engine::Log::Error("APP", error);
            return 1;
        }
    }
    std::cout << "proof: " << what << " by the " << foundBy << " (" << search.rollouts
              << " rides): " << Summary(search.run)
              << (command.out ? ", written to " + command.out->string() : std::string()) << "\n";
    return 0;
}

int ReplayProofCommand(const std::filesystem::path& assets, const std::filesystem::path& file) {
    LevelProofLoad loaded = LevelProof::Load(file);
    if (!loaded) {
        engine::Log::Error("APP", loaded.error);
        return 1;
    }
    const LevelProof& proof = *loaded.proof;
    IsolatedRuns runs(assets);
    const std::optional<IsolatedRuns::Theme> theme = runs.FindTheme(proof.theme);
    if (!theme) {
        engine::Log::Error("APP", file.string() + ": no theme '" + proof.theme + "' in the game");
        return 1;
    }
    LevelRunOptions options;
    options.buildIndex = theme->buildIndex;
    options.level = proof.level;
    options.difficulty = proof.difficulty;
    options.script = proof.input;
    const LevelRunResult result = runs.Play(options);
    if (!result.started) {
        engine::Log::Error("APP", result.error);
        return 1;
    }
    char recorded[64];
    std::snprintf(recorded, sizeof recorded, "%.2fs, %016llx", proof.levelTime,
                  static_cast<unsigned long long>(proof.stateHash));
    std::cout << "proof of " << proof.Describe() << ": " << Summary(result) << " (recorded: " << recorded
              << (result.stateHash == proof.stateHash ? ", the same run" : ", another run") << ")\n";
    return result.Finished() ? 0 : 3;
}

int LadderCommand(const ProofCommand& command) {
    IsolatedRuns runs(command.assets);
    std::vector<IsolatedRuns::Theme> themes;
    if (command.scene.empty()) {
        themes = runs.Themes();
    } else if (const std::optional<IsolatedRuns::Theme> theme = runs.FindTheme(command.scene)) {
        themes.push_back(*theme);
    } else {
        engine::Log::Error("APP", "--ladder: no theme's scene '" + command.scene + "'");
        return 1;
    }
    const std::vector<LadderColumn> columns = DefaultLadder();
    std::vector<LadderRow> rows;
    auto log = [&](const std::string& line) {
        if (command.verbose) engine::Log::Info("APP", line);
    };
    for (const IsolatedRuns::Theme& theme : themes) {
        for (int level = 0; level < theme.levels; ++level) {
            if (command.level && *command.level != level) continue;
            rows.push_back(PlayLadderRow(runs, theme, level, columns, command.starts, log));
            engine::Log::Info("APP", "ladder: " + theme.name + " level " + std::to_string(level + 1) + " played");
        }
    }
    if (rows.empty()) {
        engine::Log::Error("APP", "--ladder: no level to play");
        return 1;
    }
    std::cout << FormatLadder(columns, rows);
    return 0;
}

}  // namespace vexmoor
