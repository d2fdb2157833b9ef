#include "core/testTime.h"

#include <charconv>

#include "core/MyGameManager.h"
#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(testTime) {}

void testTime::Start() {
    text = GetComponent<engine::Text>();
}

void testTime::Update() {
    if (!text) text = GetComponent<engine::Text>();
    const float seconds = engine::Ref<MyGameManager>(MyGameManager::GetInstance())->GetLevelTime();
    text->SetText(Format(seconds));
}

std::string testTime::Format(float seconds) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    // `to_chars` writes no terminating zero, so `result.ptr` marks the end: 12.5 fills 4 of the 32
    // chars.
    return std::string(buffer, result.ptr);
}

}  // namespace vexmoor
