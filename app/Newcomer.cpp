#include "app/Newcomer.h"

#include <algorithm>

#include "core/FloatVariable.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

Newcomer::Newcomer(NewcomerSettings settings) : settings_(settings), random_(settings.seed) {
    if (settings_.maxOpeningPushSeconds > 0.0f) {
        // No push shorter than a tap, the opening one included.
        openingSeconds_ =
            random_.Range(settings_.tapSeconds, std::max(settings_.tapSeconds, settings_.maxOpeningPushSeconds));
        openingSide_ = random_.Range(0, 1) == 0 ? Side::Right : Side::Left;
    }
    Forget();
}

Newcomer::Side Newcomer::Rule(const NewcomerSettings& settings, const Seen& seen) {
    if (seen.lean > settings.farLean) return Side::Left;
    if (seen.lean < settings.uprightLean) return Side::Right;
    if (seen.speed < settings.slowSpeed) return Side::Right;
    return Side::None;
}

void Newcomer::Forget() {
    memory_.clear();
    runningSeconds_ = 0.0f;
    held_ = Side::None;
    heldSince_ = 0.0f;
    releasedAt_ = 0.0f;
    opened_ = false;
    reaction_ = settings_.reactionSeconds + random_.Range(0.0f, settings_.reactionJitterSeconds);
}

Newcomer::Side Newcomer::Think(float realSeconds, const Seen& now) {
    runningSeconds_ += realSeconds;
    memory_.push_back({runningSeconds_, now});
    if (!opened_) {
        opened_ = true;
        if (openingSide_ != Side::None) {
            Move(openingSide_);
            tapLength_ = openingSeconds_;
            return held_;
        }
    }
    const Side side = Choose();
    if (side != held_) Move(side);
    return held_;
}

Newcomer::Side Newcomer::Choose() {
    // A tap lasts its length, then the finger comes up whatever it sees.
    if (held_ != Side::None) return runningSeconds_ - heldSince_ < tapLength_ ? held_ : Side::None;

    // The latest sight at least a reaction time old; until that sight is from after the last tap
    // ended, it is still waiting to see what the tap did.
    const float seenBy = runningSeconds_ - reaction_;
    if (memory_.front().at > seenBy || seenBy < releasedAt_) return Side::None;
    // No later look reaches further back than the longest reaction.
    const float oldestNeeded = runningSeconds_ - settings_.reactionSeconds - settings_.reactionJitterSeconds;
    while (memory_.size() > 1 && memory_[1].at <= oldestNeeded) memory_.pop_front();
    const Memory* sight = &memory_.front();
    for (const Memory& memory : memory_) {
        if (memory.at > seenBy) break;
        sight = &memory;
    }
    return Rule(settings_, sight->seen);
}

void Newcomer::Move(Side side) {
    if (side == Side::None) {
        releasedAt_ = runningSeconds_;
    } else {
        heldSince_ = runningSeconds_;
        tapLength_ = settings_.tapSeconds + random_.Range(0.0f, settings_.tapJitterSeconds);
    }
    held_ = side;
    // Having moved, it looks again: a new look, a new delay.
    reaction_ = settings_.reactionSeconds + random_.Range(0.0f, settings_.reactionJitterSeconds);
}

void Newcomer::BeginFrame() {
    MyGameManager* manager = MyGameManager::GetInstance();
    const engine::GameObject* rider = manager != nullptr ? manager->GetAnimatedModel() : nullptr;
    if (rider == nullptr || manager->getGameStatus() != GameStatus::GameRunning) {
        if (runningSeconds_ > 0.0f) Forget();
        finger_.Hold(Side::None);
        return;
    }
    const FloatVariable* speed = engine::Engine::Current().Assets().Load<FloatVariable>("Variables/BarrelSpeed");
    const Seen now{rider->GetTransform().Rotation().x, speed != nullptr ? speed->Value : 0.0f};
    // Real time, not game time: the tutorial's slow start slows the world, not the player.
    finger_.Hold(Think(engine::Time::UnscaledDeltaTime(), now));
}

}  // namespace vexmoor
