// A scratch folder for fuzz targets whose loader reads only from files: one per process (so that
// parallel runs never share one), in memory where the system offers it, removed at exit.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace vexmoor::fuzz {

inline const std::filesystem::path& ScratchFolder() {
    // Never destroyed: the exit handler that removes the folder still needs its name.
    static const std::filesystem::path* folder = [] {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "vexmoor-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("vexmoor fuzz: cannot make a scratch folder");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
        return new std::filesystem::path(pattern);
    }();
    return *folder;
}

// Replaces `file` with `bytes`; a scratch folder that cannot be written ends the run, since every
// later input would test nothing.
inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::perror(("vexmoor fuzz: cannot write " + file.string()).c_str());
        std::abort();
    }
}

}  // namespace vexmoor::fuzz
