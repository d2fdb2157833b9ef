#include "engine/prefs/Prefs.h"

#include "engine/debug/Log.h"
#include "engine/platform/DataFolders.h"
#include "src/debug/LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Points the store at an empty folder of its own for each test and removes it
// afterwards. Echo is off: several tests provoke warnings on purpose.
class PrefsTest : public ::testing::Test {
protected:
    // The folder name joins process id, suite and test name, so test processes running in parallel
    // don't delete each other's files. The old echo setting is read before it is switched off, and
    // Reload comes last so that it works against the new root instead of values left by an earlier
    // test.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // A parameterised suite is named like "Table/PrefsDamagedFileTest". Left in, the slash
        // would turn the folder name into nested folders.
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised names
        root_ = fs::temp_directory_path() / ("vexmoor-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(root_);
        savedEcho_ = Log::Echo();
        Log::SetEcho(false);
        DataFolders::SetRoot(root_);
        Prefs::Reload();
    }

    void TearDown() override {
        DataFolders::ResetRoot();
        Log::SetEcho(savedEcho_);
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }

    // Built by hand from root_ instead of asking Prefs, so the tests check the location
    // independently. It stays on the test's first root even after a test moves the data root
    // elsewhere.
    [[nodiscard]] fs::path File() const { return root_ / "config" / "prefs.json"; }

    // The stream is a temporary, so it is flushed and closed before the function returns and a
    // following Reload sees all the bytes. Binary mode keeps damaged input exactly as given.
    void WriteFile(const std::string& bytes) const {
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    // Gives an empty string if the file can't be opened.
    [[nodiscard]] std::string ReadFile() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Everything in the preferences folder except prefs.json itself.
    [[nodiscard]] std::vector<std::string> StrayFiles() const {
        std::vector<std::string> stray;
        // With an error code, a missing folder gives an empty list instead of an exception.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(File().parent_path(), error)) {
            if (entry.path().filename() != "prefs.json") {
                stray.push_back(entry.path().filename().string());
            }
        }
        return stray;
    }

    fs::path root_;

private:
    bool savedEcho_ = true;
};

using Stored = std::variant<int, float, std::string>;

// The alternative held by value decides which setter and getter are used: 2 goes through the int
// pair, 2.0f through the float pair.
struct RoundTripCase {
    const char* key;
    Stored value;
};

void Set(const RoundTripCase& c) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
                Prefs::SetInt(c.key, value);
            } else if constexpr (std::is_same_v<T, float>) {
                Prefs::SetFloat(c.key, value);
            } else {
                Prefs::SetString(c.key, value);
            }
        },
        c.value);
}

// Checks the stored value with its own getter, and that the other two getters
// return their defaults.
void ExpectStored(const RoundTripCase& c) {
    SCOPED_TRACE(c.key);
    // The getters' defaults below (-7, -7.5f, "none") must differ from every value passed in.
    // Otherwise a lost value would look the same as a stored one.
    EXPECT_TRUE(Prefs::HasKey(c.key));
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) {
                EXPECT_EQ(Prefs::GetInt(c.key, -7), value);
                EXPECT_EQ(Prefs::GetFloat(c.key, -7.5f), -7.5f);
                EXPECT_EQ(Prefs::GetString(c.key, "none"), "none");
            } else if constexpr (std::is_same_v<T, float>) {
                // Compared exactly, without a tolerance: a float has to come back from its text
                // form as the same value.
                EXPECT_EQ(Prefs::GetFloat(c.key, -7.5f), value);
                EXPECT_EQ(Prefs::GetInt(c.key, -7), -7);
                EXPECT_EQ(Prefs::GetString(c.key, "none"), "none");
            } else {
                EXPECT_EQ(Prefs::GetString(c.key, "none"), value);
                EXPECT_EQ(Prefs::GetInt(c.key, -7), -7);
                EXPECT_EQ(Prefs::GetFloat(c.key, -7.5f), -7.5f);
            }
        },
        c.value);
}

