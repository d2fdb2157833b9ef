#include "src/platform/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/Texture.h"
#include "src/audio/SoundFile.h"
#include "support/ScratchFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t CAP = std::uint64_t{1} << 20;

// Whatever stands at the path, it is opened only when it is a regular file within the cap.
TEST(RegularFileTest, OnlyARegularFileWithinTheCapMayBeOpened) {
    vexmoor::testsupport::ScratchFolder folder("regular-file");
    const fs::path small = folder / "small.png";
    std::ofstream(small) << "bytes";
    const fs::path fifo = folder / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path device = folder / "device.png";
    fs::create_symlink("/dev/zero", device);
    const fs::path linked = folder / "linked.png";
    fs::create_symlink(small, linked);
    const fs::path huge = folder / "huge.png";
    std::ofstream{huge}.close();
    fs::resize_file(huge, CAP + 1);  // sparse: no disk used

    struct Case {
        fs::path path;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {small, std::nullopt},
        {linked, std::nullopt},  // a link to a regular file is that file
        {fifo, "not a regular file"},
        {device, "not a regular file"},
        {folder.Path(), "not a regular file"},
        {huge, "larger than 1 MiB"},
        {folder / "missing.png", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(RegularFile::Check(c.path, CAP), c.refusal);
    }
}

// The loaders that hand a path to a library refuse a FIFO at once instead of blocking on it.
TEST(RegularFileTest, ImageAndSoundLoadersRefuseAFifoAtOnce) {
    vexmoor::testsupport::ScratchFolder folder("regular-file");
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string error;
    EXPECT_EQ(Texture::Load(fifo, &error), nullptr);
    EXPECT_EQ(error, fifo.string() + ": not a regular file");
    error.clear();
    EXPECT_EQ(soundfile::Decode(fifo, error), nullptr);
    EXPECT_EQ(error, "not a regular file");
}

}  // namespace
}  // namespace engine
