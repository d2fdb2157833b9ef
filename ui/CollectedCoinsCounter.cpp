#include "ui/CollectedCoinsCounter.h"

#include <string>

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/NullReferenceError.h"

namespace vexmoor {

namespace {

int Collected() {
    // Looked up on each call, so no pointer is kept; a missing manager throws.
    const MyGameManager* manager = MyGameManager::GetInstance();
    if (manager == nullptr) engine::ThrowNullReference("MyGameManager.GetInstance()");
    return manager->CollectedCoins;
}

}  // namespace

VEX_REGISTER(CollectedCoinsCounter) {}

void CollectedCoinsCounter::Awake() {
    coinText = GetComponent<engine::Text>();
    ShowCollected();
}

void CollectedCoinsCounter::OnEnable() {
    ShowCollected();
}

void CollectedCoinsCounter::Update() {
    if (Collected() != coins) ShowCollected();
}

void CollectedCoinsCounter::ShowCollected() {
    coins = Collected();
    coinText->SetText(std::to_string(coins));
}

}  // namespace vexmoor
