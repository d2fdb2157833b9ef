#include "online/AccountFiles.h"

#include <fcntl.h>     // open and its flags
#include <sys/stat.h>  // fstat, fchmod
#include <unistd.h>    // read, write, fsync, unlink, getpid

#include <atomic>
#include <cerrno>
#include <cstdio>  // std::rename

#include "progress/BoundedFile.h"
#include "progress/FileDescriptor.h"

namespace vexmoor {

namespace {

constexpr mode_t PRIVATE_MODE = S_IRUSR | S_IWUSR;

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> AccountFiles::Read(const std::filesystem::path& file, std::size_t maxBytes,
                                              std::string& fault) {
    return BoundedFile::Read(file, maxBytes, fault, /*narrowToOwner=*/true);
}

bool AccountFiles::Write(const std::filesystem::path& file, std::string_view bytes, std::string& fault) {
    static std::atomic<unsigned> sequence{0};
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path temporary =
        file.parent_path() / ("." + file.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(sequence.fetch_add(1)));
    // Created afresh and exclusively: never through a link, never a file someone else opened.
    FileDescriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, PRIVATE_MODE));
    if (fd.Get() < 0) {
        fault = "cannot be created: " + FileDescriptor::ErrorText(errno);
        return false;
    }
    // The creation mode is filtered by the umask; 0600 is already the narrowest that works.
    (void)::fchmod(fd.Get(), PRIVATE_MODE);
    if (!WriteAll(fd.Get(), bytes) || ::fsync(fd.Get()) != 0) {
        fault = "cannot be written: " + FileDescriptor::ErrorText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (!fd.Close()) {
        fault = "cannot be written: " + FileDescriptor::ErrorText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        fault = "cannot be put in place: " + FileDescriptor::ErrorText(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool AccountFiles::Remove(const std::filesystem::path& file, std::string& fault) {
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return true;
    fault = "cannot be removed: " + FileDescriptor::ErrorText(errno);
    return false;
}

}  // namespace vexmoor
