#include "engine/anim/AnimatorController.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/debug/Log.h"

namespace engine {

VEX_REGISTER(AnimatorParameter) {
    type.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
}

VEX_REGISTER(AnimatorState) {
    type.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter);
}

VEX_REGISTER(AnimatorCondition) {
    type.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
}

VEX_REGISTER(AnimatorStateTransition) {
    type.Field("from", &AnimatorStateTransition::from)
        .Field("to", &AnimatorStateTransition::to)
        .Field("conditions", &AnimatorStateTransition::conditions)
        .Field("duration", &AnimatorStateTransition::duration)
        .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
        .Field("exitTime", &AnimatorStateTransition::exitTime);
}

VEX_REGISTER(AnimatorController) {
    type.Field("parameters", &AnimatorController::parameters)
        .Field("states", &AnimatorController::states)
        .Field("defaultState", &AnimatorController::defaultState)
        .Field("transitions", &AnimatorController::transitions);
}

void AnimatorController::OnLoaded() {
    const std::vector<std::string> problems = Problems();
    if (problems.empty()) return;
    Engine* engine = Engine::TryCurrent();
    const std::string file = engine != nullptr ? engine->Assets().FileOf(ResourcePath()).string() : ResourcePath();
    for (const std::string& problem : problems) {
        std::string line = file;
        line += ": ";
        line += problem;
        Log::Error("ASSETS", line);
    }
}

// Returns the first match, so a later state with the same name cannot be reached by name. Problems
// relies on this to spot duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// An empty or unknown default name falls back to the first state; -1 comes back only when there
// are no states.
int AnimatorController::DefaultStateIndex() const {
    const int named = FindState(defaultState);
    if (named >= 0) return named;
    return states.empty() ? -1 : 0;
}

// Checks the cross-references and returns one message per problem, each starting with the place in
// the asset's JSON, such as /fields/states/2/name. It changes nothing and does not stop at the
// first problem.
std::vector<std::string> AnimatorController::Problems() const {
    std::vector<std::string> problems;
    auto quoted = [](const std::string& name) { return "\"" + name + "\""; };

    // An entry is a duplicate if its name is found at another index. For "a", "b", "a" the lookup
    // at index 2 yields 0, so only the later entry is reported.
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            problems.push_back("/fields/parameters/" + std::to_string(i) + "/name: duplicate parameter " +
                               quoted(parameters[i].name));
    for (std::size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& state = states[i];
        const std::string at = "/fields/states/" + std::to_string(i);
        if (FindState(state.name) != static_cast<int>(i))
            problems.push_back(at + "/name: duplicate state " + quoted(state.name));
        // The speed parameter is optional; an empty name means the state plays at its own speed.
        if (state.speedParameter.empty()) continue;
        const int parameter = FindParameter(state.speedParameter);
        // The test for -1 has to come first, as it guards the index into parameters. Int is
        // refused because Animator reads the multiplier as a Float.
        if (parameter < 0 || parameters[parameter].type != AnimatorControllerParameterType::Float)
            problems.push_back(at + "/speedParameter: no Float parameter " + quoted(state.speedParameter));
    }
    // An empty default is accepted, since DefaultStateIndex then picks the first state.
    if (!defaultState.empty() && FindState(defaultState) < 0)
        problems.push_back("/fields/defaultState: unknown state " + quoted(defaultState));

    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorStateTransition& transition = transitions[i];
        const std::string at = "/fields/transitions/" + std::to_string(i);
        // Transitions from any state have no source to look up.
        if (!transition.FromAnyState() && FindState(transition.from) < 0)
            problems.push_back(at + "/from: unknown state " + quoted(transition.from));
        if (FindState(transition.to) < 0) problems.push_back(at + "/to: unknown state " + quoted(transition.to));
        if (transition.conditions.empty() && !transition.hasExitTime)
            problems.push_back(at + ": no condition and no exit time, so it never fires");
        // Only the existence of the parameter is checked here. Whether the mode fits its type is
        // decided in Animator, where a misfit makes the condition false.
        for (std::size_t c = 0; c < transition.conditions.size(); ++c)
            if (FindParameter(transition.conditions[c].parameter) < 0)
                problems.push_back(at + "/conditions/" + std::to_string(c) + "/parameter: unknown parameter " +
                                   quoted(transition.conditions[c].parameter));
    }
    return problems;
}

}  // namespace engine
