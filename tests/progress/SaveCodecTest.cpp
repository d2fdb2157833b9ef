#include "progress/SaveCodec.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "progress/GameData.h"

namespace vexmoor {
namespace {

using Json = nlohmann::ordered_json;
using Verdict = SaveCodec::Verdict;

// A record with every field away from its default and every list non-empty.
std::unique_ptr<GameData> FullRecord() {
    auto data = std::make_unique<GameData>();
    data->_PurchasedSkinList = MyList<PurchasedSkinData>(
        {PurchasedSkinData("Gold Barrel", SkinType::Barrel), PurchasedSkinData("Crown", SkinType::Hat)});
    std::deque<ThemeProgessData> themes;
    for (const char* name : {"Beach", "City"}) {
        ThemeProgessData& theme = themes.emplace_back();
        theme.themeName = name;
        theme.maxLevel = 2;
        // 40.1 has no exact binary form, so it shows whether a time survives being written as
        // text. The second level keeps zero stars and zero time, so a list entry with plain values
        // is covered too.
        theme._LevelData = MyList<LevelData>({LevelData(0, 3, 40.1f), LevelData(1, 0, 0.0f)});
    }
    data->_ThemeData = MyList<ThemeProgessData>(std::move(themes));
    // The seven values all differ, so two statistics swapped on the way out or back would show up
    // in the round trip. They follow the declared order, from totalTimePlayedNoob to totalFlips.
    data->_StatsData = StatsData{1.5f, 2.25f, 3.125f, 4.0f, 5, 6, 7};
    data->coins = 1234;
    data->barrelSkinName = "Gold Barrel";
    data->skeletonSkinName = "Frost Bones";
    data->runSkinName = "Sprint";
    data->hatSkinName = "Crown";
    data->date = "07";
    data->qualityLevel = 1;
    return data;
}

// Our envelope around a record text, with a checksum that matches it: only the record's own
// checks can refuse it.
std::string Envelope(const Json& record) {
    // The text is dumped once, then both hashed and spliced in, so the checksum covers exactly the
    // characters that are stored. Dumping a second time with other formatting would risk a
    // mismatch and hide the shape fault under a checksum fault.
    const std::string text = record.dump();
    return R"({"format":"vexmoor-save","version":1,"checksum":")" + SaveCodec::ChecksumOf(text) + R"(","record":)" +
           text + "}";
}

TEST(SaveCodecTest, RoundTripKeepsEveryField) {
    const std::unique_ptr<GameData> original = FullRecord();
    const std::string bytes = SaveCodec::Encode(*original);
    const SaveCodec::Reading reading = SaveCodec::Decode(bytes);
    ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    const GameData& read = *reading.record;

    // Equal bytes compare everything Encode writes in one step, but a field that Encode left out
    // would be absent from both sides and go unnoticed. The checks by name below cover that gap.
    EXPECT_EQ(SaveCodec::Encode(read), bytes);
    ASSERT_EQ(read._PurchasedSkinList.Count(), 2);
    EXPECT_EQ(read._PurchasedSkinList[1]._SkinName, "Crown");
    EXPECT_EQ(read._PurchasedSkinList[1]._SkinType, SkinType::Hat);
    ASSERT_EQ(read._ThemeData.Count(), 2);
    EXPECT_EQ(read._ThemeData[1].themeName, "City");
    EXPECT_EQ(read._ThemeData[1].maxLevel, 2);
    ASSERT_EQ(read._ThemeData[1]._LevelData.Count(), 2);
    EXPECT_EQ(read._ThemeData[1]._LevelData[0].finishDuration, 40.1f);
    EXPECT_EQ(read._ThemeData[1]._LevelData[0].stars, 3);
    // This has to stop the test on failure, because the lines below dereference the optional.
    ASSERT_TRUE(read._StatsData.has_value());
    EXPECT_EQ(read._StatsData->totalTimePlayedPro, 3.125f);
    EXPECT_EQ(read._StatsData->totalTimePlayedOthers, 4.0f);
    EXPECT_EQ(read._StatsData->coinsCaptured, 5);
    EXPECT_EQ(read._StatsData->totalDeaths, 6);
    EXPECT_EQ(read._StatsData->totalFlips, 7);
    EXPECT_EQ(read.coins, 1234);
    EXPECT_EQ(read.skeletonSkinName, "Frost Bones");
    EXPECT_EQ(read.runSkinName, "Sprint");
    EXPECT_EQ(read.date, "07");
    EXPECT_EQ(read.qualityLevel, 1);
}

TEST(SaveCodecTest, FieldsAreStoredInDeclaredOrder) {
    const std::string bytes = SaveCodec::Encode(*FullRecord());
    const std::vector<const char*> order = {"\"format\"",
                                            "\"version\"",
                                            "\"checksum\"",
                                            "\"record\"",
                                            "\"_PurchasedSkinList\"",
                                            "\"_SkinName\"",
                                            "\"_SkinType\"",
                                            "\"_ThemeData\"",
                                            "\"maxLevel\"",
                                            "\"themeName\"",
                                            "\"_LevelData\"",
                                            "\"level\"",
                                            "\"finishDuration\"",
                                            "\"stars\"",
                                            "\"_StatsData\"",
                                            "\"totalTimePlayedNoob\"",
                                            "\"totalTimePlayedGood\"",
                                            "\"totalTimePlayedPro\"",
                                            "\"totalTimePlayedOthers\"",
                                            "\"coinsCaptured\"",
                                            "\"totalDeaths\"",
                                            "\"totalFlips\"",
                                            "\"coins\"",
                                            "\"barrelSkinName\"",
                                            "\"skeletonSkinName\"",
                                            "\"runSkinName\"",
                                            "\"hatSkinName\"",
                                            "\"date\"",
                                            "\"qualityLevel\""};
    std::size_t previous = 0;
    for (const char* key : order) {
        // Each search resumes where the previous key was found, so a key that occurs only earlier
        // counts as missing. The quotes are part of the search text, which keeps "coins" from
        // matching inside "coinsCaptured" and "level" from matching inside "maxLevel". Keys
        // repeated by later list entries do no harm, since the first match after the previous key
        // is taken.
        const std::size_t at = bytes.find(key, previous);
        ASSERT_NE(at, std::string::npos) << key << " missing or out of order in " << bytes;
        previous = at;
    }
}

// Absent and empty texts, absent statistics and empty lists each read back as themselves.
struct PresenceCase {
    // Also used as the suffix of the generated test's name, so it must be unique within the suite
    // and hold only letters, digits or underscores.
    const char* name;
    std::optional<std::string> date;
    bool withStats;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures. Without it, the struct would be shown as raw bytes.
void PrintTo(const PresenceCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveCodecPresenceTest : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(SaveCodecPresenceTest, ReadsBackAsWritten) {
    GameData data;
    data.date = GetParam().date;
    // A default GameData already has statistics, so their absence has to be made explicitly.
    if (!GetParam().withStats) data._StatsData.reset();
    const SaveCodec::Reading reading = SaveCodec::Decode(SaveCodec::Encode(data));
    ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    // The optionals are compared as a whole, so an absent date that came back as an empty text
    // would fail, and so would the reverse.
    EXPECT_EQ(reading.record->date, GetParam().date);
    EXPECT_EQ(reading.record->_StatsData.has_value(), GetParam().withStats);
    EXPECT_TRUE(reading.record->_ThemeData.IsEmpty());
    EXPECT_TRUE(reading.record->_PurchasedSkinList.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Texts, SaveCodecPresenceTest,
                         ::testing::Values(PresenceCase{"AbsentDate", std::nullopt, true},
                                           PresenceCase{"EmptyDate", std::string(), true},
                                           PresenceCase{"Day", std::string("31"), true},
                                           PresenceCase{"NoStatistics", std::nullopt, false}),
                         [](const ::testing::TestParamInfo<PresenceCase>& info) { return info.param.name; });

TEST(SaveCodecTest, FloatsRoundTripBitForBit) {
    // These are values that text formats tend to lose: a fraction without an exact binary form,
    // the sign of zero, the smallest and largest magnitudes, and the infinities, for which JSON
    // has no number. 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already
    // 16777216 before it is encoded.
    const float values[] = {0.1f,
                            40.5f,
                            -0.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (const float value : values) {
        SCOPED_TRACE(value);
        GameData data;
        data._StatsData->totalTimePlayedGood = value;
        const SaveCodec::Reading reading = SaveCodec::Decode(SaveCodec::Encode(data));
        ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
        const float read = reading.record->_StatsData->totalTimePlayedGood;
        // The bytes are compared because == treats -0.0 and 0.0 as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << read;
    }
    // NaN is tested apart from the loop because only being NaN is required of it, not the same bit
    // pattern.
    GameData data;
    data._StatsData->totalTimePlayedNoob = std::numeric_limits<float>::quiet_NaN();
    const SaveCodec::Reading reading = SaveCodec::Decode(SaveCodec::Encode(data));
    ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    EXPECT_TRUE(std::isnan(reading.record->_StatsData->totalTimePlayedNoob));
}

TEST(SaveCodecTest, ForeignContentIsForeign) {
    // The PNG entry gives its length of 16 because it contains zero bytes; built from the bare
    // literal, the string would end after the first 8. The last entry is also cut short, so being
    // incomplete is not enough to make a file Damaged: its start has to match our tag.
    const std::vector<std::string> foreign = {
        "hello",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
        R"({"type": "Other", "fields": {}})",
        "[1, 2, 3]",
        R"({"format": "some-other-game", "version": 1, "data": {}})",
        "{\"format\":\"vexmoor-saves\"",  // not a start of ours: a different tag
    };
    for (const std::string& bytes : foreign) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(SaveCodec::Decode(bytes).verdict, Verdict::Foreign);
    }
}

// One lost or changed byte must never make our file look foreign (a foreign file is overwritten
// without being kept), and must never pass for a different record.
TEST(SaveCodecTest, EveryTruncationIsDamaged) {
    const std::string bytes = SaveCodec::Encode(*FullRecord());
    // The lengths run from 0, the empty file, up to two bytes short of the whole. For a text of 10
    // bytes that means cuts to 0 through 8, while the cut to 9 drops just the newline and is
    // checked after the loop.
    for (std::size_t length = 0; length + 1 < bytes.size(); ++length) {
        const SaveCodec::Reading reading = SaveCodec::Decode(std::string_view(bytes).substr(0, length));
        ASSERT_EQ(reading.verdict, Verdict::Damaged) << "cut to " << length << " bytes";
    }
    // Losing only the final newline loses nothing.
    EXPECT_EQ(SaveCodec::Decode(std::string_view(bytes).substr(0, bytes.size() - 1)).verdict, Verdict::Good);
}

TEST(SaveCodecTest, EverySingleByteChangeIsDetectedOrHarmless) {
    const std::string bytes = SaveCodec::Encode(*FullRecord());
    int detected = 0;
    for (std::size_t position = 0; position < bytes.size(); ++position) {
        // 0x01 turns a digit into its neighbour, such as '1' into '0', and 0x20 switches the case
        // of a letter, such as 'C' into 'c'. Both can leave valid JSON with different content,
        // which parsing alone would accept.
        for (const unsigned char mask : {0x01, 0x20}) {
            std::string changed = bytes;
            changed[position] = static_cast<char>(static_cast<unsigned char>(changed[position]) ^ mask);
            const SaveCodec::Reading reading = SaveCodec::Decode(changed);
            ASSERT_NE(reading.verdict, Verdict::Foreign) << "byte " << position << " ^ " << int(mask);
            // A changed file may still read as Good, but only if the record in it encodes to the
            // original bytes. Anything else would mean that altered progress was accepted as real.
            if (reading.verdict == Verdict::Good)
                ASSERT_EQ(SaveCodec::Encode(*reading.record), bytes) << "byte " << position << " ^ " << int(mask);
            else
                ++detected;
        }
    }
    // Shows that the Damaged branch was reached, so the test cannot pass on harmless changes
    // alone.
    EXPECT_GT(detected, 0);
}

// Records that parse and carry a matching checksum but break the record's shape.
struct ShapeCase {
    const char* name;
    // Edits the parsed record in place, before it gets its new envelope and checksum.
    std::function<void(Json&)> change;
    const char* faultAt;  // JSON location named in the fault; nullptr when the record is fine
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveCodecShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SaveCodecShapeTest, ChecksTheRecordShape) {
    // Starting from FullRecord guarantees that the list positions the cases edit exist, such as
    // level 0 of theme 1. The ordered JSON type keeps the keys in their stored order through
    // parsing and dumping, so the edit is the only difference in content.
    Json record = Json::parse(SaveCodec::Encode(*FullRecord()))["record"];
    GetParam().change(record);
    const SaveCodec::Reading reading = SaveCodec::Decode(Envelope(record));
    if (GetParam().faultAt == nullptr) {
        EXPECT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    } else {
        EXPECT_EQ(reading.verdict, Verdict::Damaged);
        // The fault only has to contain the location, so its wording can change without breaking
        // the cases.
        EXPECT_NE(reading.fault.find(GetParam().faultAt), std::string::npos) << reading.fault;
    }
}

// Locations count list entries from 0, so the stars of the first level in the second theme are at
// /record/_ThemeData/1/_LevelData/0/stars. A missing key is reported at the object that lacks it,
// as MissingHat shows. The range cases use numbers that are valid JSON but do not fit the field: 1
// << 40 is 1099511627776, above the int32 limit of 2147483647, and 1e300 fits a double but not a
// float, which ends near 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Records, SaveCodecShapeTest,
    ::testing::Values(
        ShapeCase{"CoinsAsText", [](Json& r) { r["coins"] = "12"; }, "/record/coins"},
        ShapeCase{"CoinsBeyondInt32", [](Json& r) { r["coins"] = 1ll << 40; }, "/record/coins"},
        ShapeCase{"CoinsFractional", [](Json& r) { r["coins"] = 1.5; }, "/record/coins"},
        ShapeCase{"MissingHat", [](Json& r) { r.erase("hatSkinName"); }, "/record: missing \"hatSkinName\""},
        ShapeCase{"NullSkinName", [](Json& r) { r["barrelSkinName"] = nullptr; }, "/record/barrelSkinName"},
        ShapeCase{"DateAsNumber", [](Json& r) { r["date"] = 7; }, "/record/date"},
        ShapeCase{"StatsAsText", [](Json& r) { r["_StatsData"] = "none"; }, "/record/_StatsData"},
        ShapeCase{"StatsMissingDeaths", [](Json& r) { r["_StatsData"].erase("totalDeaths"); }, "/record/_StatsData"},
        ShapeCase{"ThemesAsObject", [](Json& r) { r["_ThemeData"] = Json::object(); }, "/record/_ThemeData"},
        ShapeCase{"LevelStarsFractional", [](Json& r) { r["_ThemeData"][1]["_LevelData"][0]["stars"] = 2.5; },
                  "/record/_ThemeData/1/_LevelData/0/stars"},
        ShapeCase{"TimeAsWord", [](Json& r) { r["_ThemeData"][0]["_LevelData"][1]["finishDuration"] = "fast"; },
                  "/record/_ThemeData/0/_LevelData/1/finishDuration"},
        ShapeCase{"TimeBeyondFloat", [](Json& r) { r["_ThemeData"][0]["_LevelData"][1]["finishDuration"] = 1e300; },
                  "/record/_ThemeData/0/_LevelData/1/finishDuration"},
        ShapeCase{"SkinTypeAsText", [](Json& r) { r["_PurchasedSkinList"][0]["_SkinType"] = "Barrel"; },
                  "/record/_PurchasedSkinList/0/_SkinType"},
        // Records stored before statistics existed: no statistics, either way of writing it.
        ShapeCase{"StatsKeyMissing", [](Json& r) { r.erase("_StatsData"); }, nullptr},
        ShapeCase{"StatsNull", [](Json& r) { r["_StatsData"] = nullptr; }, nullptr},
        ShapeCase{"UnknownKeyIgnored", [](Json& r) { r["futureField"] = 1; }, nullptr}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Values of the right type that no play could have made are mended, each with a note naming its
// JSON location; the rest of the record reads as written.
struct RepairCase {
    const char* name;
    std::function<void(Json&)> change;
    const char* noteAt;                           // JSON location the note names
    std::function<bool(const GameData&)> mended;  // the record as read
};

void PrintTo(const RepairCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveCodecRepairTest : public ::testing::TestWithParam<RepairCase> {};

TEST_P(SaveCodecRepairTest, MendsWhatNoPlayCouldHaveMade) {
    const RepairCase& c = GetParam();
    Json record = Json::parse(SaveCodec::Encode(*FullRecord()))["record"];
    c.change(record);
    const SaveCodec::Reading reading = SaveCodec::Decode(Envelope(record));
    ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    ASSERT_FALSE(reading.repairs.empty());
    EXPECT_EQ(reading.repairs.front().rfind(c.noteAt, 0), 0u) << reading.repairs.front();
    EXPECT_TRUE(c.mended(*reading.record));
    EXPECT_EQ(reading.record->hatSkinName, "Crown") << "the rest as written";
}

const ThemeProgessData& Beach(const GameData& d) {
    return d._ThemeData[0];
}

INSTANTIATE_TEST_SUITE_P(
    Values, SaveCodecRepairTest,
    ::testing::Values(
        RepairCase{"NegativeCoins", [](Json& r) { r["coins"] = -5; }, "/record/coins",
                   [](const GameData& d) { return d.coins == 0; }},
        RepairCase{"LowestCoins", [](Json& r) { r["coins"] = std::numeric_limits<int>::min(); }, "/record/coins",
                   [](const GameData& d) { return d.coins == 0; }},
        RepairCase{"TooManyStars", [](Json& r) { r["_ThemeData"][0]["_LevelData"][0]["stars"] = 999; },
                   "/record/_ThemeData/0/_LevelData/0/stars",
                   [](const GameData& d) { return Beach(d)._LevelData[0].stars == 3; }},
        RepairCase{"NegativeStars", [](Json& r) { r["_ThemeData"][0]["_LevelData"][0]["stars"] = -5; },
                   "/record/_ThemeData/0/_LevelData/0/stars",
                   [](const GameData& d) { return Beach(d)._LevelData[0].stars == 0; }},
        RepairCase{"FrontierFarPastTheResults", [](Json& r) { r["_ThemeData"][0]["maxLevel"] = 1000; },
                   "/record/_ThemeData/0/maxLevel",
                   [](const GameData& d) { return Beach(d).maxLevel == 2 && Beach(d)._LevelData.Count() == 2; }},
        RepairCase{"NegativeFrontier", [](Json& r) { r["_ThemeData"][0]["maxLevel"] = -3; },
                   "/record/_ThemeData/0/maxLevel",
                   [](const GameData& d) { return Beach(d).maxLevel == 0 && Beach(d)._LevelData.IsEmpty(); }},
        RepairCase{
            "ResultOfALockedLevel",
            [](Json& r) {
                r["_ThemeData"][0]["_LevelData"].push_back({{"level", 7}, {"finishDuration", 3.0}, {"stars", 1}});
            },
            "/record/_ThemeData/0/_LevelData/2",
            [](const GameData& d) { return Beach(d).maxLevel == 2 && Beach(d)._LevelData.Count() == 2; }},
        RepairCase{"SkinOfNoKind", [](Json& r) { r["_PurchasedSkinList"][0]["_SkinType"] = 99; },
                   "/record/_PurchasedSkinList/0/_SkinType",
                   [](const GameData& d) {
                       return d._PurchasedSkinList.Count() == 1 && d._PurchasedSkinList[0]._SkinName == "Crown";
                   }},
        RepairCase{"TimeNotANumber", [](Json& r) { r["_ThemeData"][0]["_LevelData"][0]["finishDuration"] = "NaN"; },
                   "/record/_ThemeData/0/_LevelData/0/finishDuration",
                   [](const GameData& d) { return Beach(d)._LevelData[0].finishDuration == 0.0f; }},
        RepairCase{"NegativeTime", [](Json& r) { r["_ThemeData"][0]["_LevelData"][0]["finishDuration"] = -4.0; },
                   "/record/_ThemeData/0/_LevelData/0/finishDuration",
                   [](const GameData& d) { return Beach(d)._LevelData[0].finishDuration == 0.0f; }},
        RepairCase{"UnknownQuality", [](Json& r) { r["qualityLevel"] = 99; }, "/record/qualityLevel",
                   [](const GameData& d) { return d.qualityLevel == -1; }}),
    [](const ::testing::TestParamInfo<RepairCase>& info) { return std::string(info.param.name); });

TEST(SaveCodecTest, AFaithfulRecordNeedsNoRepair) {
    const SaveCodec::Reading reading = SaveCodec::Decode(SaveCodec::Encode(*FullRecord()));
    ASSERT_EQ(reading.verdict, Verdict::Good);
    EXPECT_TRUE(reading.repairs.empty()) << reading.repairs.front();
}

TEST(SaveCodecTest, EnvelopeFaultsAreDamage) {
    const std::string good = SaveCodec::Encode(GameData());
    // Replaces the first match only, which lies in the envelope because its keys are written
    // before the record. The text searched for must occur in the encoded bytes, since replace
    // throws when given the position of a failed find.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string bytes = good;
        bytes.replace(bytes.find(from), from.size(), to);
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
    };
    // OtherChecksum puts an extra 0 in front of the stored checksum and leaves the record alone,
    // so the mismatch is the only fault. DeepNesting is balanced JSON that carries our tag, with
    // arrays 100000 levels deep. It has to end in a verdict, where a reader that recursed once per
    // level could run out of stack.
    const Case cases[] = {
        {"NewerVersion", replaced("\"version\":1", "\"version\":2"), "unsupported version 2"},
        {"OtherChecksum", replaced("\"checksum\":\"", "\"checksum\":\"0"), "/checksum"},
        {"RecordNotObject", R"({"format":"vexmoor-save","version":1,"checksum":"0","record":[]})", "/record"},
        {"DeepNesting",
         "{\"format\":\"vexmoor-save\",\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SaveCodec::Reading reading = SaveCodec::Decode(c.bytes);
        // These checks do not stop the loop, so one failing case still lets the remaining ones
        // report.
        EXPECT_EQ(reading.verdict, Verdict::Damaged);
        EXPECT_NE(reading.fault.find(c.fault), std::string::npos) << reading.fault;
    }
}

}  // namespace
// --- the format on disk

// A save written by version 1 of the format, committed: every player's file looks like it, so it
// must keep reading back as good. A deliberate format change bumps VERSION and migrates this file.
std::string CommittedSave() {
    std::ifstream file(std::string(VEXMOOR_TEST_DATA_DIR) + "/saves/1223-version-1.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SaveCodecTest, AVersionOneSaveOnDiskStillReadsBackWhole) {
    const std::string bytes = CommittedSave();
    ASSERT_FALSE(bytes.empty()) << "tests/data/saves/1223-version-1.dat is missing";
    const SaveCodec::Reading reading = SaveCodec::Decode(bytes);
    ASSERT_EQ(reading.verdict, Verdict::Good) << reading.fault;
    const GameData& record = *reading.record;
    EXPECT_EQ(record.coins, 1234);
    ASSERT_EQ(record._ThemeData.Count(), 2);
    EXPECT_EQ(record._ThemeData[1].themeName, "City");
    EXPECT_EQ(record._ThemeData[0]._LevelData[0].finishDuration, 40.1f);
    ASSERT_TRUE(record._StatsData.has_value());
    EXPECT_EQ(record._StatsData->_TotalDeaths(), 6);
    EXPECT_EQ(record.hatSkinName, "Crown");
    // And today's writer still writes exactly that file.
    EXPECT_EQ(SaveCodec::Encode(*FullRecord()), bytes);
}

// The checksum pinned by literal values (64-bit FNV-1a), not by the function that makes it.
TEST(SaveCodecTest, TheChecksumIsPinned) {
    EXPECT_EQ(SaveCodec::ChecksumOf("{}"), "08f44b07b5901a25");
    EXPECT_EQ(SaveCodec::ChecksumOf(R"({"coins":1})"), "cf7d394422406c10");
    EXPECT_EQ(SaveCodec::VERSION, 1) << "a new version needs a migration and a committed save of its own";
}

}  // namespace vexmoor
