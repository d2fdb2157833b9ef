#include "app/Autopilot.h"

#include <algorithm>

#include "core/FloatVariable.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {
constexpr float HOLD_BACK_DECELERATION = 3.0f;  // m/s^2 the rider can brake the barrel by leaning back
}  // namespace

Autopilot::Autopilot(AutopilotSettings settings) : settings_(settings), random_(settings.seed) {
    if (settings_.maxOpeningPushFrames > 0) {
        openingFrames_ = random_.Range(0, settings_.maxOpeningPushFrames);
        openingSide_ = random_.Range(0, 1) == 0 ? Side::Right : Side::Left;
    }
}

void Autopilot::BeginFrame() {
    finger_.Hold(Decide());
}

Autopilot::Side Autopilot::Decide() {
    MyGameManager* manager = MyGameManager::GetInstance();
    if (manager == nullptr || manager->getGameStatus() != GameStatus::GameRunning) {
        runningFrames_ = 0;
        return Side::None;
    }
    const engine::GameObject* rider = manager->GetAnimatedModel();
    if (rider == nullptr) return Side::None;
    ++runningFrames_;
    if (runningFrames_ <= openingFrames_) return openingSide_;
    if (!settings_.steer) return Side::None;

    const float lean = rider->GetTransform().Rotation().x;
    const float frame = std::max(engine::Time::UnscaledDeltaTime(), 1e-4f);
    const float leanRate = (lean - lastLean_) / frame;
    lastLean_ = lean;

    const FloatVariable* speedVariable =
        engine::Engine::Current().Assets().Load<FloatVariable>("Variables/BarrelSpeed");
    const float speed = speedVariable != nullptr ? speedVariable->Value : 0.0f;
    float cruise = settings_.cruiseSpeed;
    // What lies ahead comes from the run's shared view (every level run has one); it never
    // queries the world itself, so that steering by it changes nothing a replay would not repeat.
    const CourseView* shared = settings_.lookAhead ? CourseView::Shared() : nullptr;
    if (shared != nullptr && shared->Seeing()) {
        ahead_ = shared->Ahead();
        cruise = CruiseFor(ahead_, speed);
    }
    wantedSpeed_ = cruise;
    const float wanted = std::clamp(settings_.speedGain * (cruise - speed), -settings_.maxLean, settings_.maxLean);
    // Where the lean is heading, a little ahead: steer against a fall before it shows.
    const float predicted = lean + settings_.leanRateGain * leanRate;
    if (predicted < wanted - settings_.leanBand) return Side::Right;
    if (predicted > wanted + settings_.leanBand) return Side::Left;
    return Side::None;
}

float Autopilot::CruiseFor(const CourseAhead& ahead, float speed) const {
    float cruise = settings_.cruiseSpeed;
    // Speed for a wide gap is built up while the ground still carries the barrel: look as far as
    // the run-up it needs.
    if (ahead.gap && ahead.gapLength > settings_.easyGap)
        cruise = std::min(settings_.maxCruiseSpeed,
                          std::max(cruise, cruise + settings_.gapSpeedGain * (ahead.gapLength - settings_.easyGap)));
    // Something in the way (a wall too high to roll over, a body in the path): stop short of it,
    // starting as late as braking allows, and wait until it has cleared.
    const float stopping = speed > 0.0f ? speed * speed / (2.0f * HOLD_BACK_DECELERATION) : 0.0f;
    const bool wallAhead = ahead.wall && ahead.wallRise > settings_.climbableStep &&
                           ahead.wallDistance < stopping + settings_.holdBackMargin;
    const bool bodyAhead = ahead.blocked && ahead.blockedDistance < stopping + settings_.holdBackMargin;
    if (wallAhead || bodyAhead) cruise = 0.0f;
    return cruise;
}

}  // namespace vexmoor
