#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

// The scrape of a body skidding over the ground: while the body touches anything but the barrel,
// its looping audioSource plays at volume s / VOLUME_SPEED and pitch s / PITCH_SPEED + the
// sound's own pitch offset (s the body's speed, m/s); otherwise it is silent. The loop itself
// plays all along (authored to play on awake): only its volume comes and goes. The scrapes of
// the game (SurfboardSound, SlidingWoodSound) differ only in that offset.
class ScrapeSound : public engine::Component {
public:
    static constexpr float VOLUME_SPEED = 30.0f;  // m/s at full volume
    static constexpr float PITCH_SPEED = 20.0f;   // m/s per unit of pitch

    // Silences the loop and takes the own body.
    void Awake() override;
    void Update() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

    // --- designer-set
    engine::Ref<engine::AudioSource> audioSource;  // the looping scrape

    engine::Ref<engine::Rigidbody> rb;  // the own body, from creation on
    bool isColliding = false;           // touching something other than the barrel

protected:
    explicit ScrapeSound(float pitchOffset) : pitchOffset_(pitchOffset) {}

private:
    float pitchOffset_;
};

}  // namespace vexmoor
