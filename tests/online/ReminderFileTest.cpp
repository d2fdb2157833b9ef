#include "online/ReminderFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>  // mkfifo

#include <filesystem>
#include <string>

#include "src/debug/LogCapture.h"
#include "support/LogTestSupport.h"
#include "support/ProgressTestSupport.h"
#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

ReminderRecord SampleRecord() {
    ReminderRecord record;
    record.Channels.push_back({.Id = "channel_id",
                               .Name = "Default Channel",
                               .Description = "Generic notifications",
                               .Importance = 3,
                               .CanShowBadge = false,
                               .EnableLights = true,
                               .EnableVibration = false,
                               .CanBypassDnd = true});
    record.Pending.push_back({.Id = 7,
                              .ChannelId = "channel_id",
                              .Title = "Vexmoor",
                              .Text = "Around 3-5% of players can finish this game. Did you?",
                              .SmallIcon = "logo_small",
                              .LargeIcon = "",
                              .FireTime = 1798877880});
    record.Shown = {12, 4000000000u};
    record.NextId = 8;
    return record;
}

// A good file with `from` replaced by `to` (the first occurrence).
std::string Edited(const std::string& from, const std::string& to) {
    std::string bytes = ReminderFile::Encode(SampleRecord());
    const auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

class ReminderFileTest : public log_test::QuietLogTest {
protected:
    testsupport::ScratchFolder folder{"reminders"};
    fs::path file = folder / "reminders.json";
};

TEST_F(ReminderFileTest, ARecordWrittenIsReadBackWhole) {
    std::string fault;
    ASSERT_TRUE(ReminderFile::Write(file, SampleRecord(), fault)) << fault;
    EXPECT_EQ(ReminderFile::Read(file), SampleRecord());
    // Only the file itself is left: the temporary file was renamed into place.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.Path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(ReminderFileTest, NoFileIsAnEmptyRecordWithoutAWord) {
    engine::LogCapture log;
    EXPECT_EQ(ReminderFile::Read(file), ReminderRecord{});
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ReminderFileTest, ContentThatIsNotAGoodRecordIsRejectedSayingWhere) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* fault;  // a fragment of what Decode says
    };
    const std::string tooMany = [] {
        ReminderRecord record = SampleRecord();
        for (int i = 0; i < 64; ++i) record.Pending.push_back(record.Pending.front());
        return ReminderFile::Encode(record);
    }();
    const Case cases[] = {
        {"not JSON", "{\"format\": \"vexmoor-reminders\", ", "not JSON"},
        {"invalid UTF-8", "{\"format\": \"vexmoor-\xff\"}", "not JSON"},
        {"a list", "[1, 2]", "not an object"},
        {"another program's file", Edited("vexmoor-reminders", "someone-else"), "format"},
        {"no format", "{\"version\": 1}", "format"},
        {"a later version", Edited("\"version\": 1", "\"version\": 2"), "version"},
        {"a text that is a number", Edited("\"Vexmoor\"", "17"), "pending[0].title"},
        {"markup in a text", Edited("Did you?", "<b>Did</b> you?"), "pending[0].text"},
        {"a control character", Edited("Did you?", "Did\\u0007 you?"), "pending[0].text"},
        {"a path for an icon", Edited("logo_small", "../../../etc/passwd"), "pending[0].smallIcon"},
        {"a fire time before 1970", Edited("1798877880", "-5"), "pending[0].fireTime"},
        {"a fire time that is a fraction", Edited("1798877880", "1.5"), "pending[0].fireTime"},
        {"id zero", Edited("\"id\": 7", "\"id\": 0"), "pending[0].id"},
        {"an importance off the scale", Edited("\"importance\": 3", "\"importance\": 9"), "channels[0].importance"},
        {"a flag that is a word", Edited("\"lights\": true", "\"lights\": \"yes\""), "channels[0].lights"},
        {"a shown id of zero", Edited("12,", "0,"), "shown[0]"},
        {"too many pending", tooMany, "more than 64"},
        {"pending not a list", Edited("\"pending\": [", "\"pending\": \"none\", \"unused\": ["), "pending"},
    };
    for (const Case& c : cases) {
        std::string fault;
        EXPECT_EQ(ReminderFile::Decode(c.bytes, fault), std::nullopt) << c.what;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.what << ": " << fault;
    }
}

