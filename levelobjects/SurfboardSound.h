#pragma once

#include "levelobjects/ScrapeSound.h"

namespace vexmoor {

// The scrape of a surfboard skidding over the ground (ScrapeSound, pitch raised by PITCH_OFFSET).
class SurfboardSound : public ScrapeSound {
public:
    static constexpr float PITCH_OFFSET = 0.7f;

    SurfboardSound() : ScrapeSound(PITCH_OFFSET) {}
};

}  // namespace vexmoor
