#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/scene/Ref.h"

namespace vexmoor {

class GameEventListener;

// A moment shared across the scene (the run started, a checkpoint was passed): any component may
// raise it, and every registered listener answers with its authored response. Listeners register
// themselves while active, so the list holds exactly the listeners on active objects, in
// activation order.
class GameEvent : public engine::DataAsset {
public:
    // Calls OnEventRaised of every registered listener, from the last registered to the first.
    // Before each call the listener is looked up in the list again: one unregistered by an earlier
    // response of this raise is not called, one registered during it is not called by it, and a
    // listener that unregisters itself is still called once and makes none of the others skipped.
    // An entry whose listener was destroyed without unregistering raises the null-reference error
    // to the caller; the listeners after it are not called.
    void Raise();

    // Appends `listener` unless it is registered already (registering twice keeps one entry).
    // The list holds a handle, which reads none if the listener is destroyed while registered.
    void RegisterListener(GameEventListener& listener);
    // Removes `listener` if it is registered; otherwise does nothing.
    void UnregisterListener(GameEventListener& listener);

    [[nodiscard]] std::size_t ListenerCount() const { return eventListeners.size(); }
    [[nodiscard]] bool IsRegistered(const GameEventListener& listener) const;

private:
    // Registration order; created empty with the asset and never replaced.
    std::vector<engine::Ref<GameEventListener>> eventListeners;
};

}  // namespace vexmoor
