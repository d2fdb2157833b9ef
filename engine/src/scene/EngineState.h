#pragma once

#include "engine/scene/EngineState.h"

// The definitions behind EngineState, for the engine source that instantiates a state type:
//   template class detail::EngineState<detail::BodyRuntime>;
namespace engine::detail {

template <class State>
EngineState<State>::EngineState() : state_(new State) {}

template <class State>
EngineState<State>::EngineState(const EngineState& /*other*/) : EngineState() {}

template <class State>
EngineState<State>::~EngineState() {
    delete state_;
}

}  // namespace engine::detail
