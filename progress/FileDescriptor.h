#pragma once

#include <unistd.h>  // close

#include <string>
#include <system_error>

namespace vexmoor {

// An open file descriptor, closed when it goes out of scope: the game's files that are read and
// written below the standard streams (the save record, the reminder file) hold theirs in one.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int Get() const { return fd_; }
    // Closes now, reporting the error a deferred write may only show here.
    [[nodiscard]] bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    // The C library's words for `error` (an errno value), for log lines.
    [[nodiscard]] static std::string ErrorText(int error) {
        return std::error_code(error, std::generic_category()).message();
    }

private:
    int fd_;
};

}  // namespace vexmoor
