#pragma once

namespace engine::detail {

// State a backend keeps for one component (its body in the physics world, forces waiting for the
// next step), owned by the component but defined, created and read only inside the engine: game
// code sees an opaque handle. A copied component gets a fresh state, since the copy is in no world
// yet. Each State type is instantiated once, in the engine source that defines it.
template <class State>
class EngineState {
public:
    EngineState();
    EngineState(const EngineState& other);
    EngineState& operator=(const EngineState&) = delete;
    ~EngineState();

    [[nodiscard]] State& operator*() const { return *state_; }
    [[nodiscard]] State* operator->() const { return state_; }

private:
    State* state_;  // never null
};

}  // namespace engine::detail
