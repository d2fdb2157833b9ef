#include "online/ReviewCard.h"

#include <string>
#include <utility>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Color.h"
#include "online/DeviceClock.h"
#include "online/ReviewService.h"

namespace vexmoor {

namespace {

constexpr engine::Color LIT_STAR{1.0f, 0.8f, 0.2f, 1.0f};
constexpr engine::Color UNLIT_STAR{1.0f, 1.0f, 1.0f, 0.35f};
constexpr int MAX_STARS = 5;

}  // namespace

VEX_REGISTER(ReviewCard) {
    type.Field("Stars", &ReviewCard::Stars)
        .Field("Card", &ReviewCard::Card)
        .Method("Rate", &ReviewCard::Rate)
        .Method("Later", &ReviewCard::Later);
}

ReviewCard::ReviewCard(const ReviewCard& other) : engine::Component(other), Stars(other.Stars), Card(other.Card) {}

void ReviewCard::Show(std::shared_ptr<ReviewOperation> launch) {
    // Only the newest launch waits for the answer; an older one still waiting ends now.
    if (launch_ != nullptr && launch_ != launch) launch_->Complete();
    launch_ = std::move(launch);
    StopAllCoroutines();  // a hide still pending from the last answer would take the new card down
    LightStars(0);
    Owner().SetActive(true);
    if (Card) Card->SetActive(true);
}

void ReviewCard::Rate(int stars) {
    if (stars < 1 || stars > MAX_STARS) {
        engine::Log::Warning("ADS", "rating card: " + std::to_string(stars) + " is no rating of 1 to 5; ignored");
        return;
    }
    LightStars(stars);
    Answer(stars);
    StartCoroutine(HideAfterDelay());
}

void ReviewCard::Later() {
    Answer(0);
    Owner().SetActive(false);
}

void ReviewCard::OnDestroy() {
    if (launch_ != nullptr) std::exchange(launch_, nullptr)->Complete();
}

void ReviewCard::Answer(int stars) {
    ReviewService::StoreAnswer({.stars = stars, .when = DeviceClock::Now()});
    if (launch_ != nullptr) std::exchange(launch_, nullptr)->Complete();
}

void ReviewCard::LightStars(int count) {
    for (int i = 0; i < static_cast<int>(Stars.size()); ++i)
        Stars[static_cast<std::size_t>(i)]->color = i < count ? LIT_STAR : UNLIT_STAR;
}

engine::Coroutine ReviewCard::HideAfterDelay() {
    // Real time: the menu may run with its time scaled.
    co_await engine::WaitForSecondsRealtime(HIDE_DELAY);
    Owner().SetActive(false);
}

}  // namespace vexmoor
