#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/InputScript.h"

namespace vexmoor {

struct LevelProofLoad;

// A level proof: an input recording that finishes a level, with what it proves. Replayed headless
// at the same difficulty (LevelRunOptions::script) it must finish the level; the level time, the
// frames and the state hash are what the recording reached when it was made, kept so that a change
// in how the level plays shows in the file's diff when the proof is made again.
//
// File layout (JSON, UTF-8), one file per level and difficulty:
//
//   { "format": "vexmoor-proof", "version": 1,
//     "theme": "Beach",            // the theme, named as its scene is
//     "level": 1,                  // the level within the theme, from 0 (as --level takes it)
//     "difficulty": 2,             // 1, 2 or 3
//     "outcome": "finished",       // what the recording proves; the only outcome a proof has
//     "levelTime": 11.27,          // seconds of running at the finish
//     "frames": 852,               // frames from the scene load to the finish
//     "stateHash": "722d5f1573acffe7",
//     "foundBy": "autopilot",      // "autopilot" or "search": how the input was found
//     "input": { ...an input script, as InputScript reads it... } }
//
// Any other member, a wrong type or a value out of range is a fault: nothing is read and the error
// names the file and the JSON location.
struct LevelProof {
    static constexpr std::string_view FORMAT = "vexmoor-proof";
    static constexpr int VERSION = 1;

    std::string theme;
    int level = 0;
    int difficulty = 1;
    float levelTime = 0.0f;
    int frames = 0;
    std::uint64_t stateHash = 0;
    std::string foundBy;
    engine::InputScript input;

    // "<Theme> level <N> at difficulty <D>", N counted from 1 as the menu shows it.
    [[nodiscard]] std::string Describe() const;

    // The file text (the input one event per line).
    [[nodiscard]] std::string ToJson() const;
    // Writes ToJson() to `file`; false with the reason in `error` (if given) when it cannot.
    bool Save(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Reads a proof from JSON text; `file` names it in the error. Never throws.
    [[nodiscard]] static LevelProofLoad Parse(std::string_view text, std::string_view file = "<proof>");
    [[nodiscard]] static LevelProofLoad Load(const std::filesystem::path& file);

    // Where a proof of `level` (from 0) at `difficulty` lives under the proofs folder:
    // "<Theme>/Level<N>-d<D>.json", N counted from 1 as the menu shows it.
    [[nodiscard]] static std::filesystem::path RelativePath(const std::string& theme, int level, int difficulty);
};

// The outcome of reading a proof: the proof, or the text of the first fault found.
struct LevelProofLoad {
    std::optional<LevelProof> proof;
    std::string error;  // "<file>: <JSON pointer>: <message>"; empty on success

    [[nodiscard]] explicit operator bool() const { return proof.has_value(); }
};

}  // namespace vexmoor
