#include "progress/SaveSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "src/debug/LogCapture.h"
#include "support/ProgressTestSupport.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using testsupport::MakeTheme;
using testsupport::ProgressTest;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using Verdict = SaveCodec::Verdict;

// Both helpers work on the one record of the process. After Restart, go on with the reference it
// returns, not with one taken earlier.
class SaveSystemTest : public ProgressTest {
protected:
    // Saves a record with `coins` through the process's record, as the game does.
    void SaveCoins(int coins) {
        // The setter stores the value and also saves. Assigning the coins field alone would leave
        // the file as it was.
        GameData::GetInstance()._Coins(coins);
        // A failed ASSERT here leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(fs::exists(SaveFile()));
    }

    // Starts "a new process" on the files as they are and returns its record.
    GameData& Restart() {
        // Without this reset GetInstance would hand back the record in memory and the files would
        // never be read.
        GameData::ResetForTests();
        return GameData::GetInstance();
    }
};

// After saving 100 and then 200, the backup holds 100 and the save file 200. After 300 the backup
// has moved on to 200, so it trails by exactly one save.
TEST_F(SaveSystemTest, EachSaveKeepsThePreviousFileAsBackup) {
    SaveCoins(100);
    const std::string first = ReadBytes(SaveFile());
    SaveCoins(200);
    // Compared byte for byte: the backup is the earlier file itself, not a newly encoded record.
    EXPECT_EQ(ReadBytes(BackupFile()), first);
    EXPECT_EQ(Stored()->coins, 200);
    SaveCoins(300);
    EXPECT_EQ(SaveCodec::Decode(ReadBytes(BackupFile())).record->coins, 200);
    EXPECT_TRUE(FilesStartingWith("1223.dat.tmp").empty()) << "no temporary file is left behind";
}

