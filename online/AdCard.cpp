#include "online/AdCard.h"

#include <cmath>
#include <string>

#include "engine/assets/TypeBuilder.h"
#include "engine/time/Time.h"

namespace vexmoor {

VEX_REGISTER(AdCard) {
    type.Field("rewardCountdown", &AdCard::rewardCountdown)
        .Field("countdownText", &AdCard::countdownText)
        .Field("closeButton", &AdCard::closeButton)
        .Method("Close", &AdCard::Close);
}

void AdCard::Start() {
    ShowCountdown();
}

void AdCard::Update() {
    if (closed_ || rewardEarned_ || !onReward) return;
    rewardCountdown -= engine::Time::UnscaledDeltaTime();
    if (rewardCountdown <= 0.0f) {
        rewardCountdown = 0.0f;
        rewardEarned_ = true;
        onReward();
    }
    ShowCountdown();
}

void AdCard::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    if (onClose) onClose();
}

void AdCard::Close() {
    if (closed_) return;
    // Set before the report and the Destroy, so the OnDestroy that follows returns early and
    // onClose does not run twice.
    closed_ = true;
    if (onClose) onClose();
    engine::GameObject::Destroy(Owner());
}

void AdCard::ShowCountdown() {
    if (!countdownText) return;
    if (rewardEarned_) {
        countdownText->SetText("Reward earned!");
        return;
    }
    // Rounds up, so 4.2 seconds left reads "5s" and 0.01 still reads "1s".
    const int seconds = static_cast<int>(std::ceil(rewardCountdown));
    countdownText->SetText("Reward in " + std::to_string(seconds) + "s");
}

}  // namespace vexmoor
