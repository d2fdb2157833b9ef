#pragma once

#include <memory>
#include <optional>

#include "engine/scene/Component.h"
#include "engine/schedule/Coroutine.h"
#include "online/ReviewService.h"

namespace vexmoor {

// Asks for a rating once: it counts the arrivals at the main menu (it sits on the object that the
// start-up loader activates when loading ends) under "TimesLaunched_", and on the third one runs
// the review flow. Counts above three never ask again; clearing the preferences starts over.
class IARManager : public engine::Component {
public:
    static constexpr const char* TIMES_LAUNCHED = "TimesLaunched_";
    static constexpr int REVIEW_ON_LAUNCH = 3;

    int _launchCount = 0;                           // this arrival's count: the stored count plus one
    std::shared_ptr<ReviewService> _reviewManager;  // made when the review is requested
    std::optional<ReviewInfo> _playReviewInfo;      // between the request and the end of the launch

    // Counts this arrival and, on the third, starts RequestReviews.
    void Start() override;

    // Requests the review flow and waits for it frame by frame; on success launches it with the
    // request's result and waits for that too. A failed request ends the sequence silently.
    engine::Coroutine RequestReviews();
};

}  // namespace vexmoor