// SavePlayerIfChanged leaves alone a file that holds the record already (a level's start saves the
// record just read); the file is read back each time, so one changed or removed behind the
// process's back is written again. A plain save always writes.
TEST_F(SaveSystemTest, ASaveIfChangedOfTheRecordTheFileHoldsWritesNothing) {
    auto inode = [&] {
        struct stat info {};
        return ::stat(SaveFile().c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    SaveCoins(100);
    SaveCoins(200);
    const std::string backup = ReadBytes(BackupFile());
    const ino_t written = inode();
    ASSERT_TRUE(SaveSystem::SavePlayerIfChanged());
    EXPECT_EQ(inode(), written) << "the same record was written again";
    EXPECT_EQ(ReadBytes(BackupFile()), backup) << "the backup was rotated for an unchanged record";

    ASSERT_EQ(Restart().coins, 200);
    ASSERT_TRUE(SaveSystem::SavePlayerIfChanged());
    EXPECT_EQ(inode(), written) << "a record just read was written again";

    GameData::GetInstance().coins = 300;  // changed in memory, not saved yet
    ASSERT_TRUE(SaveSystem::SavePlayerIfChanged());
    EXPECT_EQ(Stored()->coins, 300);
    const ino_t changed = inode();
    EXPECT_NE(changed, written);
    ASSERT_TRUE(SaveSystem::SavePlayer());
    EXPECT_NE(inode(), changed) << "a plain save of the same record was skipped";

    auto other = std::make_unique<GameData>();
    other->coins = 7;
    WriteBytes(SaveFile(), SaveCodec::Encode(*other));
    ASSERT_TRUE(SaveSystem::SavePlayerIfChanged());
    EXPECT_EQ(Stored()->coins, 300) << "a file changed behind the process was left as it was";

    fs::remove(SaveFile());
    ASSERT_TRUE(SaveSystem::SavePlayerIfChanged());
    ASSERT_TRUE(fs::exists(SaveFile()));
    EXPECT_EQ(Stored()->coins, 300);
}

// The statistics are optional in a record. Loading must report them as absent instead of inventing
// them, and SetNewData then has to add them and save.
TEST_F(SaveSystemTest, RecordWithoutStatisticsReadsBackWithoutThemAndIsRepaired) {
    auto old = std::make_unique<GameData>();
    old->_StatsData.reset();
    old->coins = 55;
    // Installs the prepared record as the process's own, because SavePlayer takes no argument and
    // writes whatever record is current.
    GameData::ResetForTests(std::move(old));
    ASSERT_TRUE(SaveSystem::SavePlayer());

    GameData& data = Restart();
    EXPECT_EQ(data.coins, 55);
    EXPECT_FALSE(data._StatsData.has_value());

    data.SetNewData();  // what the start-up loader does once loading has finished
    // Stored() reads from disk, so this also proves that SetNewData saved the repaired record.
    ASSERT_TRUE(Stored()->_StatsData.has_value());
    EXPECT_EQ(Stored()->_StatsData->GetTotalPlayTime(), 0.0f);
}

// A missing date and an empty date are different values, and each must come back as what it was.
TEST_F(SaveSystemTest, AbsentDateAndEmptyListsSurviveARestart) {
    GameData::GetInstance()._Date(std::nullopt);
    GameData& data = Restart();
    EXPECT_FALSE(data.date.has_value());
    EXPECT_TRUE(data._ThemeData.IsEmpty());
    EXPECT_TRUE(data._PurchasedSkinList.IsEmpty());

    data._Date("");
    // Comparing with an engaged optional matters: a date lost on the way would be nullopt and fail
    // here.
    EXPECT_EQ(Restart().date, std::optional<std::string>(""));
}

// --- a save file that cannot be used, whatever it is: never a silent loss. The entry is kept
// aside (a link itself, not its target), the record comes back from the backup when there is one,
// and the log says so at Warning level or above.

struct UnusableCase {
    const char* name;
    // Puts the unusable thing at the save file's name (`elsewhere` is a folder outside the data
    // folder that a link may point into).
    std::function<void(const fs::path& save, const fs::path& elsewhere)> plant;
    bool keptAside = true;  // false: nothing stood there to keep
};

void PrintTo(const UnusableCase& c, std::ostream* out) {
    *out << c.name;
}

void Contents(const fs::path& save, const std::string& bytes) {
    WriteBytes(save, bytes);
}

std::string RandomBytes(std::size_t count) {
    std::mt19937 random(7);
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

const UnusableCase UNUSABLE[] = {
    {"Zeros", [](const fs::path& f, const fs::path&) { Contents(f, std::string(512, '\0')); }},
    {"AllOnes", [](const fs::path& f, const fs::path&) { Contents(f, std::string(512, '\xff')); }},
    {"Random", [](const fs::path& f, const fs::path&) { Contents(f, RandomBytes(512)); }},
    {"EmptyObject", [](const fs::path& f, const fs::path&) { Contents(f, "{}"); }},
    {"PlainText", [](const fs::path& f, const fs::path&) { Contents(f, "plain text"); }},
    {"Executable",
     [](const fs::path& f, const fs::path&) {
         Contents(f, std::string("\x7f"
                                 "ELF\x02\x01\x01\0\0\0",
                                 10));
     }},
    {"OtherProgramsJson",
     [](const fs::path& f, const fs::path&) { Contents(f, R"({"type": "GameData", "fields": {"coins": 5}})"); }},
    {"Fifo", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
    {"Folder", [](const fs::path& f, const fs::path&) { fs::create_directory(f); }},
    {"LinkToAGoodSaveElsewhere",
     [](const fs::path& f, const fs::path& elsewhere) {
         fs::copy_file(f.string() + ".bak-source", elsewhere / "linked.dat");
         fs::create_symlink(elsewhere / "linked.dat", f);
     }},
    {"DanglingLink", [](const fs::path& f, const fs::path& elsewhere) { fs::create_symlink(elsewhere / "gone", f); }},
    {"LoopingLink", [](const fs::path& f, const fs::path&) { fs::create_symlink(f, f); }},
    {"Missing", [](const fs::path&, const fs::path&) {}, false},
};

class SaveSystemUnusableTest : public SaveSystemTest,
                               public ::testing::WithParamInterface<std::tuple<UnusableCase, bool>> {
protected:
    void TearDown() override {
        fs::remove_all(elsewhere_);
        SaveSystemTest::TearDown();
    }
    fs::path elsewhere_ = fs::temp_directory_path() / ("vexmoor-elsewhere-" + std::to_string(::getpid()));
};

TEST_P(SaveSystemUnusableTest, NeverLosesProgressSilently) {
    const auto& [c, withBackup] = GetParam();
    SaveCoins(100);
    const std::string good = ReadBytes(SaveFile());
    SaveCoins(200);  // 100 is now the backup
    fs::copy_file(BackupFile(), SaveFile().string() + ".bak-source");
    if (!withBackup) fs::remove(BackupFile());
    fs::remove(SaveFile());
    fs::create_directories(elsewhere_);
    c.plant(SaveFile(), elsewhere_);
    fs::remove(SaveFile().string() + ".bak-source");
    const std::string elsewhereBefore =
        fs::exists(elsewhere_ / "linked.dat") ? ReadBytes(elsewhere_ / "linked.dat") : std::string();
    LogCapture log;

    const auto started = std::chrono::steady_clock::now();
    const GameData& data = Restart();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << "nothing blocks";

    if (withBackup) {
        EXPECT_EQ(SaveCodec::Encode(data), good) << "the progress comes back from the backup";
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "SAVE: recovered the record from 1223.dat.bak"));
    } else {
        EXPECT_EQ(data.coins, 0) << "nothing to recover from: a fresh record";
        EXPECT_TRUE(!c.keptAside || log.Contains(LogLevel::Error, "SAVE: no backup to recover from"));
    }
    EXPECT_EQ(FilesStartingWith("1223.dat.damaged-").size(), c.keptAside ? 1u : 0u) << "kept aside for a look";
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(SaveFile()))) << "the save is a regular file again";
    EXPECT_EQ(SaveCodec::Encode(*Stored()), SaveCodec::Encode(data));
    if (!elsewhereBefore.empty()) {
        EXPECT_EQ(ReadBytes(elsewhere_ / "linked.dat"), elsewhereBefore) << "a link's target is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveSystemUnusableTest,
                         ::testing::Combine(::testing::ValuesIn(UNUSABLE), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<UnusableCase, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

// A record with values no play could have made is mended on reading, with one warning.
TEST_F(SaveSystemTest, AMendedRecordIsSaidOnceAndPlaysOn) {
    SaveCoins(100);
    std::string bytes = ReadBytes(SaveFile());
    auto envelope = nlohmann::ordered_json::parse(bytes);
    envelope["record"]["coins"] = -40;
    envelope["record"]["qualityLevel"] = 99;
    const std::string text = envelope["record"].dump();
    envelope["checksum"] = SaveCodec::ChecksumOf(text);
    WriteBytes(SaveFile(), envelope.dump());
    LogCapture log;

    const GameData& data = Restart();
    EXPECT_EQ(data.coins, 0);
    EXPECT_EQ(data.qualityLevel, -1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "SAVE: "), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "mended 2 values"));
    EXPECT_TRUE(log.Contains("/record/coins") && log.Contains("/record/qualityLevel"));
    EXPECT_TRUE(FilesStartingWith("1223.dat.damaged-").empty()) << "a mended record is no damage";
}

// Nothing at all (a first launch) is the one quiet case.
TEST_F(SaveSystemTest, AFirstLaunchStartsAFreshRecordQuietly) {
    LogCapture log;
    EXPECT_EQ(GameData::GetInstance().coins, 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVE: no save file yet"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "SAVE: "), 0u);
    EXPECT_TRUE(fs::exists(SaveFile()));
}

// A temporary file planted as a link beside the save is replaced, never written through.
TEST_F(SaveSystemTest, APlantedTemporaryLinkIsNotWrittenThrough) {
    const fs::path victim = DataFolder() / "victim.txt";
    WriteBytes(victim, "keep me");
    fs::create_symlink(victim, DataFolder() / "1223.dat.tmp");
    SaveCoins(300);
    EXPECT_EQ(ReadBytes(victim), "keep me");
    EXPECT_EQ(Stored()->coins, 300);
    fs::create_symlink(victim, DataFolder() / "1223.dat.bak.tmp");
    SaveCoins(400);
    EXPECT_EQ(ReadBytes(victim), "keep me") << "nor the backup's";
    EXPECT_EQ(SaveCodec::Decode(ReadBytes(BackupFile())).record->coins, 300);
}

// --- damage to our own file: the file is kept beside, the record comes from the backup

struct DamageCase {
    const char* name;
    // Takes the bytes of a good save file and returns the damaged bytes, leaving the file itself
    // to the caller.
    std::function<std::string(const std::string&)> damage;
};

// GoogleTest finds this by argument lookup and prints the case name in failures. Without it the
// struct would appear as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

std::string Truncated(const std::string& bytes, std::size_t length) {
    return bytes.substr(0, length);
}

// Changes the lowest bit of one byte, found by its distance from the first occurrence of a nearby
// text. The length stays the same and the result is often still valid JSON: with "coins":200 and
// offset 8, the 2 becomes a 3 and the file claims 300 coins.
std::string Flipped(const std::string& bytes, const std::string& near, int offset = 0) {
    std::string changed = bytes;
    const std::size_t at = changed.find(near);
    EXPECT_NE(at, std::string::npos) << near;
    changed[at + static_cast<std::size_t>(offset)] ^= 0x01;
    return changed;
}

class SaveSystemDamageTest : public SaveSystemTest,
                             public ::testing::WithParamInterface<std::tuple<DamageCase, bool>> {};

// With a backup, the record of 100 coins moves to the backup when 200 is saved, so recovery must
// go back one save, to 100. Without one, the file with 100 coins is damaged and nothing is left to
// recover from.
TEST_P(SaveSystemDamageTest, IsDetectedAndRecovered) {
    const auto& [damage, withBackup] = GetParam();
    // A record of some substance, so the damage lands inside real content.
    const auto beach = MakeTheme("Beach", 0, 5, 0);
    GameData::GetInstance().SetEndOfLevelData(LevelData(0, 2, 40.5f), *beach);
    SaveCoins(100);
    // Taken before the second save, so it is exactly what the backup will hold.
    const std::string older = ReadBytes(SaveFile());
    if (withBackup)
        SaveCoins(200);
    else
        fs::remove(BackupFile());  // the saves above left one
    const std::string damaged = damage.damage(ReadBytes(SaveFile()));
    // If the damage left a file that still decodes as good, the checks below would be testing an
    // ordinary load.
    ASSERT_NE(SaveCodec::Decode(damaged).verdict, Verdict::Good) << "the case must damage the file";
    WriteBytes(SaveFile(), damaged);
    LogCapture log;

    const GameData& data = Restart();

    const std::vector<fs::path> kept = FilesStartingWith("1223.dat.damaged-");
    ASSERT_EQ(kept.size(), 1u) << "the damaged file is kept for inspection";
    // The kept copy must hold the damaged bytes unchanged.
    EXPECT_EQ(ReadBytes(kept[0]), damaged);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "SAVE: ") && log.Contains("is damaged"));
    if (withBackup) {
        // An equal encoding means that the themes and level results came back as well as the
        // coins.
        EXPECT_EQ(SaveCodec::Encode(data), older) << "the record comes back from the backup";
        EXPECT_TRUE(log.Contains("recovered the record from 1223.dat.bak"));
    } else {
        EXPECT_EQ(data.coins, 0) << "no backup: a fresh record";
        EXPECT_TRUE(data._ThemeData.IsEmpty());
    }
    // Loading must also rewrite the save file, otherwise the next start would meet the same damage
    // again.
    EXPECT_EQ(SaveCodec::Encode(*Stored()), SaveCodec::Encode(data)) << "the save file is good again at once";
}

