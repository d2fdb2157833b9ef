#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace vexmoor {

// The reader of the player's own files that the game reads whole (the save record, the reminder
// file, the account's files): a regular file of at most a size, never reached through a link (the
// file is the one in the data folder, never one elsewhere), opened without blocking (a FIFO in
// its place would hang the game), read to its end.
class BoundedFile {
public:
    BoundedFile() = delete;

    // The file's bytes. None when there is no such file (`fault` empty) or when it is not to be
    // read (`fault` says why: "a link, which is not followed", "not a regular file", "larger than
    // <maxBytes>" in the largest whole unit, "cannot be opened: ..." or "cannot be read: ...").
    // With `narrowToOwner`, a file that others may read or write is first made the owner's alone.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                                         std::string& fault, bool narrowToOwner = false);

    // "larger than 64 KiB", "larger than 1 MiB", "larger than 1000 bytes".
    [[nodiscard]] static std::string TooLarge(std::size_t maxBytes);
};

}  // namespace vexmoor
