#include "engine/platform/DataFolders.h"

#include "engine/debug/Log.h"
#include "src/debug/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Position matters: SetUp pushes the saved values in this order and TearDown pairs them up again
// by index.
constexpr const char* VARIABLES[] = {"VEXMOOR_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};

// Gives each test an empty scratch folder as its current directory, clears
// every variable that decides the folders, and puts back the environment, the
// current directory and the root afterwards.
class DataFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : VARIABLES) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt rather than as an empty string, because
            // TearDown has to tell "unset" from "set to nothing". The copy into a string is needed
            // too, since the pointer from getenv may not survive the unsetenv below.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        savedCwd_ = fs::current_path();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        std::replace(name.begin(), name.end(), '/', '-');  // parameterised names
        // The process id keeps test processes that run side by side apart, and the test name does
        // the same for tests within one process. For a table case the name reads
        // "ResolvesAndCreatesBothFolders/HomeDefaults", whose slash would otherwise add a nested
        // folder.
        scratch_ = fs::temp_directory_path() / ("vexmoor-datafolders-" + std::to_string(::getpid()) + "-" + name);
        // A run that died before TearDown may have left a folder of the same name behind, and its
        // contents would upset the checks that nothing exists yet.
        fs::remove_all(scratch_);
        fs::create_directories(scratch_);
        // Resolve symlinks (a /tmp link) so that expected and actual agree.
        scratch_ = fs::canonical(scratch_);
        fs::current_path(scratch_);
        DataFolders::ResetRoot();
        savedEcho_ = Log::Echo();
        Log::SetEcho(false);
    }

    void TearDown() override {
        Log::SetEcho(savedEcho_);
        DataFolders::ResetRoot();
        // Step out of the scratch folder before it is deleted, or the process would be left in a
        // directory that no longer exists.
        fs::current_path(savedCwd_);
        for (std::size_t i = 0; i < std::size(VARIABLES); ++i) {
            if (saved_[i]) {
                ::setenv(VARIABLES[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(VARIABLES[i]);
            }
        }
        // With an error_code the removal reports failure instead of throwing, so a leftover folder
        // does not fail a test that passed.
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    // "@" at the start of a value stands for the scratch folder.
    [[nodiscard]] std::string Expand(const std::string& value) const {
        // With a scratch folder of /tmp/s, "@/vh" becomes "/tmp/s/vh", while "rel/xd" and "" pass
        // through unchanged. That lets the table hold relative and empty values as well.
        if (!value.empty() && value[0] == '@') {
            return scratch_.string() + value.substr(1);
        }
        return value;
    }

    fs::path scratch_;

private:
    std::vector<std::optional<std::string>> saved_;
    fs::path savedCwd_;
    bool savedEcho_ = true;
};

// For the four variables null leaves the variable unset and "" sets it to an empty value. The
// table needs both, as an empty value is expected to behave like a missing one.
struct PrecedenceCase {
    // Doubles as the suffix of the generated test name, so it has to be unique in the table and
    // made of letters, digits or underscores.
    const char* name;
    const char* root;  // SetRoot argument, or null for none
    const char* vexmoorHome;
    const char* xdgData;
    const char* xdgConfig;
    const char* home;
    const char* expectedData;
    const char* expectedPreferences;
};

void PrintTo(const PrecedenceCase& c, std::ostream* out) {
    *out << c.name;
}

class DataFoldersPrecedenceTest : public DataFoldersTest, public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(DataFoldersPrecedenceTest, ResolvesAndCreatesBothFolders) {
    const PrecedenceCase& c = GetParam();
    const std::pair<const char*, const char*> env[] = {
        {"VEXMOOR_HOME", c.vexmoorHome},
        {"XDG_DATA_HOME", c.xdgData},
        {"XDG_CONFIG_HOME", c.xdgConfig},
        {"HOME", c.home},
    };
    for (const auto& [name, value] : env) {
        if (value) {
            ::setenv(name, Expand(value).c_str(), 1);
        }
    }
    if (c.root) {
        DataFolders::SetRoot(Expand(c.root));
    }

    // SetUp resolved the symlinks in the scratch path, so these can be compared with paths built
    // from the current directory, as in the "rel" and ".vexmoor" cases.
    const fs::path expectedData = Expand(c.expectedData);
    const fs::path expectedPreferences = Expand(c.expectedPreferences);
    EXPECT_EQ(DataFolders::DataPath(), expectedData);
    EXPECT_EQ(DataFolders::PreferencesPath(), expectedPreferences);
    // Has to run before Data() and Preferences() below, which create the folders.
    EXPECT_FALSE(fs::exists(expectedData)) << "the *Path queries create nothing";

    EXPECT_EQ(DataFolders::Data(), expectedData);
    EXPECT_EQ(DataFolders::Preferences(), expectedPreferences);
    EXPECT_TRUE(fs::is_directory(expectedData));
    EXPECT_TRUE(fs::is_directory(expectedPreferences));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataFoldersPrecedenceTest,
    ::testing::Values(
        PrecedenceCase{"SetRootBeatsEverything", "@/root", "@/vh", "@/xd", "@/xc", "@/home", "@/root/data",
                       "@/root/config"},
        PrecedenceCase{"RelativeSetRootIsTakenFromCwd", "rel", nullptr, nullptr, nullptr, "@/home", "@/rel/data",
                       "@/rel/config"},
        PrecedenceCase{"VexmoorHomeBeatsXdg", nullptr, "@/vh", "@/xd", "@/xc", "@/home", "@/vh/data", "@/vh/config"},
        PrecedenceCase{"EmptyVexmoorHomeCountsAsUnset", nullptr, "", "@/xd", "@/xc", "@/home", "@/xd/vexmoor",
                       "@/xc/vexmoor"},
        PrecedenceCase{"XdgBeatsHome", nullptr, nullptr, "@/xd", "@/xc", "@/home", "@/xd/vexmoor", "@/xc/vexmoor"},
        PrecedenceCase{"XdgDataAloneMovesOnlyData", nullptr, nullptr, "@/xd", nullptr, "@/home", "@/xd/vexmoor",
                       "@/home/.config/vexmoor"},
        PrecedenceCase{"XdgConfigAloneMovesOnlyPreferences", nullptr, nullptr, nullptr, "@/xc", "@/home",
                       "@/home/.local/share/vexmoor", "@/xc/vexmoor"},
        PrecedenceCase{"RelativeXdgIsIgnored", nullptr, nullptr, "rel/xd", "rel/xc", "@/home",
                       "@/home/.local/share/vexmoor", "@/home/.config/vexmoor"},
        PrecedenceCase{"HomeDefaults", nullptr, nullptr, nullptr, nullptr, "@/home", "@/home/.local/share/vexmoor",
                       "@/home/.config/vexmoor"},
        PrecedenceCase{"NoHomeFallsBackToCwd", nullptr, nullptr, nullptr, nullptr, nullptr, "@/.vexmoor/data",
                       "@/.vexmoor/config"},
        PrecedenceCase{"EmptyHomeCountsAsUnset", nullptr, nullptr, nullptr, nullptr, "", "@/.vexmoor/data",
                       "@/.vexmoor/config"}),
    [](const ::testing::TestParamInfo<PrecedenceCase>& info) { return std::string(info.param.name); });

TEST_F(DataFoldersTest, ResetRootAndEmptyRootHandBackToTheEnvironment) {
    ::setenv("VEXMOOR_HOME", (scratch_ / "vh").c_str(), 1);
    EXPECT_FALSE(DataFolders::Root().has_value());

    // The root now outranks VEXMOOR_HOME, which stays set throughout, so clearing the root should
    // make "vh" show through again.
    DataFolders::SetRoot(scratch_ / "root");
    ASSERT_TRUE(DataFolders::Root().has_value());
    EXPECT_EQ(*DataFolders::Root(), scratch_ / "root");
    EXPECT_EQ(DataFolders::DataPath(), scratch_ / "root" / "data");

    DataFolders::ResetRoot();
    EXPECT_FALSE(DataFolders::Root().has_value());
    EXPECT_EQ(DataFolders::DataPath(), scratch_ / "vh" / "data");

    // Set a real root first, so that the empty one has something to clear.
    DataFolders::SetRoot(scratch_ / "root");
    DataFolders::SetRoot("");
    EXPECT_FALSE(DataFolders::Root().has_value());
    EXPECT_EQ(DataFolders::PreferencesPath(), scratch_ / "vh" / "config");
}

TEST_F(DataFoldersTest, EnvironmentIsReadOnEveryCall) {
    ::setenv("VEXMOOR_HOME", (scratch_ / "first").c_str(), 1);
    // Had this first answer been cached, the second expectation would still see "first".
    EXPECT_EQ(DataFolders::DataPath(), scratch_ / "first" / "data");
    ::setenv("VEXMOOR_HOME", (scratch_ / "second").c_str(), 1);
    EXPECT_EQ(DataFolders::DataPath(), scratch_ / "second" / "data");
}

TEST_F(DataFoldersTest, CreationFailureIsLoggedOnceAndPathStillReturned) {
    DataFolders::SetRoot(scratch_);
    // A plain file where the folder should go makes creation fail, even as root.
    std::ofstream(scratch_ / "data") << "in the way";

    Log::ForgetOnceKeys();  // a repeated run reuses the same path
    // Has to be in place before the first Data() call, the one expected to log.
    const LogCapture capture;
    EXPECT_EQ(DataFolders::Data(), scratch_ / "data");
    EXPECT_EQ(DataFolders::Data(), scratch_ / "data");
    // Two failing calls, one warning: the repeat for the same path stays silent while the path is
    // still returned.
    EXPECT_EQ(capture.Count(LogLevel::Warning, "PLATFORM: "), 1u);
    EXPECT_TRUE(capture.Contains((scratch_ / "data").string()));

    // The other folder is unaffected.
    EXPECT_TRUE(fs::is_directory(DataFolders::Preferences()));
    // Counts without regard to level, so creating the preferences folder may not add a line of any
    // kind under this prefix.
    EXPECT_EQ(capture.Count("PLATFORM: "), 1u);
}

}  // namespace
}  // namespace engine