// Ten kinds of damage, each with and without a backup, give twenty tests. The offsets count from
// the start of the search text: 8 is the first character after "coins":, and 1 turns 40.5 into
// 41.5. An empty file and a flipped letter in the format tag must still count as damage to our
// file, not as foreign content.
INSTANTIATE_TEST_SUITE_P(
    Damages, SaveSystemDamageTest,
    ::testing::Combine(
        ::testing::Values(
            DamageCase{"Empty", [](const std::string& b) { return Truncated(b, 0); }},
            DamageCase{"CutInHeader", [](const std::string& b) { return Truncated(b, 10); }},
            DamageCase{"CutInHalf", [](const std::string& b) { return Truncated(b, b.size() / 2); }},
            DamageCase{"LastBraceLost", [](const std::string& b) { return Truncated(b, b.size() - 2); }},
            DamageCase{"FlipInFormatTag", [](const std::string& b) { return Flipped(b, "vexmoor-save", 3); }},
            DamageCase{"FlipInChecksum", [](const std::string& b) { return Flipped(b, "\"checksum\":\"", 14); }},
            DamageCase{"FlipInCoins", [](const std::string& b) { return Flipped(b, "\"coins\":", 8); }},
            DamageCase{"FlipInTime", [](const std::string& b) { return Flipped(b, "40.5", 1); }},
            DamageCase{"FlipInKey", [](const std::string& b) { return Flipped(b, "themeName", 2); }},
            DamageCase{"FlipTurnsDigitIntoLetter",
                       [](const std::string& b) {
                           std::string changed = b;
                           // The text "stars": is eight characters long, so this hits the first
                           // digit of the value, which then no longer parses as a number.
                           changed[changed.find("\"stars\":") + 8] = 'x';
                           return changed;
                       }}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<DamageCase, bool>>& info) {
        // Yields names such as FlipInCoinsWithBackup. GoogleTest needs them unique and made of
        // letters, digits and underscores.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
    });

// Only the save file is set aside under a damaged name. The broken backup is reported in the log
// and adds no second kept file.
TEST_F(SaveSystemTest, DamagedFileAndDamagedBackupGiveFreshRecord) {
    SaveCoins(100);
    SaveCoins(200);
    WriteBytes(SaveFile(), Truncated(ReadBytes(SaveFile()), 40));
    WriteBytes(BackupFile(), Truncated(ReadBytes(BackupFile()), 60));
    LogCapture log;

    EXPECT_EQ(Restart().coins, 0);
    EXPECT_EQ(FilesStartingWith("1223.dat.damaged-").size(), 1u);
    EXPECT_TRUE(log.Contains("unusable too"));
}

// The rounds follow each other at once, so the kept names must differ even for files damaged
// within the same moment.
TEST_F(SaveSystemTest, DamagedFilesAreKeptUnderDistinctNames) {
    for (int round = 0; round < 3; ++round) {
        SaveCoins(100 + round);
        // The fragment carries our format tag, so it is treated as damage and kept. Without the
        // tag it could pass for foreign content and simply be replaced.
        WriteBytes(SaveFile(), "{\"format\":\"vexmoor-save\",");
        Restart();
    }
    EXPECT_EQ(FilesStartingWith("1223.dat.damaged-").size(), 3u) << "none overwrites an earlier one";
}

TEST_F(SaveSystemTest, FailedWriteIsLoggedOnceAndRecoversLater) {
    // Fetched before writing is blocked, so that a good file with 0 coins is already on disk.
    GameData& data = GameData::GetInstance();
    // A folder where the temporary file must go: every write fails, as on a full or read-only disk.
    fs::create_directories(DataFolder() / "1223.dat.tmp");
    LogCapture log;

    data.coins = 10;
    // SavePlayer is called directly because its return value is needed, and the field is set
    // without the saving setter so that each attempt makes just one save.
    EXPECT_FALSE(SaveSystem::SavePlayer());
    data.coins = 20;
    EXPECT_FALSE(SaveSystem::SavePlayer());
    EXPECT_EQ(log.Count(LogLevel::Error, "SAVE: cannot save"), 1u) << "reported once, not at every save";
    EXPECT_EQ(Stored()->coins, 0) << "the good file is untouched";

    // The folder is empty, so a plain remove is enough to let writes through again.
    fs::remove(DataFolder() / "1223.dat.tmp");
    data._Coins(30);
    EXPECT_EQ(Stored()->coins, 30);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SAVE: saving works again"));
}

// --- a writer killed at random points always leaves the old or the new whole record

// Record number k: its coins say k, and its size varies with k so that kills land at every stage.
std::unique_ptr<GameData> NumberedRecord(int k) {
    // The result depends on k alone, so the parent can rebuild any record a killed writer left and
    // compare all of it. For k = 5: 5 coins, date "15", five skins, and three themes with 5, 6 and
    // 7 levels.
    auto data = std::make_unique<GameData>();
    data->coins = k;
    // Only odd records have a date, so both the present and the absent form get written.
    if (k % 2 == 1) data->date = std::to_string(10 + k % 20);
    std::deque<PurchasedSkinData> skins;
    for (int j = 0; j < k % 9; ++j)
        skins.emplace_back("Skin " + std::to_string(k) + "-" + std::to_string(j), static_cast<SkinType>(j % 4));
    data->_PurchasedSkinList = MyList<PurchasedSkinData>(std::move(skins));
    std::deque<ThemeProgessData> themes;
    for (int t = 0; t <= k % 3; ++t) {
        ThemeProgessData& theme = themes.emplace_back();
        theme.themeName = "Theme " + std::to_string(t);
        theme.maxLevel = (k + t) % 11;
        std::deque<LevelData> levels;
        for (int level = 0; level < theme.maxLevel; ++level)
            levels.emplace_back(level, (k + level) % 4, 0.25f * static_cast<float>(k) + static_cast<float>(level));
        theme._LevelData = MyList<LevelData>(std::move(levels));
    }
    data->_ThemeData = MyList<ThemeProgessData>(std::move(themes));
    return data;
}

// An unset variable, text that is no number, zero and negative values all give 200 trials.
int TrialCount() {
    const char* configured = std::getenv("VEXMOOR_SAVE_KILL_TRIALS");
    const int trials = configured != nullptr ? std::atoi(configured) : 0;
    return trials > 0 ? trials : 200;
}

class SaveSystemCrashTest : public SaveSystemTest {};

TEST_F(SaveSystemCrashTest, KilledWriterLeavesOldOrNewRecord) {
    // Record 0 has 0 coins, which matches the starting value of current below.
    GameData::ResetForTests(NumberedRecord(0));
    ASSERT_TRUE(SaveSystem::SavePlayer());
    // Kill delays spread over a few saves' time, measured here, so kills land inside writes
    // whatever the disk.
    const auto start = std::chrono::steady_clock::now();
    // If five saves average 2 ms, the longest delay becomes 3 * 2000 + 300 = 6300 microseconds.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(SaveSystem::SavePlayer());
    const auto saveTime = (std::chrono::steady_clock::now() - start) / 5;
    const auto maxDelay =
        std::chrono::duration_cast<std::chrono::microseconds>(3 * saveTime) + std::chrono::microseconds(300);

    const int trials = TrialCount();
    // The fixed seed repeats the same delays in each run, though where a kill lands still depends
    // on timing.
    std::mt19937 random(1223);
    std::uniform_int_distribution<long> delays(0, maxDelay.count());
    int current = 0;
    int killedMidWrite = 0;
    for (int trial = 0; trial < trials; ++trial) {
        // Clears what an earlier kill left, so that a temporary file found later belongs to this
        // trial.
        fs::remove(DataFolder() / "1223.dat.tmp");
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The writer: saves records current+1, current+2, ... and reports each one done.
            ::close(report[0]);
            ::alarm(30);  // never outlives a parent that failed to kill it
            for (int k = current + 1;; ++k) {
                GameData::ResetForTests(NumberedRecord(k));
                // _exit ends the child at once, without running the test framework's or the
                // parent's exit code in the copied process.
                if (!SaveSystem::SavePlayer()) ::_exit(2);
                // The number is sent only after its save has returned, so each number in the pipe
                // stands for a finished save.
                if (::write(report[1], &k, sizeof k) != sizeof k) ::_exit(3);
            }
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delays(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting makes sure the writer is gone before its files are examined.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A failed save or report ends with exit code 2 or 3, and the alarm with another signal,
        // so none of them passes for a proper kill.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "trial " << trial << ": writer failed";
        int done = current;
        // Reads up to the last report. The loop ends because both write ends are closed by now:
        // the parent closed its own and the child is dead.
        for (int k = 0; ::read(report[0], &k, sizeof k) == sizeof k;) done = k;
        ::close(report[0]);
        if (fs::exists(DataFolder() / "1223.dat.tmp")) ++killedMidWrite;

        const SaveCodec::Reading reading = SaveCodec::Decode(ReadBytes(SaveFile()));
        ASSERT_EQ(reading.verdict, Verdict::Good) << "trial " << trial << ": " << reading.fault;
        const int found = reading.record->coins;
        // A kill can fall after the new file is in place but before the report. If 9 was the last
        // number reported, the file may hold 9 or 10, but nothing older or newer.
        ASSERT_TRUE(found == done || found == done + 1)
            << "trial " << trial << ": record " << found << " after " << done << " finished saves";
        // The right coins could sit in an otherwise mixed record, so the whole content is
        // compared.
        ASSERT_EQ(SaveCodec::Encode(*reading.record), SaveCodec::Encode(*NumberedRecord(found)));
        if (fs::exists(BackupFile())) {
            const SaveCodec::Reading backup = SaveCodec::Decode(ReadBytes(BackupFile()));
            ASSERT_EQ(backup.verdict, Verdict::Good) << "trial " << trial << ": backup " << backup.fault;
            ASSERT_LE(backup.record->coins, found);
        }
        // The next writer goes on from what is on disk, so record numbers never fall from one
        // trial to the next.
        current = found;
    }
    EXPECT_GT(current, 0) << "the writers never finished a save: the test exercised nothing";
    // Guards the test itself: had every kill fallen between saves, the checks above would prove
    // little.
    EXPECT_GT(killedMidWrite, 0) << "no kill landed inside a write";

    // A new process reads the last record straight from the file, with nothing to recover.
    LogCapture log;
    // The children changed only their own copies of memory and this process still holds record 0,
    // so the number can only come from the file.
    EXPECT_EQ(Restart().coins, current);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "SAVE: "));
    EXPECT_TRUE(FilesStartingWith("1223.dat.damaged-").empty());
}

