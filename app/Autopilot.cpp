#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "core/FloatVariable.h"
#include "core/MyGameManager.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace vexmoor {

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
    const float wanted =
        std::clamp(settings_.speedGain * (settings_.cruiseSpeed - speed), -settings_.maxLean, settings_.maxLean);
    // Where the lean is heading, a little ahead: steer against a fall before it shows.
    const float predicted = lean + settings_.leanRateGain * leanRate;
    if (predicted < wanted - settings_.leanBand) return Side::Right;
    if (predicted > wanted + settings_.leanBand) return Side::Left;
    return Side::None;
}

}  // namespace vexmoor