// Keys must be unique, because the test sets all the cases before checking any of them. The values
// sit at the edges: both int limits, the smallest denormal and the largest float, text that needs
// JSON escapes, non-ASCII UTF-8, an empty key, and a key with the two characters that JSON
// pointers escape.
const std::vector<RoundTripCase>& RoundTripCases() {
    static const std::vector<RoundTripCase> cases = {
        {"DIFFICULTY", 2},
        {"INT_MIN", INT_MIN},
        {"INT_MAX", INT_MAX},
        {"ZERO_INT", 0},
        // Whole floats must stay floats, not turn into ints in the file.
        {"WHOLE_FLOAT", 2.0f},
        {"VOLUME", 0.1f},
        {"NEGATIVE", -1234.5678f},
        {"TINY", std::numeric_limits<float>::denorm_min()},
        {"HUGE", std::numeric_limits<float>::max()},
        {"NAME", std::string("Bones")},
        {"EMPTY", std::string()},
        {"ESCAPES", std::string("quote \" backslash \\ newline \n tab \t")},
        {"UNICODE", std::string("sk\xc3\xa9l\xc3\xa9ton \xe2\x98\xa0")},
        {"", std::string("empty key")},
        {"path/like~key", 5},
    };
    return cases;
}

TEST_F(PrefsTest, EveryTypeSurvivesSaveAndReloadWithItsType) {
    for (const RoundTripCase& c : RoundTripCases()) {
        Set(c);
    }
    for (const RoundTripCase& c : RoundTripCases()) {
        ExpectStored(c);  // in memory, before any file exists
    }
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    for (const RoundTripCase& c : RoundTripCases()) {
        ExpectStored(c);
    }
}

TEST_F(PrefsTest, FileNamesEachValuesType) {
    Prefs::SetInt("DIFFICULTY", 2);
    Prefs::SetFloat("VOLUME", 0.1f);
    Prefs::SetString("NAME", "Bones");
    ASSERT_TRUE(Prefs::Save());

    // Floats are written in their shortest form, readable by hand.
    const nlohmann::json expected = {
        {"DIFFICULTY", {{"int", 2}}}, {"VOLUME", {{"float", 0.1}}}, {"NAME", {{"string", "Bones"}}}};
    // Comparing parsed JSON ignores whitespace and key order. The expected 0.1 is a double, so a
    // float merely widened on saving, about 0.100000001490116, would not match.
    EXPECT_EQ(nlohmann::json::parse(ReadFile()), expected);
    EXPECT_EQ(Prefs::FilePath(), File());
}

// ExpectStored also asks the getters of the other types, so a leftover value of the earlier type
// under the same key would be caught.
TEST_F(PrefsTest, SettingAnotherTypeReplacesValueAndType) {
    Prefs::SetInt("SLOT", 3);
    Prefs::SetString("SLOT", "three");
    ExpectStored({"SLOT", std::string("three")});
    Prefs::SetFloat("SLOT", 3.5f);
    ExpectStored({"SLOT", 3.5f});
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    ExpectStored({"SLOT", 3.5f});
}

TEST_F(PrefsTest, MissingKeysReadAsDefaults) {
    EXPECT_FALSE(Prefs::HasKey("NOPE"));
    EXPECT_EQ(Prefs::GetInt("NOPE"), 0);
    EXPECT_EQ(Prefs::GetInt("NOPE", 9), 9);
    EXPECT_EQ(Prefs::GetFloat("NOPE"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("NOPE", 1.5f), 1.5f);
    EXPECT_EQ(Prefs::GetString("NOPE"), "");
    EXPECT_EQ(Prefs::GetString("NOPE", "fallback"), "fallback");
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheFileOnSave) {
    Prefs::SetInt("KEEP", 1);
    Prefs::SetInt("DROP", 2);
    Prefs::SetString("ALSO", "x");
    ASSERT_TRUE(Prefs::Save());

    Prefs::DeleteKey("DROP");
    Prefs::DeleteKey("NEVER_SET");  // no effect, no failure
    EXPECT_FALSE(Prefs::HasKey("DROP"));
    EXPECT_EQ(Prefs::GetInt("DROP", -1), -1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_TRUE(Prefs::HasKey("KEEP"));
    EXPECT_TRUE(Prefs::HasKey("ALSO"));
    EXPECT_FALSE(Prefs::HasKey("DROP"));

    // DeleteAll clears memory at once, but like DeleteKey it needs a Save before a Reload can
    // confirm it.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("KEEP"));
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("KEEP"));
    EXPECT_FALSE(Prefs::HasKey("ALSO"));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnReload) {
    Prefs::SetInt("SAVED", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("SAVED", 2);
    Prefs::SetInt("UNSAVED", 3);
    // The saved 1 is first overwritten with 2 and then deleted, both in memory only. Reload must
    // undo both and bring back 1.
    Prefs::DeleteKey("SAVED");
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("SAVED"), 1);
    EXPECT_FALSE(Prefs::HasKey("UNSAVED"));
}

TEST_F(PrefsTest, NothingReachesDiskWithoutSave) {
    Prefs::SetInt("DIFFICULTY", 2);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, FileWrittenBeforeFirstAccessIsRead) {
    WriteFile(R"({"DIFFICULTY": {"int": 4}, "VOLUME": {"float": 1}})");
    Prefs::Reload();  // as a fresh process would start
    EXPECT_EQ(Prefs::GetInt("DIFFICULTY"), 4);
    // A hand-written whole number under "float" is still a float.
    EXPECT_EQ(Prefs::GetFloat("VOLUME"), 1.0f);
}

// A missing file is the normal first start and stays silent, unlike a file that exists but is
// empty, which the EmptyFile case expects to warn.
TEST_F(PrefsTest, MissingFileReadsAsEmptyWithoutWarning) {
    const LogCapture capture;
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("ANY"));
    EXPECT_TRUE(capture.Lines().empty());
}

