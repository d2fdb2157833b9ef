// The rating card as the menu scene holds it, for the review tests: an inactive overlay carrying
// the ReviewCard, the card under it and five star images.
#pragma once

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "online/ReviewCard.h"

namespace vexmoor::testsupport {

struct RatingCardScene {
    RatingCardScene() {
        overlay.SetActive(false);
        card.GetTransform().SetParent(&overlay.GetTransform());
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& star = engine::GameObject::Create("Star" + std::to_string(i + 1));
            star.GetTransform().SetParent(&card.GetTransform());
            stars.push_back(&star.AddComponent<engine::Image>());
            component.Stars.emplace_back(stars.back());
        }
        component.Card = &card;
    }

    [[nodiscard]] bool Shown() const { return overlay.ActiveSelf() && card.ActiveSelf(); }

    engine::GameObject& overlay = engine::GameObject::Create("RatingOverlay");
    engine::GameObject& card = engine::GameObject::Create("Card");
    ReviewCard& component = overlay.AddComponent<ReviewCard>();
    std::vector<engine::Image*> stars;
};

}  // namespace vexmoor::testsupport
