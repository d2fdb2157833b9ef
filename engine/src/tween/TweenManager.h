#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenDescription.h"

namespace engine {

class GameObject;

// Runs every tween of one engine, once per frame right after all component Update calls, in
// creation order. Owned by the engine (created on the first tween, destroyed with the engine), so
// tweens never outlive the world they drive. Game code uses the Tween functions; tests may call
// Step directly.
class TweenManager final : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The running engine's manager, created and registered on first use (asserts that an engine
    // runs).
    [[nodiscard]] static TweenManager& Current();
    // The running engine's manager, or nullptr when there is no engine or no tween was made yet.
    [[nodiscard]] static TweenManager* TryCurrent();

    // Takes over a new tween, gives it its id and returns it. A tween of duration <= 0 is applied
    // at once (it jumps to its end value) and completes at the next update.
    TweenDescription& Add(std::unique_ptr<TweenDescription> tween);

    // One frame: scaled seconds for ordinary tweens, real seconds for those ignoring the time
    // scale. Tweens made during the step (from completion callbacks) start with the next one.
    void Step(float deltaSeconds, float unscaledDeltaSeconds);
    void Update() override;  // Step with the frame's Time::DeltaTime() and UnscaledDeltaTime()

    // Ends every active tween targeting `object` (not its children). With callComplete their
    // completion callbacks run now, in creation order. Returns how many were ended.
    int Cancel(const GameObject& object, bool callComplete = false);
    // Ends the tween with this id; false when it has already ended or never existed.
    bool Cancel(std::uint64_t id, bool callComplete = false);

    // True while a tween on `object` has work left, including one still in its delay.
    [[nodiscard]] bool IsTweening(const GameObject& object) const;
    [[nodiscard]] bool IsTweening(std::uint64_t id) const;
    // Tweens that have work left.
    [[nodiscard]] std::size_t ActiveCount() const;

private:
    void End(TweenDescription& tween, bool callComplete);
    // Runs a completion callback behind the null-reference boundary.
    void Complete(TweenDescription& tween);
    void Compact();

    std::vector<std::unique_ptr<TweenDescription>> tweens_;  // creation order; ended ones until the step's end
};

}  // namespace engine
