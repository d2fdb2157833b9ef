#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/schedule/Coroutine.h"
#include "engine/ui/Image.h"

namespace vexmoor {

class ReviewOperation;

// The in-game rating card of the desktop's review service, on an overlay of the menu scene that
// starts inactive: the service shows it (Show) and the player answers with one of five stars or
// Later. The answer is kept (ReviewService::StoreAnswer), the stars show it for a moment and the
// overlay hides again; the service's launch completes at the answer.
class ReviewCard : public engine::Component {
public:
    static constexpr float HIDE_DELAY = 0.5f;  // real seconds the rated stars stay up before the overlay hides

    std::vector<engine::Ref<engine::Image>> Stars;  // designer-set: the five stars, left to right
    engine::Ref<engine::GameObject> Card;           // designer-set: the card itself

    ReviewCard() = default;
    // A copy shows nothing of the original's launch.
    ReviewCard(const ReviewCard& other);

    // Shows the overlay and the card, every star unlit; `launch` completes at the answer.
    void Show(std::shared_ptr<ReviewOperation> launch);
    // `stars` of five (1..5, bound to the star buttons): lights the stars up to it, keeps the
    // answer and hides the overlay HIDE_DELAY later. Another number is logged and ignored.
    void Rate(int stars);
    // Not now: keeps that answer and hides the overlay at once.
    void Later();

    // A launch still waiting when the card goes completes without an answer.
    void OnDestroy() override;

    [[nodiscard]] bool Waiting() const { return launch_ != nullptr; }

private:
    void Answer(int stars);
    void LightStars(int count);
    engine::Coroutine HideAfterDelay();

    std::shared_ptr<ReviewOperation> launch_;  // none while no launch waits for an answer
};

}  // namespace vexmoor