// Whatever is in the file's place, reading it gives an empty record and one warning per process.
TEST_F(ReminderFileTest, ADamagedHugeOrForeignFileReadsAsEmptyLoggedOnce) {
    struct Case {
        const char* what;
        std::function<void()> plant;
    };
    const fs::path target = folder / "elsewhere.json";
    const Case cases[] = {
        {"damaged", [&] { WriteBytes(file, ReminderFile::Encode(SampleRecord()).substr(0, 100)); }},
        {"huge", [&] { WriteBytes(file, std::string(ReminderFile::MAX_FILE_BYTES + 1, ' ')); }},
        {"huge but well-formed",
         [&] {
             std::string bytes = ReminderFile::Encode(SampleRecord());
             bytes.insert(1, ReminderFile::MAX_FILE_BYTES, ' ');
             WriteBytes(file, bytes);
         }},
        {"foreign", [&] { WriteBytes(file, "{\"format\": \"photos\", \"version\": 1}"); }},
        {"a folder", [&] { fs::create_directory(file); }},
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to a good file",
         [&] {
             std::string fault;
             ASSERT_TRUE(ReminderFile::Write(target, SampleRecord(), fault));
             fs::create_symlink(target, file);
         }},
    };
    for (const Case& c : cases) {
        fs::remove_all(file);
        engine::Log::ForgetOnceKeys();
        c.plant();
        engine::LogCapture log;
        EXPECT_EQ(ReminderFile::Read(file), ReminderRecord{}) << c.what;
        EXPECT_EQ(ReminderFile::Read(file), ReminderRecord{}) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "NOTIFY: " + file.string()), 1u) << c.what;
    }
}

TEST_F(ReminderFileTest, AWriteReplacesALinkInsteadOfWritingThroughIt) {
    const fs::path target = folder / "elsewhere.json";
    WriteBytes(target, "keep me");
    fs::create_symlink(target, file.string() + ".tmp-" + std::to_string(::getpid()));  // the temporary name
    std::string fault;
    ASSERT_TRUE(ReminderFile::Write(file, SampleRecord(), fault)) << fault;
    EXPECT_EQ(ReadBytes(target), "keep me");
    EXPECT_EQ(ReminderFile::Read(file), SampleRecord());
}

TEST_F(ReminderFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
    std::string fault;
    ASSERT_TRUE(ReminderFile::Write(file, SampleRecord(), fault)) << fault;
    const std::string before = ReadBytes(file);
    // The temporary name is taken by a folder with something in it: it cannot be replaced.
    const fs::path blocked = file.string() + ".tmp-" + std::to_string(::getpid());
    fs::create_directories(blocked / "inside");
    ReminderRecord other;
    other.NextId = 99;
    EXPECT_FALSE(ReminderFile::Write(file, other, fault));
    EXPECT_NE(fault.find("cannot create"), std::string::npos) << fault;
    EXPECT_EQ(ReadBytes(file), before);
}

TEST_F(ReminderFileTest, PlainTextAndNamesAreWhatTheFileMayHold) {
    EXPECT_TRUE(ReminderFile::IsPlainText("It's been a long time.."));
    EXPECT_TRUE(ReminderFile::IsPlainText(""));
    EXPECT_FALSE(ReminderFile::IsPlainText("a & b"));
    EXPECT_FALSE(ReminderFile::IsPlainText("line\nbreak"));
    EXPECT_FALSE(ReminderFile::IsPlainText(std::string(ReminderFile::MAX_TEXT_BYTES + 1, 'a')));
    EXPECT_TRUE(ReminderFile::IsName("logo_small"));
    EXPECT_FALSE(ReminderFile::IsName(""));
    EXPECT_FALSE(ReminderFile::IsName("logo.png"));
    EXPECT_FALSE(ReminderFile::IsName("../logo"));
    EXPECT_FALSE(ReminderFile::IsName(std::string(ReminderFile::MAX_NAME_BYTES + 1, 'a')));
}

}  // namespace
}  // namespace vexmoor
