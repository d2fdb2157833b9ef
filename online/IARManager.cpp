#include "online/IARManager.h"

#include "engine/assets/TypeBuilder.h"
#include "progress/PrefSave.h"

namespace vexmoor {

VEX_REGISTER(IARManager) {}  // every field is set by code

void IARManager::Start() {
    const int stored = PrefSave::GetInt(TIMES_LAUNCHED, 0);
    _launchCount = stored + 1;
    PrefSave::SetInt(TIMES_LAUNCHED, _launchCount);
    if (_launchCount == REVIEW_ON_LAUNCH) StartCoroutine(RequestReviews());
}

engine::Coroutine IARManager::RequestReviews() {
    _reviewManager = std::make_shared<ReviewService>();
    const std::shared_ptr<ReviewOperation> request = _reviewManager->RequestReviewFlow();
    while (!request->IsDone()) co_await engine::WaitForNextFrame{};
    if (request->Error() != ReviewErrorCode::NoError || !request->GetResult()) co_return;
    _playReviewInfo = request->GetResult();
    const std::shared_ptr<ReviewOperation> launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
    while (!launch->IsDone()) co_await engine::WaitForNextFrame{};
    _playReviewInfo.reset();
}

}  // namespace vexmoor
