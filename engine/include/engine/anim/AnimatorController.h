#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/FieldTraits.h"
#include "engine/scene/Ref.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

// A named value the state machine's conditions read; each animator holds its own copy, starting
// at the default that suits its type.
struct AnimatorParameter {
    VEX_RECORD;

    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;  // Bool only; a trigger always starts reset
};

// One state: a clip played at `speed`, times the float parameter named `speedParameter` if any.
struct AnimatorState {
    VEX_RECORD;

    std::string name;
    Ref<AnimationClip> clip;     // none: the state poses nothing
    float speed = 1.0f;          // playback rate; negative plays backwards
    std::string speedParameter;  // a Float parameter multiplying `speed`; empty: none
};

enum class AnimatorConditionMode {
    If = 0,        // the Bool or Trigger is set
    IfNot = 1,     // the Bool or Trigger is not set
    Greater = 2,   // the Float or Int is above the threshold
    Less = 3,      // the Float or Int is below the threshold
    Equals = 4,    // the Int (or Float) equals the threshold
    NotEqual = 5,  // the Int (or Float) differs from the threshold
};

struct AnimatorCondition {
    VEX_RECORD;

    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

// A move from state `from` (or from whatever plays, with "Any") to state `to`. It fires when every
// condition holds and, with an exit time, once the state's normalised time has reached `exitTime`;
// a transition with neither conditions nor exit time never fires.
struct AnimatorStateTransition {
    VEX_RECORD;

    static constexpr std::string_view ANY_STATE = "Any";

    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.1f;  // seconds of cross-fade (scaled by the animator's speed); 0 cuts
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of `from`: 1 is the end of its first play

    [[nodiscard]] bool FromAnyState() const { return from == ANY_STATE; }
};

// The authored state machine of an animator: parameters, states, the state played first and the
// transitions between them. Shared by every animator that uses it; holds no playback state.
class AnimatorController : public DataAsset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorStateTransition> transitions;

    // Reports what the state machine cannot use (unknown states and parameters, transitions that
    // can never fire), once, as errors naming the file and the JSON location.
    void OnLoaded() override;

    // Index into `states` / `parameters` of the first entry of that name; -1 when none.
    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int FindParameter(std::string_view name) const;
    // The state an animator starts in: `defaultState`, or the first state when that names none;
    // -1 without states.
    [[nodiscard]] int DefaultStateIndex() const;

    // Every fault the OnLoaded check finds, as "<JSON pointer>: <message>"; empty when sound.
    [[nodiscard]] std::vector<std::string> Problems() const;
};

}  // namespace engine
