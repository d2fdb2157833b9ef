#include "app/LadderRider.h"

#include <algorithm>

#include "core/MyGameManager.h"
#include "engine/time/Time.h"

namespace vexmoor {

LadderRider::LadderRider(LadderRiderSettings settings)
    : settings_(settings), random_(settings.seed), eyes_(settings.judgement) {
    if (settings_.maxOpeningPushSeconds > 0.0f) {
        // No push shorter than the shortest, the opening one included.
        openingSeconds_ = random_.Range(settings_.minPushSeconds,
                                        std::max(settings_.minPushSeconds, settings_.maxOpeningPushSeconds));
        openingSide_ = random_.Range(0, 1) == 0 ? Side::Right : Side::Left;
    }
    Forget();
}

float LadderRider::NextReaction() {
    return settings_.reactionSeconds + random_.Range(0.0f, settings_.reactionJitterSeconds);
}

void LadderRider::Forget() {
    memory_.clear();
    runningSeconds_ = 0.0f;
    held_ = Side::None;
    movedAt_ = 0.0f;
    opened_ = false;
    reaction_ = NextReaction();
}

void LadderRider::Move(Side side, float pushSeconds) {
    held_ = side;
    movedAt_ = runningSeconds_;
    pushLength_ = pushSeconds;
    // Having moved, it looks again: a new look, a new delay.
    reaction_ = NextReaction();
}

LadderRider::Side LadderRider::Think(float realSeconds, Side judged) {
    runningSeconds_ += realSeconds;
    memory_.push_back({runningSeconds_, judged});
    if (!opened_) {
        opened_ = true;
        if (openingSide_ != Side::None) Move(openingSide_, openingSeconds_);
    }
    // A push lasts its length (the shortest one, or the opening push's), whatever it sees.
    if (held_ != Side::None && runningSeconds_ - movedAt_ < pushLength_) return held_;

    // What it judged a reaction time ago; nothing while it has seen nothing that old.
    const float seenBy = runningSeconds_ - reaction_;
    const float oldestNeeded = runningSeconds_ - settings_.reactionSeconds - settings_.reactionJitterSeconds;
    while (memory_.size() > 1 && memory_[1].at <= oldestNeeded) memory_.pop_front();
    const Memory* sight = nullptr;
    for (const Memory& memory : memory_) {
        if (memory.at > seenBy) break;
        sight = &memory;
    }
    const Side wanted = sight != nullptr ? sight->judged : Side::None;
    if (wanted != held_) Move(wanted, settings_.minPushSeconds);
    return held_;
}

void LadderRider::BeginFrame() {
    // The judgement runs every frame, as the autopilot's would, so that its sense of the lean's
    // rate is that of the ride.
    const Side judged = eyes_.Decide();
    const MyGameManager* manager = MyGameManager::GetInstance();
    if (manager == nullptr || manager->GetAnimatedModel() == nullptr ||
        manager->getGameStatus() != GameStatus::GameRunning) {
        if (runningSeconds_ > 0.0f) Forget();
        finger_.Hold(Side::None);
        return;
    }
    // Real time, not game time: the slow start slows the world, not the player.
    finger_.Hold(Think(engine::Time::UnscaledDeltaTime(), judged));
}

}  // namespace vexmoor
