#include "src/platform/RegularFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

namespace engine {

std::optional<std::string> RegularFile::Check(const std::filesystem::path& path, std::uint64_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::error_code(errno, std::generic_category()).message();
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
    return std::nullopt;
}

}  // namespace engine
