#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "app/ScreenFinger.h"
#include "engine/core/Engine.h"
#include "engine/math/Random.h"

namespace vexmoor {

// How the newcomer rides: a human's slowness, and what the tutorial's words mean to it.
struct NewcomerSettings {
    float reactionSeconds = 0.25f;        // acts on what it saw at least this long ago (real time)
    float reactionJitterSeconds = 0.15f;  // plus up to this much more, drawn afresh after every move
    float tapSeconds = 0.1f;              // a tap lasts at least this long (real time) ...
    float tapJitterSeconds = 0.1f;        // ... plus up to this much more, drawn afresh for each tap
    // The words as the rider's lean (its rotation's x component, > 0 forward; 0.035 is about 4
    // degrees) and the barrel's speed (units per second along +x; the spin cap is 7).
    float uprightLean = 0.01f;           // "upright": leaning forward less than this, or back
    float farLean = 0.04f;               // "leaning far": leaning forward more than this
    float slowSpeed = 3.0f;              // "too slow": slower than this
    std::uint64_t seed = 0;              // for the jitters and the opening push
    float maxOpeningPushSeconds = 0.0f;  // a push of up to this long, random side, at the start
};

// A first-time player who rides by the tutorial's words, as literally as a newcomer would, with a
// human's reaction time and no push shorter than a tenth of a second. The words are kept here
// beside the rule they turn into; NewcomerTest checks that the guide shows exactly these, so
// changing the tutorial's advice means changing this rule too (and the test shows whether the new
// advice still gets a newcomer through the tutorial).
//
//   HINT:      "Tap right to lean, left to straighten. Don't hold!"
//   ADVICE[0]: "Short taps, then watch: a little lean is enough."
//   ADVICE[1]: "Too slow? Tap right. Leaning far? Tap left."
//   ADVICE[2]: "Don't hold a side: the rider tips over and falls."
//
// The rule, applied to what it saw a reaction time ago:
//   - every push is a tap ("tap", "don't hold"): down for tapSeconds, then up whatever it sees;
//   - after a tap it waits until it has seen the rider after the tap ("then watch");
//   - leaning far forward: tap left ("leaning far? tap left", "left to straighten");
//   - else upright or leaning back: tap right ("tap right to lean");
//   - else too slow: tap right ("too slow? tap right");
//   - else hands off ("a little lean is enough").
// It never brakes: the words do not ask it to.
class Newcomer final : public engine::Subsystem {
public:
    static constexpr std::string_view HINT = "Tap right to lean, left to straighten. Don't hold!";
    static constexpr std::array<std::string_view, 3> ADVICE = {
        "Short taps, then watch: a little lean is enough.",
        "Too slow? Tap right. Leaning far? Tap left.",
        "Don't hold a side: the rider tips over and falls.",
    };

    using Side = ScreenSide;
    struct Seen {
        float lean = 0.0f;   // the rider rotation's x component: > 0 forward
        float speed = 0.0f;  // of the barrel, units per second along +x
    };

    explicit Newcomer(NewcomerSettings settings = {});

    // The side the words ask for, having seen `seen` (no timing: that is Think's).
    [[nodiscard]] static Side Rule(const NewcomerSettings& settings, const Seen& seen);

    // One frame of a running level, `realSeconds` after the last: remembers `now` and returns the
    // finger it holds for this frame.
    [[nodiscard]] Side Think(float realSeconds, const Seen& now);
    // Outside a running level: nothing remembered, nothing held, the next run starts afresh.
    void Forget();

    // Before the frame's input is read: the rider and the barrel as they look now, and this
    // frame's finger.
    void BeginFrame() override;

    [[nodiscard]] const NewcomerSettings& Settings() const { return settings_; }

private:
    struct Memory {
        float at = 0.0f;  // real seconds since the run started
        Seen seen;
    };
    [[nodiscard]] Side Choose();
    void Move(Side side);

    NewcomerSettings settings_;
    engine::Random random_;
    std::deque<Memory> memory_;  // oldest first; none older than the longest reaction needs
    float runningSeconds_ = 0.0f;
    float reaction_ = 0.0f;  // how far back the next look reaches, seconds
    float openingSeconds_ = 0.0f;
    Side openingSide_ = Side::None;
    Side held_ = Side::None;  // by Think
    float heldSince_ = 0.0f;
    float tapLength_ = 0.0f;   // of the tap held now, seconds
    float releasedAt_ = 0.0f;  // when the last tap ended
    bool opened_ = false;      // the run's opening push is under way or over
    ScreenFinger finger_;      // the finger on the screen
};

}  // namespace vexmoor