// No Reload is called here: changing the root alone must switch the store to the other folder's
// values. Each value is saved before the root moves on, so the two files hold 1 and 2.
TEST_F(PrefsTest, MovingTheRootReadsTheOtherFolder) {
    Prefs::SetInt("WHERE", 1);
    ASSERT_TRUE(Prefs::Save());

    // Lies inside root_, so TearDown removes it too.
    const fs::path other = root_ / "other-profile";
    DataFolders::SetRoot(other);
    EXPECT_FALSE(Prefs::HasKey("WHERE"));
    Prefs::SetInt("WHERE", 2);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::exists(other / "config" / "prefs.json"));

    DataFolders::SetRoot(root_);
    EXPECT_EQ(Prefs::GetInt("WHERE"), 1);
    DataFolders::SetRoot(other);
    EXPECT_EQ(Prefs::GetInt("WHERE"), 2);
}

// The first save writes over 5000 characters of values, the second a single small entry. Old bytes
// left at the end of the file would make the parse fail.
TEST_F(PrefsTest, SaveReplacesALongerOldFileAndLeavesNoTemporaryFile) {
    for (int i = 0; i < 50; ++i) {
        Prefs::SetString("KEY" + std::to_string(i), std::string(100, 'x'));
    }
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteAll();
    Prefs::SetInt("ONLY", 1);
    ASSERT_TRUE(Prefs::Save());

    EXPECT_EQ(nlohmann::json::parse(ReadFile()), nlohmann::json({{"ONLY", {{"int", 1}}}}));
    EXPECT_TRUE(StrayFiles().empty());
}

// A save writes a new file beside the old one and renames it over it, so a file it wrote has
// another inode than the file there just before.
struct RepeatedSaveCase {
    const char* name;
    // Between the two saves: what happens to the store or to the file behind its back.
    void (*between)(const fs::path& file);
    bool rewritten;  // whether the second save must write the file again
};

