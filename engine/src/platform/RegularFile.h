#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The check the engine makes before a library opens a file by its path (images, sounds, fonts):
// the path must name a regular file (through links) of at most `maxBytes`. A FIFO in its place
// would block the opening for ever, a device would be read without end, a huge file would fill
// the memory.
class RegularFile {
public:
    RegularFile() = delete;

    // Why `path` is not to be opened, or none when it may be.
    [[nodiscard]] static std::optional<std::string> Check(const std::filesystem::path& path, std::uint64_t maxBytes);

    // Reads the whole file into `text` when it is such a file: opened without blocking, checked
    // on the open descriptor, read to its size. Why not, or none when `text` holds the file.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                                         std::string& text);
};

}  // namespace engine
