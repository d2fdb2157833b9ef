#include "src/audio/SoundFile.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Damaged sound files whose headers claim lengths no file holds (up to 2^63 frames): they decode
// as far as their data goes, in bounded memory, or are refused, and never abort the game.
TEST(SoundFileTest, ALengthTheHeaderClaimsIsNeverBelieved) {
    for (const char* name : {"sound-42-bytes-claims-17GB.flac", "sound-claims-2pow36-frames.flac",
                             "sound-claims-huge-length.flac", "sound-claims-2pow63-frames.ogg"}) {
        SCOPED_TRACE(name);
        std::string error;
        const auto samples = soundfile::Decode(std::string(VEXMOOR_TEST_DATA_DIR) + "/hostile/" + name, error);
        if (samples == nullptr) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        // What the data held: a few kilobytes of file decode to at most a few seconds.
        EXPECT_LT(samples->data.size(), std::size_t{1} << 22);
    }
}

}  // namespace
}  // namespace engine
