#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vexmoor {

// The account's small private files in the data folder (the fallback password, the device
// identifier, the in-process service's key): readable and writable by the player alone.
class AccountFiles {
public:
    AccountFiles() = delete;

    // The whole file, if it is a regular file of at most `maxBytes` not reached through a link;
    // none when it is missing (`fault` stays empty) or unusable (`fault` says why, for a log line).
    // A file that others may read or write is narrowed to mode 0600 on the way, since its
    // content is the player's.
    [[nodiscard]] static std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes,
                                                         std::string& fault);

    // Replaces the file with `bytes` atomically (a fresh temporary file of mode 0600 in the same
    // folder, flushed, then renamed over it), so no reader sees half a file and the content never
    // sits in a file others can read. False, with `fault` set, when it could not be written.
    static bool Write(const std::filesystem::path& file, std::string_view bytes, std::string& fault);

    // Removes the file if it is there; false, with `fault` set, when it is there and stays.
    static bool Remove(const std::filesystem::path& file, std::string& fault);
};

}  // namespace vexmoor
