#include "online/ReviewService.h"

#include <charconv>
#include <ctime>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/debug/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "online/ReviewCard.h"

namespace vexmoor {

namespace {

constexpr std::string_view LATER = "later";

ReviewCard* FindIn(const engine::Transform& transform) {
    const engine::GameObject& object = transform.Owner();
    if (object.IsDestroyRequested()) return nullptr;
    if (ReviewCard* card = object.GetComponent<ReviewCard>()) return card;
    for (const engine::Transform* child : transform.Children())
        if (ReviewCard* card = FindIn(*child)) return card;
    return nullptr;
}

// "2027-01-01T08:37:50Z" back to its moment; none for anything else.
std::optional<DeviceClock::TimePoint> ParseUtc(std::string_view text) {
    std::tm fields{};
    const std::string copy(text);
    const char* end = ::strptime(copy.c_str(), "%Y-%m-%dT%H:%M:%SZ", &fields);
    if (end == nullptr || *end != '\0') return std::nullopt;
    return std::chrono::system_clock::from_time_t(::timegm(&fields));
}

}  // namespace

bool ReviewOperation::IsDone() const {
    return done_ || (doneAfterFrame_ >= 0 && engine::Time::FrameCount() > doneAfterFrame_);
}

void ReviewOperation::Complete(ReviewErrorCode error, std::optional<ReviewInfo> result) {
    if (IsDone()) return;
    done_ = true;
    error_ = error;
    result_ = result;
}

std::shared_ptr<ReviewOperation> ReviewService::RequestReviewFlow() {
    auto request = std::make_shared<ReviewOperation>();
    request->doneAfterFrame_ = engine::Time::FrameCount();
    request->result_ = ReviewInfo{++lastInfo_};
    return request;
}

std::shared_ptr<ReviewOperation> ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    auto launch = std::make_shared<ReviewOperation>();
    if (info.id == 0 || info.id > lastInfo_) {
        launch->Complete(ReviewErrorCode::InvalidRequest);
        return launch;
    }
    ReviewCard* card = FindCard();
    if (card == nullptr) {
        engine::Log::Info("ADS", "no rating card in the scene: the review flow ends without asking");
        launch->Complete();
        return launch;
    }
    card->Show(launch);
    return launch;
}

ReviewCard* ReviewService::FindCard() {
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running == nullptr) return nullptr;
    for (const engine::GameObject* root : running->GetWorld().Roots())
        if (ReviewCard* card = FindIn(root->GetTransform())) return card;
    return nullptr;
}

std::string ReviewService::FormatAnswer(const ReviewAnswer& answer) {
    return (answer.stars == 0 ? std::string(LATER) : std::to_string(answer.stars)) + " " +
           DeviceClock::Iso8601Utc(answer.when);
}

void ReviewService::StoreAnswer(const ReviewAnswer& answer) {
    engine::Prefs::SetString(ANSWER_KEY, FormatAnswer(answer));
    engine::Prefs::Save();
}

std::optional<ReviewAnswer> ReviewService::StoredAnswer() {
    if (!engine::Prefs::HasKey(ANSWER_KEY)) return std::nullopt;
    const std::string text = engine::Prefs::GetString(ANSWER_KEY);
    const auto space = text.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string_view what = std::string_view(text).substr(0, space);
    const std::optional<DeviceClock::TimePoint> when = ParseUtc(std::string_view(text).substr(space + 1));
    if (!when) return std::nullopt;
    if (what == LATER) return ReviewAnswer{.stars = 0, .when = *when};
    int stars = 0;
    const auto [end, error] = std::from_chars(what.data(), what.data() + what.size(), stars);
    if (error != std::errc{} || end != what.data() + what.size() || stars < 1 || stars > 5) return std::nullopt;
    return ReviewAnswer{.stars = stars, .when = *when};
}

}  // namespace vexmoor