void PrintTo(const RepeatedSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsRepeatedSaveTest : public PrefsTest, public ::testing::WithParamInterface<RepeatedSaveCase> {};

TEST_P(PrefsRepeatedSaveTest, WritesOnlyWhatTheFileDoesNotHold) {
    Prefs::SetInt("DIFFICULTY", 2);
    Prefs::SetString("NAME", "Bones");
    ASSERT_TRUE(Prefs::Save());
    const std::string saved = ReadFile();
    const auto inode = [this] {
        struct stat info {};
        return ::stat(File().c_str(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    GetParam().between(File());
    const ino_t before = inode();

    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(inode() != before, GetParam().rewritten);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("DIFFICULTY"), 2);
    EXPECT_EQ(Prefs::GetString("NAME"), "Bones");
    EXPECT_EQ(ReadFile(), saved) << "the file holds the store's values whatever happened to it";
    EXPECT_TRUE(StrayFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrefsRepeatedSaveTest,
    ::testing::Values(
        RepeatedSaveCase{"NothingChanged", [](const fs::path&) {}, false},
        RepeatedSaveCase{"ValueSetToWhatItWas", [](const fs::path&) { Prefs::SetInt("DIFFICULTY", 2); }, false},
        RepeatedSaveCase{"ValueChangedAndBack",
                         [](const fs::path&) {
                             Prefs::SetInt("DIFFICULTY", 3);
                             ASSERT_TRUE(Prefs::Save());
                             Prefs::SetInt("DIFFICULTY", 2);
                         },
                         true},
        RepeatedSaveCase{"FileRemoved", [](const fs::path& file) { fs::remove(file); }, true},
        RepeatedSaveCase{"FileReplaced",
                         [](const fs::path& file) {
                             const fs::path other = file.string() + ".other";
                             fs::copy_file(file, other);
                             fs::rename(other, file);
                         },
                         true},
        RepeatedSaveCase{"FileOverwrittenInPlaceWithOtherBytesOfTheSameSize",
                         [](const fs::path& file) {
                             std::fstream io(file, std::ios::binary | std::ios::in | std::ios::out);
                             io.seekp(0, std::ios::end);
                             const auto size = static_cast<std::size_t>(io.tellp());
                             io.seekp(0);
                             io << std::string(size, ' ');
                         },
                         true},
        RepeatedSaveCase{"FileCutShort", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },
                         true}),
    [](const ::testing::TestParamInfo<RepeatedSaveCase>& info) { return std::string(info.param.name); });

// JSON has no numbers for infinity or NaN. Each refused call logs one warning and leaves the
// earlier 0.25 in place.
TEST_F(PrefsTest, NonFiniteFloatIsRefused) {
    Prefs::SetFloat("VOLUME", 0.25f);
    const LogCapture capture;
    Prefs::SetFloat("VOLUME", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("VOLUME", std::nanf(""));
    EXPECT_EQ(Prefs::GetFloat("VOLUME"), 0.25f);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "PREFS: "), 2u);
}

// bytes is a std::string because one case contains a null byte, which would cut a plain C string
// short. name becomes part of the test name, so GoogleTest accepts only letters, digits and
// underscores in it.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamagedCase. Failures then show the case name instead of raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

// Uses WithParamInterface because PrefsTest already derives from testing::Test, and TestWithParam
// would add a second Test base.
class PrefsDamagedFileTest : public PrefsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(PrefsDamagedFileTest, ReadsAsEmptyWithOneWarningNamingTheFile) {
    WriteFile(GetParam().bytes);
    const LogCapture capture;
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("DIFFICULTY"));
    EXPECT_EQ(Prefs::GetInt("DIFFICULTY", -1), -1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "PREFS: "), 1u);
    EXPECT_TRUE(capture.Contains(File().string()));
    // The one warning must also be the only line logged at any level, so the lookups above may not
    // report the damage again.
    EXPECT_EQ(capture.Lines().size(), 1u);

    // The store still works and the next save replaces the damaged file.
    Prefs::SetInt("DIFFICULTY", 3);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("DIFFICULTY"), 3);
    // Still the same single line: neither the save nor reading the repaired file may log anything.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

