/*
 * Builds a full-screen promotional card out of UI objects and picks what it advertises. Present
 * takes the next entry of a freshly gathered promotion list, builds the root, backdrop, picture
 * and texts under it, then adds the AdCard and moves the caller's callbacks into it. From then on
 * the card runs itself, and the presenter keeps only a reference to it and the running index
 * next_. Activating the root comes last, once the callbacks and the button are wired.
 */
#include "online/AdCardPresenter.h"

#include <string>
#include <utility>

#include "core/Helpers.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "progress/SkinItem.h"
#include "progress/ThemesManager.h"

namespace vexmoor {

namespace {

constexpr engine::Color BACKDROP{0.06f, 0.07f, 0.10f, 0.96f};
constexpr engine::Color HOUSE_COLOR{0.85f, 0.55f, 0.20f, 1.0f};  // when a theme or skin has no colour of its own
constexpr engine::Color CLOSE_COLOR{0.92f, 0.92f, 0.92f, 1.0f};
constexpr engine::Color TAGLINE_COLOR{1.0f, 1.0f, 1.0f, 0.7f};
constexpr const char* PICTURE_SPRITE = "ui/panel.png";
constexpr const char* EMBLEM_SPRITE = "ui/barrel.png";
constexpr const char* CLOSE_SPRITE = "ui/round.png";
constexpr const char* TAGLINE = "A Vexmoor original. Find it in the main menu.";

// A child element stretched over the fraction [min, max] of its parent's rectangle.
engine::GameObject& Element(std::string name, engine::GameObject& parent, engine::Vector2 min, engine::Vector2 max) {
    engine::GameObject& object = engine::GameObject::Create(std::move(name));
    object.GetTransform().SetParent(&parent.GetTransform(), false);
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.anchorMin = min;
    rect.anchorMax = max;
    // With no extra size, the rectangle is exactly the span between its anchors and follows the
    // parent when that is resized.
    rect.sizeDelta = {0.0f, 0.0f};
    return object;
}

engine::Text& Label(engine::GameObject& object, std::string text, float fontSize) {
    auto& label = object.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.color = engine::Color::White();
    // Labels let presses through, so the "X" drawn over the close button does not keep them from
    // the button.
    label.raycastTarget = false;
    return label;
}

// A theme shows the colour of its scenery: the first material in its material folder.
engine::Color ThemeColor(engine::AssetDatabase& assets, const ThemeItem& theme) {
    const std::vector<engine::Material*> materials = assets.LoadAll<engine::Material>("Materials/" + theme.ThemeName());
    return materials.empty() ? HOUSE_COLOR : materials.front()->color;
}

}  // namespace

std::vector<AdCardPresenter::Promotion> AdCardPresenter::Promotions() {
    std::vector<Promotion> promotions;
    // Themes and skins are read only with an engine running; without one the list holds just the
    // general card.
    engine::Engine* running = engine::Engine::TryCurrent();
    if (running != nullptr) {
        for (const ThemeItem* theme : ThemesManager::GetAllThemes())
            promotions.push_back(
                {theme->ThemeName() + ": " + std::to_string(theme->NumberOfLevels) + " levels to roll through",
                 ThemeColor(running->Assets(), *theme)});
        for (const SkinType type : {SkinType::Barrel, SkinType::Skeleton, SkinType::Run, SkinType::Hat}) {
            for (const SkinItem* skin : Helpers::GetAllSkinsOfType(type)) {
                // Skins priced at zero or below are left out, since the line quotes a price in
                // coins.
                if (skin->price <= 0) continue;
                // An alpha of zero counts as having no colour, and HOUSE_COLOR takes its place.
                promotions.push_back(
                    {skin->skinName() + ": yours for " + std::to_string(skin->price) + " coins in the shop",
                     skin->color.a > 0.0f ? skin->color : HOUSE_COLOR});
            }
        }
    }
    // Keeps the list from ever being empty; Present takes a remainder by its size, which would
    // otherwise divide by zero.
    if (promotions.empty()) promotions.push_back({"Vexmoor: keep that barrel rolling", HOUSE_COLOR});
    return promotions;
}

void AdCardPresenter::Present(AdFormat format, std::function<void()> onClose, std::function<void()> onReward) {
    if (engine::Engine::TryCurrent() == nullptr) {
        if (onClose) onClose();
        return;
    }
    const std::vector<Promotion> promotions = Promotions();
    // The index wraps round the list: with 5 promotions, the seventh card has next_ at 6 and shows
    // entry 1. The list is gathered anew for each card, so a change in its length shifts the turn.
    // The reference points into the local list and is good only within this call.
    const Promotion& promotion = promotions[next_++ % promotions.size()];

    engine::GameObject& root = engine::GameObject::Create("AdCard");
    engine::GameObject::DontDestroyOnLoad(root);
    // Built inactive, so that the card wakes up complete.
    root.SetActive(false);
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SORTING_ORDER;

    // The backdrop takes every press, so nothing of the game below reacts while the ad is up.
    engine::GameObject& backdrop = Element("Backdrop", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    backdrop.AddComponent<engine::Image>().color = BACKDROP;
    engine::GameObject& picture = Element("Picture", backdrop, {0.2f, 0.3f}, {0.8f, 0.72f});
    auto& pictureImage = picture.AddComponent<engine::Image>();
    pictureImage.color = promotion.color;
    pictureImage.sprite = PICTURE_SPRITE;
    pictureImage.raycastTarget = false;
    auto& emblem = Element("Emblem", picture, {0.3f, 0.12f}, {0.7f, 0.88f}).AddComponent<engine::Image>();
    emblem.sprite = EMBLEM_SPRITE;
    emblem.preserveAspect = true;
    emblem.raycastTarget = false;
    Label(Element("Title", backdrop, {0.05f, 0.76f}, {0.95f, 0.92f}), promotion.title, 96.0f);
    if (format == AdFormat::Interstitial)
        Label(Element("Tagline", backdrop, {0.1f, 0.1f}, {0.9f, 0.24f}), TAGLINE, 60.0f).color = TAGLINE_COLOR;

    // The card sits on the root, so destroying its owner in Close takes the whole tree with it.
    AdCard& card = root.AddComponent<AdCard>();
    card.onClose = std::move(onClose);
    // A countdown needs both the rewarded format and a callback. Otherwise onReward stays empty,
    // which keeps AdCard::Update idle. The countdown text uses the same area as the interstitial's
    // tagline; the two formats exclude each other, so they never overlap.
    if (format == AdFormat::Rewarded && onReward) {
        card.onReward = std::move(onReward);
        // Converts milliseconds to seconds as a float: the default 5000 becomes 5.0.
        card.rewardCountdown = std::chrono::duration<float>(rewardCountdown).count();
        card.countdownText = &Label(Element("Countdown", backdrop, {0.1f, 0.1f}, {0.9f, 0.24f}), "", 72.0f);
    }

    // Both anchors sit on the top right corner, so the size comes from sizeDelta alone. With the
    // pivot on that same corner and an offset of -40, the 180-unit button spans 40 to 220 units in
    // from each edge.
    engine::GameObject& close = Element("CloseButton", backdrop, {1.0f, 1.0f}, {1.0f, 1.0f});
    auto& closeRect = *close.GetComponent<engine::RectTransform>();
    closeRect.pivot = {1.0f, 1.0f};
    closeRect.anchoredPosition = {-40.0f, -40.0f};
    closeRect.sizeDelta = {180.0f, 180.0f};
    auto& closeImage = close.AddComponent<engine::Image>();
    closeImage.color = CLOSE_COLOR;
    closeImage.sprite = CLOSE_SPRITE;
    auto& button = close.AddComponent<engine::Button>();
    // The handler is looked up by name and must match the "Close" registered in AdCard.cpp;
    // renaming one means renaming both.
    button.onClick.Add(card, "Close");
    card.closeButton = &button;
    Label(Element("Label", close, {0.0f, 0.0f}, {1.0f, 1.0f}), "X", 110.0f).color = engine::Color::Black();

    root.SetActive(true);
    showing_ = &card;
}

}  // namespace vexmoor
