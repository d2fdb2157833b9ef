#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "online/DeviceClock.h"

namespace vexmoor {

class ReviewCard;

enum class ReviewErrorCode {
    NoError = 0,
    InvalidRequest = 1,  // a launch with review information no request of this service gave
};

// What a completed request hands to the launch.
struct ReviewInfo {
    std::uint64_t id = 0;  // > 0
};

// One asynchronous call of the review service: not done until the service completes it; from then
// on its error code (and, for a request, its review information) stay as they are. Callers wait
// for it frame by frame.
class ReviewOperation {
public:
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] ReviewErrorCode Error() const { return error_; }
    // The request's result; none for a launch, and for a failed request.
    [[nodiscard]] const std::optional<ReviewInfo>& GetResult() const { return result_; }

    // Completes it now (the rating card, when the player answers); later calls change nothing.
    void Complete(ReviewErrorCode error = ReviewErrorCode::NoError, std::optional<ReviewInfo> result = std::nullopt);

private:
    friend class ReviewService;
    bool done_ = false;
    int doneAfterFrame_ = -1;  // >= 0: done once the engine's frame count has passed it
    ReviewErrorCode error_ = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> result_;
};

// The player's answer to the rating card.
struct ReviewAnswer {
    int stars = 0;  // 1..5; 0 for "Later"
    DeviceClock::TimePoint when;
};

// The desktop's review service: the store's rating prompt is the game's own rating card
// (ReviewCard) in the menu scene. A request completes, without error, on the next frame; a launch
// shows the card and completes when the player rates or presses Later, or at once, logged under
// "ADS", when the scene has no card. The answer is kept in the preference store under
// "ReviewAnswer" as "<stars> <UTC time>" or "later <UTC time>" ("4 2027-01-01T08:37:50Z").
// Main thread; a running engine for the request and the launch.
class ReviewService {
public:
    static constexpr std::string_view ANSWER_KEY = "ReviewAnswer";

    [[nodiscard]] std::shared_ptr<ReviewOperation> RequestReviewFlow();
    [[nodiscard]] std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

    // The first rating card in the running scene, active or not; nullptr when there is none.
    [[nodiscard]] static ReviewCard* FindCard();

    // Keeps `answer` (the card calls this) and saves the preferences.
    static void StoreAnswer(const ReviewAnswer& answer);
    // The kept answer; none when there is none, or it is not one of ours.
    [[nodiscard]] static std::optional<ReviewAnswer> StoredAnswer();
    // "4 2027-01-01T08:37:50Z", "later 2027-01-01T08:37:50Z".
    [[nodiscard]] static std::string FormatAnswer(const ReviewAnswer& answer);

private:
    std::uint64_t lastInfo_ = 0;  // the id of the latest request's information
};

}  // namespace vexmoor
