#include "core/GameEvent.h"

#include <algorithm>
#include <cstddef>

#include "core/GameEventListener.h"
#include "engine/assets/TypeBuilder.h"

namespace vexmoor {

VEX_REGISTER(GameEvent) {
    type.Method("Raise", &GameEvent::Raise);
}

void GameEvent::Raise() {
    // Walking a copy keeps listeners registered during the raise out of it; checking the live list
    // before each call keeps listeners unregistered during it (their objects deactivated by an
    // earlier response) from being answered, and no entry is visited twice.
    const std::vector<engine::Ref<GameEventListener>> registered = eventListeners;
    for (std::size_t i = registered.size(); i-- > 0;) {
        const engine::Ref<GameEventListener>& entry = registered[i];
        if (std::find(eventListeners.begin(), eventListeners.end(), entry) == eventListeners.end()) continue;
        // A destroyed listener's handle reads none and raises here, in the raising component.
        entry.Checked().OnEventRaised();
    }
}

void GameEvent::RegisterListener(GameEventListener& listener) {
    if (!IsRegistered(listener)) eventListeners.emplace_back(&listener);
}

void GameEvent::UnregisterListener(GameEventListener& listener) {
    const auto found = std::find(eventListeners.begin(), eventListeners.end(), &listener);
    if (found != eventListeners.end()) eventListeners.erase(found);
}

bool GameEvent::IsRegistered(const GameEventListener& listener) const {
    return std::find(eventListeners.begin(), eventListeners.end(), &listener) != eventListeners.end();
}

}  // namespace vexmoor
