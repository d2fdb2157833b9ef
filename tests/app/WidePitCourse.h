// A test course for the proof tools and the autopilot's look ahead: the game's assets copied to a
// scratch folder with the Factory's first course replaced by one whose pit is 3.5 m wide, too wide for
// the cruise speed (tests/data/proofs/fixtures/WidePit.course.json, built by
// tools/proofs/make-fixtures).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ScratchFolder.h"

namespace vexmoor::testsupport {

class WidePitCourse {
public:
    static constexpr const char* THEME = "Factory";  // its first level plays the course

    WidePitCourse() : folder_("widepit") {
        std::filesystem::copy(VEXMOOR_ASSETS_DIR, Assets(), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::filesystem::path(VEXMOOR_TEST_DATA_DIR) / "proofs/fixtures/WidePit.level.json",
                                   Assets() / "resources/Levels/Factory/Factory1.json",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    [[nodiscard]] std::filesystem::path Assets() const { return folder_ / "assets"; }

private:
    ScratchFolder folder_;
};

}  // namespace vexmoor::testsupport
