#include "src/platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string TooLarge(std::uint64_t maxBytes) {
    return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

}  // namespace

std::optional<std::string> RegularFile::Check(const std::filesystem::path& path, std::uint64_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::error_code(errno, std::generic_category()).message();
    if (!S_ISREG(info.st_mode)) return std::string("not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return TooLarge(maxBytes);
    return std::nullopt;
}

std::optional<std::string> RegularFile::Read(const std::filesystem::path& path, std::uint64_t maxBytes,
                                             std::string& text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be opened");
    std::optional<std::string> fault;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = "not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        fault = TooLarge(maxBytes);
    } else {
        text.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < text.size()) {
            const ssize_t count = ::read(fd, text.data() + done, text.size() - done);
            if (count < 0 && errno == EINTR) continue;
            if (count <= 0) break;
            done += static_cast<std::size_t>(count);
        }
        if (done != text.size()) fault = "cannot be read";
    }
    ::close(fd);
    return fault;
}

}  // namespace engine