// A process killed while it recovers from the backup (setting the damaged file aside, reading
// the backup, writing the save file back) leaves the progress recoverable: the next start always
// gets the backup's record, from the rewritten save file or from the backup again.
TEST_F(SaveSystemCrashTest, KilledRecoveryLeavesTheBackupsRecord) {
    GameData::ResetForTests(NumberedRecord(40));
    ASSERT_TRUE(SaveSystem::SavePlayer());
    GameData::ResetForTests(NumberedRecord(41));
    ASSERT_TRUE(SaveSystem::SavePlayer());  // 40 is the backup
    const std::string backup = ReadBytes(BackupFile());
    const std::string expected = SaveCodec::Encode(*NumberedRecord(40));
    ASSERT_EQ(SaveCodec::Encode(*SaveCodec::Decode(backup).record), expected);

    const auto start = std::chrono::steady_clock::now();
    WriteBytes(SaveFile(), "{\"format\":\"vexmoor-save\",");
    Restart();
    const auto recoveryTime = std::chrono::steady_clock::now() - start;
    const auto maxDelay =
        std::chrono::duration_cast<std::chrono::microseconds>(2 * recoveryTime) + std::chrono::microseconds(300);

    const int trials = std::max(20, TrialCount() / 4);
    std::mt19937 random(41);
    std::uniform_int_distribution<long> delays(0, maxDelay.count());
    for (int trial = 0; trial < trials; ++trial) {
        // Damaged save, good backup, as a faulty machine leaves them.
        for (const fs::path& kept : FilesStartingWith("1223.dat.damaged-")) fs::remove(kept);
        WriteBytes(BackupFile(), backup);
        WriteBytes(SaveFile(), "{\"format\":\"vexmoor-save\",");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(30);
            GameData::ResetForTests();
            (void)GameData::GetInstance();  // the recovery
            ::_exit(0);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delays(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        LogCapture log;
        ASSERT_EQ(SaveCodec::Encode(Restart()), expected) << "trial " << trial << ": the progress is lost";
    }
}

}  // namespace
}  // namespace vexmoor
