// Level proof files: what is written reads back the same, and a broken file is refused with one
// error that names the file and where in it the fault lies.
#include "app/LevelProof.h"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/input/Touch.h"
#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

LevelProof AProof() {
    LevelProof proof;
    proof.theme = "City";
    proof.level = 3;
    proof.difficulty = 2;
    proof.levelTime = 13.56f;
    proof.frames = 989;
    proof.stateHash = 0xfe1566159d39c1c2ull;
    proof.foundBy = "search";
    proof.input.SetScreen(1280, 720);
    proof.input.Add(200, engine::TouchEvent{.fingerId = 0, .position = {960, 360}, .phase = engine::TouchPhase::Began});
    proof.input.Add(230, engine::TouchEvent{.fingerId = 0, .position = {960, 360}, .phase = engine::TouchPhase::Ended});
    proof.input.SetLength(989);
    return proof;
}

TEST(LevelProofTest, WhatIsWrittenReadsBackTheSame) {
    testsupport::ScratchFolder folder("proof");
    const LevelProof proof = AProof();
    std::string error;
    ASSERT_TRUE(proof.Save(folder / "p.json", &error)) << error;
    const LevelProofLoad loaded = LevelProof::Load(folder / "p.json");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(loaded.proof->theme, "City");
    EXPECT_EQ(loaded.proof->level, 3);
    EXPECT_EQ(loaded.proof->difficulty, 2);
    EXPECT_EQ(loaded.proof->levelTime, 13.56f);
    EXPECT_EQ(loaded.proof->frames, 989);
    EXPECT_EQ(loaded.proof->stateHash, 0xfe1566159d39c1c2ull);
    EXPECT_EQ(loaded.proof->foundBy, "search");
    EXPECT_EQ(loaded.proof->input, proof.input);
    // The file says the level time as it is shown, not as a float's long tail.
    EXPECT_NE(proof.ToJson().find("\"levelTime\": 13.56,"), std::string::npos) << proof.ToJson();
}

TEST(LevelProofTest, FilesAreNamedByTheLevelAsTheMenuCountsIt) {
    EXPECT_EQ(LevelProof::RelativePath("Beach", 1, 3), std::filesystem::path("Beach/Level2-d3.json"));
    EXPECT_EQ(AProof().Describe(), "City level 4 at difficulty 2");
}

struct BrokenProof {
    std::string name;
    std::string from;   // a piece of the good file's text ...
    std::string to;     // ... replaced by this
    std::string fault;  // what the error says after the file's name
    friend void PrintTo(const BrokenProof& c, std::ostream* os) { *os << c.name; }
};

class LevelProofBrokenTest : public ::testing::TestWithParam<BrokenProof> {};

TEST_P(LevelProofBrokenTest, IsRefusedWithOneErrorNamingTheFileAndTheFault) {
    const BrokenProof& c = GetParam();
    testsupport::ScratchFolder folder("proof");
    std::string text = AProof().ToJson();
    const auto at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from << " not in\n" << text;
    text.replace(at, c.from.size(), c.to);
    const std::filesystem::path file = folder / "Level4-d2.json";
    std::ofstream(file) << text;

    const LevelProofLoad loaded = LevelProof::Load(file);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error.rfind(file.string() + ": ", 0), 0u) << loaded.error;
    EXPECT_NE(loaded.error.find(c.fault), std::string::npos) << loaded.error;
    EXPECT_EQ(loaded.error.find('\n'), std::string::npos) << "one line: " << loaded.error;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelProofBrokenTest,
    ::testing::Values(
        BrokenProof{"NotJson", "{\n", "{{", "not valid JSON"},
        BrokenProof{"AnInputScriptInstead", "\"format\": \"vexmoor-proof\"", "\"format\": \"vexmoor-input\"",
                    "/format: not a level proof"},
        BrokenProof{"LaterVersion", "\"version\": 1,", "\"version\": 2,", "/version: version 2"},
        BrokenProof{"MissingTheme", "\"theme\": \"City\",", "", "the member \"theme\" is missing"},
        BrokenProof{"UnknownMember", "\"theme\"", "\"colour\": 1, \"theme\"", "/colour: not a member"},
        BrokenProof{"NegativeLevel", "\"level\": 3", "\"level\": -1", "/level: needs a level number"},
        BrokenProof{"NoSuchDifficulty", "\"difficulty\": 2", "\"difficulty\": 4", "/difficulty: needs 1, 2 or 3"},
        BrokenProof{"ALostRun", "\"outcome\": \"finished\"", "\"outcome\": \"lost\"",
                    "/outcome: a proof proves a finish"},
        BrokenProof{"TextLevelTime", "\"levelTime\": 13.56", "\"levelTime\": \"13.56\"", "/levelTime"},
        BrokenProof{"ShortHash", "\"stateHash\": \"fe1566159d39c1c2\"", "\"stateHash\": \"fe15\"", "/stateHash"},
        BrokenProof{"HashNotHex", "\"stateHash\": \"fe1566159d39c1c2\"", "\"stateHash\": \"fe1566159d39c1cz\"",
                    "/stateHash"},
        BrokenProof{"UnknownFinder", "\"foundBy\": \"search\"", "\"foundBy\": \"luck\"", "/foundBy"},
        BrokenProof{"BrokenRecording", "\"frame\":230", "\"frame\":-5", "/input/events/1/frame"},
        BrokenProof{"NoRecording", "\"input\": {", "\"recording\": {", "/recording: not a member"}),
    [](const auto& info) { return info.param.name; });

TEST(LevelProofTest, AMissingFileIsNamed) {
    testsupport::ScratchFolder folder("proof");
    const LevelProofLoad loaded = LevelProof::Load(folder / "Level9-d1.json");
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("Level9-d1.json: no such file"), std::string::npos) << loaded.error;
}

}  // namespace
}  // namespace vexmoor
