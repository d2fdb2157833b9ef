// Reading asset files: a file read again gives its earlier parse only while its bytes are the
// same; anything else about it is read and reported afresh.
#include "src/assets/FileLoadContext.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/debug/Log.h"
#include "src/debug/LogCapture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileLoadContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("vexmoor-fileload-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "Asset.json";
        savedEcho_ = Log::Echo();
        Log::SetEcho(false);
    }
    void TearDown() override {
        Log::SetEcho(savedEcho_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // Rewrites the file in place (same inode), as an editor saving over it may.
    void Write(const std::string& bytes) const { std::ofstream(file_, std::ios::binary) << bytes; }

    fs::path folder_;
    fs::path file_;
    bool savedEcho_ = true;
};

TEST_F(FileLoadContextTest, AFileReadAgainUnchangedGivesTheSameDocument) {
    Write(R"({"type": "FloatVariable", "fields": {"Value": 1.5}})");
    const auto first = FileLoadContext::ReadJsonFile(file_);
    ASSERT_NE(first, nullptr);
    const auto second = FileLoadContext::ReadJsonFile(file_);
    EXPECT_EQ(second, first) << "parsed once";
    EXPECT_EQ((*second)["fields"]["Value"], 1.5);
}

TEST_F(FileLoadContextTest, AChangedFileIsParsedAnew) {
    Write(R"({"value": 1})");
    ASSERT_EQ((*FileLoadContext::ReadJsonFile(file_))["value"], 1);
    Write(R"({"value": 2})");  // same size, in the same place, at once
    EXPECT_EQ((*FileLoadContext::ReadJsonFile(file_))["value"], 2);
    Write(R"({"value": 2, "more": true})");
    EXPECT_EQ((*FileLoadContext::ReadJsonFile(file_))["more"], true);
}

TEST_F(FileLoadContextTest, ABrokenOrMissingFileIsReportedAtEveryRead) {
    Write(R"({"value": 1})");
    ASSERT_NE(FileLoadContext::ReadJsonFile(file_), nullptr);
    Write(R"({"value": )");
    const LogCapture log;
    EXPECT_EQ(FileLoadContext::ReadJsonFile(file_), nullptr);
    EXPECT_EQ(FileLoadContext::ReadJsonFile(file_), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "not valid JSON"), 2u);
    fs::remove(file_);
    EXPECT_EQ(FileLoadContext::ReadJsonFile(file_), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Asset.json: not found"));
    Write(R"({"value": 3})");
    ASSERT_NE(FileLoadContext::ReadJsonFile(file_), nullptr);
    EXPECT_EQ((*FileLoadContext::ReadJsonFile(file_))["value"], 3) << "a repaired file reads again";
}

// What is no asset file at all is refused at once: a FIFO would block the loader for ever, a
// device would never end, a huge file would fill the memory.
TEST_F(FileLoadContextTest, OnlyARegularFileOfBoundedSizeIsRead) {
    const fs::path fifo = folder_ / "Fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path device = folder_ / "Device.json";
    fs::create_symlink("/dev/zero", device);
    const fs::path huge = folder_ / "Huge.json";
    std::ofstream{huge}.close();
    fs::resize_file(huge, (std::uintmax_t{64} << 20) + 1);  // sparse: no disk used
    const LogCapture log;
    for (const fs::path& file : {fifo, device, huge}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(FileLoadContext::ReadJsonFile(file), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string() + ": cannot be read"));
    }
}

}  // namespace
}  // namespace engine
