#include "progress/BoundedFile.h"

#include <fcntl.h>     // open and its flags
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // read

#include <cerrno>
#include <cstdint>

#include "progress/FileDescriptor.h"

namespace vexmoor {

std::string BoundedFile::TooLarge(std::size_t maxBytes) {
    constexpr std::size_t KIB = 1024;
    constexpr std::size_t MIB = KIB * KIB;
    if (maxBytes >= MIB && maxBytes % MIB == 0) return "larger than " + std::to_string(maxBytes / MIB) + " MiB";
    if (maxBytes >= KIB && maxBytes % KIB == 0) return "larger than " + std::to_string(maxBytes / KIB) + " KiB";
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

std::optional<std::string> BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                             std::string& fault, bool narrowToOwner) {
    fault.clear();
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.Get() < 0) {
        if (errno != ENOENT)
            fault = errno == ELOOP ? "a link, which is not followed"
                                   : "cannot be opened: " + FileDescriptor::ErrorText(errno);
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        fault = "not a regular file";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        fault = TooLarge(maxBytes);
        return std::nullopt;
    }
    if (narrowToOwner && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) (void)::fchmod(fd.Get(), S_IRUSR | S_IWUSR);
    std::string bytes;
    char buffer[1 << 14];
    while (true) {
        const ssize_t count = ::read(fd.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            fault = "cannot be read: " + FileDescriptor::ErrorText(errno);
            return std::nullopt;
        }
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
        if (bytes.size() > maxBytes) {  // it grew while being read
            fault = TooLarge(maxBytes);
            return std::nullopt;
        }
    }
}

}  // namespace vexmoor