// The cases go from unparsable bytes through a wrong top-level type to a single bad entry. The
// length 11 is spelled out because the garbage starts with a null byte and would otherwise become
// an empty string. The numbers are valid JSON that doesn't fit the type: 3000000000 is above
// INT_MAX (2147483647), and 1e300 fits a double but not a float.
INSTANTIATE_TEST_SUITE_P(
    Table, PrefsDamagedFileTest,
    ::testing::Values(DamagedCase{"EmptyFile", ""},
                      DamagedCase{"GarbageBytes", std::string("\x00\xff\x13garbage\x80", 11)},
                      DamagedCase{"TruncatedJson", R"({"DIFFICULTY": {"int": 2)"},
                      DamagedCase{"TopLevelArray", R"([{"DIFFICULTY": {"int": 2}}])"},
                      DamagedCase{"TopLevelNumber", "42"}, DamagedCase{"EntryNotAnObject", R"({"DIFFICULTY": 2})"},
                      DamagedCase{"UnknownTypeTag", R"({"DIFFICULTY": {"long": 2}})"},
                      DamagedCase{"WrongValueType", R"({"DIFFICULTY": {"int": "two"}})"},
                      DamagedCase{"FractionUnderInt", R"({"DIFFICULTY": {"int": 2.5}})"},
                      DamagedCase{"IntOutOfRange", R"({"DIFFICULTY": {"int": 3000000000}})"},
                      DamagedCase{"NegativeIntOutOfRange", R"({"DIFFICULTY": {"int": -3000000000}})"},
                      DamagedCase{"FloatOutOfRange", R"({"DIFFICULTY": {"float": 1e300}})"},
                      DamagedCase{"BoolUnderFloat", R"({"DIFFICULTY": {"float": true}})"},
                      DamagedCase{"TwoTypeTags", R"({"DIFFICULTY": {"int": 2, "float": 2.0}})"},
                      DamagedCase{"EmptyEntry", R"({"DIFFICULTY": {}})"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

// What is no preference file at all is read as none, at once: a FIFO would block the game at
// start, a link to a device would be read for ever, a huge file would fill the memory.
TEST_F(PrefsTest, AFileThatIsNoPreferenceFileReadsAsEmptyAtOnce) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        const char* says;
    };
    const Case cases[] = {
        {"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
        {"LinkToADevice", [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "not a regular file"},
        {"Huge",
         [](const std::filesystem::path& f) {
             std::ofstream{f}.close();
             std::filesystem::resize_file(f, (std::uint64_t{1} << 20) + 1);
         },
         "larger than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::create_directories(File().parent_path());
        std::filesystem::remove(File());
        c.plant(File());
        const LogCapture capture;
        Prefs::Reload();
        EXPECT_FALSE(Prefs::HasKey("DIFFICULTY"));
        EXPECT_EQ(capture.Count(LogLevel::Warning,
                                "PREFS: Failed to read preference file " + File().string() + ": " + c.says),
                  1u);
        std::filesystem::remove(File());
    }
}

TEST_F(PrefsTest, DamagedEntriesAreSkippedAndGoodOnesKept) {
    WriteFile(R"({"GOOD": {"int": 1}, "BAD/ONE": {"int": "x"},
                "ALSO_GOOD": {"string": "y"}, "BAD_TWO": null})");
    const LogCapture capture;
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("GOOD"), 1);
    EXPECT_EQ(Prefs::GetString("ALSO_GOOD"), "y");
    EXPECT_FALSE(Prefs::HasKey("BAD/ONE"));
    EXPECT_FALSE(Prefs::HasKey("BAD_TWO"));
    // Two bad entries share one warning, which carries the count.
    ASSERT_EQ(capture.Count(LogLevel::Warning, "PREFS: "), 1u);
    EXPECT_TRUE(capture.Contains("skipped 2"));
    // The fault is located by JSON pointer, with '/' escaped.
    EXPECT_TRUE(capture.Contains("/BAD~1ONE"));
}

// block is a plain function pointer, so the lambdas in the table can't capture anything and get
// the folder as an argument.
struct FailedSaveCase {
    const char* name;
    // Puts something in the way of the save, in the folder of `root`.
    void (*block)(const fs::path& root);
};

void PrintTo(const FailedSaveCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsFailedSaveTest : public PrefsTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(PrefsFailedSaveTest, LogsAndKeepsValuesInMemory) {
    Prefs::SetInt("DIFFICULTY", 2);
    // Runs after SetInt and before Save, so the value is already in memory when the save fails.
    GetParam().block(root_);

    const LogCapture capture;
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(capture.Count(LogLevel::Warning, "PREFS: Failed to save"), 1u);
    EXPECT_TRUE(capture.Contains(File().string()));
    EXPECT_EQ(Prefs::GetInt("DIFFICULTY"), 2);

    // No half-written temporary file is left behind.
    std::vector<std::string> leftovers;
    // When config is a regular file the iterator fails, the error is ignored and the list stays
    // empty. When prefs.json is a folder, the listing shows it, and no name may contain ".tmp".
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root_ / "config", error)) {
        leftovers.push_back(entry.path().filename().string());
    }
    for (const std::string& name : leftovers) {
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// Both blocks work as root, which ignores file permissions.
INSTANTIATE_TEST_SUITE_P(Table, PrefsFailedSaveTest,
                         ::testing::Values(FailedSaveCase{"FolderIsAFile",
                                                          [](const fs::path& root) {
                                                              // SetUp only removes the root folder, so it has to
                                                              // be created before a file can be put in it.
                                                              fs::create_directories(root);
                                                              std::ofstream(root / "config") << "in the way";
                                                          }},
                                           FailedSaveCase{"FileIsAFolder",
                                                          [](const fs::path& root) {
                                                              // A file can't be renamed over a folder, and the
                                                              // child keeps that folder from being empty, so a
                                                              // plain remove can't clear it either.
                                                              fs::create_directories(root / "config" / "prefs.json" /
                                                                                     "child");
                                                          }}),
                         [](const ::testing::TestParamInfo<FailedSaveCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace engine
