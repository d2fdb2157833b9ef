#pragma once

#include "levelobjects/ScrapeSound.h"

namespace vexmoor {

// The scrape of a wooden plank scraping along the ground (ScrapeSound, pitch raised by PITCH_OFFSET).
class SlidingWoodSound : public ScrapeSound {
public:
    static constexpr float PITCH_OFFSET = 0.1f;

    SlidingWoodSound() : ScrapeSound(PITCH_OFFSET) {}
};

}  // namespace vexmoor
