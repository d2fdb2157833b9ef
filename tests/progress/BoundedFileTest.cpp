// The player's own files are read whole only when they are what they should be: a regular file
// in its place, of a bounded size, never a link to elsewhere, never something that blocks.
#include "progress/BoundedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ScratchFolder.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(BoundedFileTest, ReadsARegularFileWithinItsBoundAndRefusesEverythingElseSayingWhy) {
    const testsupport::ScratchFolder folder("bounded-file");
    const fs::path root = folder.Path();
    Write(root / "small", "twelve bytes");
    Write(root / "large", std::string(2048, 'x'));
    fs::create_directory(root / "folder");
    fs::create_symlink(root / "small", root / "link");
    ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::size_t maxBytes;
        std::optional<std::string> bytes;
        std::string fault;
    };
    const Case cases[] = {
        {"small", 12, "twelve bytes", ""},
        {"missing", 1024, std::nullopt, ""},  // no file: nothing to say
        {"large", 1024, std::nullopt, "larger than 1 KiB"},
        {"large", 1000, std::nullopt, "larger than 1000 bytes"},
        {"folder", 1024, std::nullopt, "not a regular file"},
        {"fifo", 1024, std::nullopt, "not a regular file"},  // and the read did not block
        {"link", 1024, std::nullopt, "a link, which is not followed"},
    };
    for (const Case& c : cases) {
        std::string fault = "left over";
        EXPECT_EQ(BoundedFile::Read(root / c.name, c.maxBytes, fault), c.bytes) << c.name;
        EXPECT_EQ(fault, c.fault) << c.name;
    }
    EXPECT_EQ(BoundedFile::TooLarge(std::size_t{16} << 20), "larger than 16 MiB");
}

TEST(BoundedFileTest, NarrowsAFileOthersMayReadToItsOwnerWhenAsked) {
    const testsupport::ScratchFolder folder("bounded-file-mode");
    const fs::path file = folder.Path() / "secret";
    Write(file, "s3cret");
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    std::string fault;
    ASSERT_EQ(BoundedFile::Read(file, 64, fault), "s3cret");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::others_read, fs::perms::others_read) << "left as it was";
    ASSERT_EQ(BoundedFile::Read(file, 64, fault, /*narrowToOwner=*/true), "s3cret");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace vexmoor
