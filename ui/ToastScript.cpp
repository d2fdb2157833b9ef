#include "ui/ToastScript.h"

#include <algorithm>

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace vexmoor {

namespace {

constexpr float FADE_SECONDS = 0.5f;

}  // namespace

VEX_REGISTER(ToastScript) {}

ToastScript* ToastScript::GetInstance() {
    if (!_Instance) {
        engine::Engine* running = engine::Engine::TryCurrent();
        if (running == nullptr) return nullptr;
        _Instance = running->GetWorld().FindObjectOfType<ToastScript>();
    }
    return _Instance.Get();
}

void ToastScript::showToast(const std::string& text, int duration) {
    // Looked up every time: the panel may be rebuilt, or only activated, between two toasts.
    const engine::Ref<engine::GameObject> panel = engine::GameObject::FindWithTag(Helpers::NO_CONNECTION);
    ToastText = panel->GetComponent<engine::Text>();
    StartCoroutine(showToastCOR(text, duration));
}

engine::Coroutine ToastScript::showToastCOR(std::string text, int duration) {
    ToastText->text = std::move(text);
    ToastText->SetEnabled(true);
    co_await fadeInAndOut(ToastText, true, FADE_SECONDS);
    float held = 0.0f;
    while (held < static_cast<float>(duration)) {
        held += engine::Time::DeltaTime();
        co_await engine::WaitForNextFrame{};
    }
    co_await fadeInAndOut(ToastText, false, FADE_SECONDS);
    ToastText->SetEnabled(false);
}

engine::Coroutine ToastScript::fadeInAndOut(engine::Ref<engine::Text> targetText, bool fadeIn, float duration) {
    const engine::Color start = targetText->color;
    const float from = fadeIn ? 0.0f : 1.0f;
    const float to = fadeIn ? 1.0f : 0.0f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += engine::Time::DeltaTime();
        const float alpha = from + (to - from) * elapsed / duration;
        targetText->color = {start.r, start.g, start.b, fadeIn ? std::min(alpha, to) : std::max(alpha, to)};
        co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vexmoor
