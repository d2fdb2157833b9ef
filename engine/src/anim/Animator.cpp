#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/assets/TypeBuilder.h"
#include "engine/debug/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

using ParameterType = AnimatorControllerParameterType;

std::string ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "Float";
        case ParameterType::Int:
            return "Int";
        case ParameterType::Bool:
            return "Bool";
        case ParameterType::Trigger:
            return "Trigger";
    }
    // Reached only by a value that matches no case, for example a bad number in loaded data; the
    // message then shows that number.
    return "parameter of type " + std::to_string(static_cast<int>(type));
}

// Also turns the "no state" index -1 into null, so callers can pass a playback's state without
// checking it first.
const AnimatorState* StateAt(const AnimatorController* controller, int index) {
    if (controller == nullptr || index < 0 || index >= static_cast<int>(controller->states.size())) return nullptr;
    return &controller->states[index];
}

}  // namespace

VEX_REGISTER(Animator) {
    type.Field("controller", &Animator::controller)
        .Field("overrideController", &Animator::overrideController)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion)
        .Method("Rebind", &Animator::Rebind);
}

// Copies only the authored settings. Playback, parameter values and the bone cache are left out,
// so the copy binds for itself and looks up bones below its own object instead of moving the
// source's.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      overrideController(other.overrideController),
      speed(other.speed),
      applyRootMotion(other.applyRootMotion) {}

void Animator::Awake() {
    Sync();
}

// ---------------------------------------------------------------------------
// Controller binding

const AnimatorController* Animator::RuntimeController() const {
    // An override set takes precedence even when its own controller is empty; the result is then
    // null, not the plain controller.
    if (const AnimatorOverrideController* overrides = overrideController.Get()) return overrides->controller.Get();
    return controller.Get();
}

void Animator::SetOverrideController(AnimatorOverrideController* overrides) {
    overrideController.Reset(overrides);
    // If the new set wraps the controller already bound, nothing is rebound: state and parameters
    // go on, and ClipOf picks up the replaced clips at the next sampling.
    Sync();
}

void Animator::Sync() {
    const AnimatorController* runtime = RuntimeController();
    // An unchanged controller needs no work. When both sides are null, leftover state or
    // parameters still force a bind, which clears what belonged to a controller that no longer
    // exists.
    if (runtime == bound_.Get() && (runtime != nullptr || (current_.state < 0 && parameters_.empty()))) return;
    BindController(runtime);
}

void Animator::BindController(const AnimatorController* next) {
    // What carries over to the new controller is looked up by name, so a state machine built
    // from the same parts (an override set's, a re-authored one) continues seamlessly.
    const AnimatorController* previous = bound_.Get();
    const AnimatorState* currentState = StateAt(previous, current_.state);
    const AnimatorState* nextState = StateAt(previous, next_.state);
    // Names are copied as strings before bound_ is replaced, because the indexes mean nothing in
    // the new controller and the old one need not outlive the reset.
    const std::string currentName = currentState != nullptr ? currentState->name : "";
    const std::string nextName = nextState != nullptr ? nextState->name : "";
    const Playback oldCurrent = current_;
    const Playback oldNext = next_;
    std::vector<ParameterValue> oldParameters = std::move(parameters_);

    parameters_.clear();
    current_ = {};
    next_ = {};
    bound_.Reset(const_cast<AnimatorController*>(next));
    if (next == nullptr) return;

    for (const AnimatorParameter& parameter : next->parameters) {
        // Starts from the authored default. A trigger starts unset even if defaultBool is true.
        ParameterValue value{parameter.name, parameter.type, parameter.defaultFloat, parameter.defaultInt,
                             parameter.type == ParameterType::Bool && parameter.defaultBool};
        // An old value is kept only if both name and type match; a parameter that changed from Int
        // to Float starts from its new default.
        for (const ParameterValue& old : oldParameters)
            if (old.name == parameter.name && old.type == parameter.type) value = old;
        parameters_.push_back(std::move(value));
    }

    // If the playing state has no namesake, the new controller starts its default state from zero
    // and a running fade is dropped. A controller without states gives -1, which makes Update
    // return early.
    const int kept = currentName.empty() ? -1 : next->FindState(currentName);
    if (kept < 0) {
        current_ = {next->DefaultStateIndex(), 0.0f};
        return;
    }
    current_ = {kept, oldCurrent.playedSeconds};
    const int keptNext = nextName.empty() ? -1 : next->FindState(nextName);
    // The fade timers are not touched, so a fade whose target survives goes on from where it was.
    if (keptNext >= 0) next_ = {keptNext, oldNext.playedSeconds};
}

// ---------------------------------------------------------------------------
// Parameters

void Animator::WarnOnce(const std::string& key, std::string_view subsystem, const std::string& message) {
    // insert tells whether the key is new, so each problem is logged once per Animator, not once a
    // frame. Key prefixes such as "missing:" and "state:" keep different problems with the same
    // name apart.
    if (warned_.insert(key).second) Log::Warning(subsystem, message);
}

Animator::ParameterValue* Animator::Parameter(std::string_view name, ParameterType type, ParameterType alsoAccepted) {
    for (ParameterValue& parameter : parameters_) {
        if (parameter.name != name) continue;
        if (parameter.type == type || parameter.type == alsoAccepted) return &parameter;
        WarnOnce("type:" + parameter.name, "ANIM",
                 "Parameter '" + parameter.name + "' is of type " + ParameterTypeName(parameter.type) + ", not " +
                     ParameterTypeName(type) + ".");
        return nullptr;
    }
    const std::string missing(name);
    WarnOnce("missing:" + missing, "ANIM", "Parameter '" + missing + "' does not exist.");
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    Sync();
    if (ParameterValue* parameter = Parameter(name, ParameterType::Float, ParameterType::Float))
        parameter->floatValue = value;
}

float Animator::GetFloat(std::string_view name) {
    Sync();
    const ParameterValue* parameter = Parameter(name, ParameterType::Float, ParameterType::Float);
    return parameter != nullptr ? parameter->floatValue : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    Sync();
    if (ParameterValue* parameter = Parameter(name, ParameterType::Int, ParameterType::Int))
        parameter->intValue = value;
}

int Animator::GetInteger(std::string_view name) {
    Sync();
    const ParameterValue* parameter = Parameter(name, ParameterType::Int, ParameterType::Int);
    return parameter != nullptr ? parameter->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    Sync();
    // Bool access also accepts a trigger, since both keep their state in boolValue. The trigger
    // calls below are stricter and refuse a Bool.
    if (ParameterValue* parameter = Parameter(name, ParameterType::Bool, ParameterType::Trigger))
        parameter->boolValue = value;
}

bool Animator::GetBool(std::string_view name) {
    Sync();
    const ParameterValue* parameter = Parameter(name, ParameterType::Bool, ParameterType::Trigger);
    return parameter != nullptr && parameter->boolValue;
}

void Animator::SetTrigger(std::string_view name) {
    Sync();
    if (ParameterValue* parameter = Parameter(name, ParameterType::Trigger, ParameterType::Trigger))
        parameter->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    Sync();
    if (ParameterValue* parameter = Parameter(name, ParameterType::Trigger, ParameterType::Trigger))
        parameter->boolValue = false;
}

// Checks the name only, whatever the type, and does not warn, so it suits probing for optional
// parameters.
bool Animator::HasParameter(std::string_view name) {
    Sync();
    for (const ParameterValue& parameter : parameters_)
        if (parameter.name == name) return true;
    return false;
}

// ---------------------------------------------------------------------------
// States

std::string Animator::CurrentStateName() {
    Sync();
    const AnimatorState* state = StateAt(bound_.Get(), current_.state);
    return state != nullptr ? state->name : "";
}

std::string Animator::NextStateName() {
    Sync();
    const AnimatorState* state = StateAt(bound_.Get(), next_.state);
    return state != nullptr ? state->name : "";
}

bool Animator::IsInTransition() {
    Sync();
    return next_.state >= 0;
}

float Animator::GetCurrentNormalizedTime() {
    Sync();
    return current_.state >= 0 ? NormalizedTime(current_) : 0.0f;
}

void Animator::Play(std::string_view stateName) {
    Sync();
    const AnimatorController* runtime = bound_.Get();
    if (runtime == nullptr) return;
    const int state = runtime->FindState(stateName);
    if (state < 0) {
        const std::string name(stateName);
        WarnOnce("state:" + name, "ANIM", "State '" + name + "' does not exist in '" + runtime->Name() + "'.");
        return;
    }
    // Takes effect without a fade: the state restarts at zero even if it is already playing, and a
    // running fade is cancelled. The bones follow at the next Update that has a nonzero delta.
    current_ = {state, 0.0f};
    next_ = {};
}

const AnimationClip* Animator::ClipOf(int state) const {
    const AnimatorState* authored = StateAt(bound_.Get(), state);
    if (authored == nullptr) return nullptr;
    // Replacement happens at each lookup, not at binding, so an edited override set shows up
    // without a rebind.
    if (const AnimatorOverrideController* overrides = overrideController.Get())
        return overrides->ClipFor(authored->clip.Get());
    return authored->clip.Get();
}

float Animator::StateSpeed(int state) {
    const AnimatorState* authored = StateAt(bound_.Get(), state);
    if (authored == nullptr) return 0.0f;
    if (authored->speedParameter.empty()) return authored->speed;
    // A missing speed parameter is reported and plays the state at its own speed.
    const ParameterValue* multiplier = Parameter(authored->speedParameter, ParameterType::Float, ParameterType::Float);
    // The parameter scales the authored speed: speed 1.5 with a parameter of 2 plays at 3. A
    // parameter at 0 freezes the state while the Animator goes on checking transitions.
    return authored->speed * (multiplier != nullptr ? multiplier->floatValue : 1.0f);
}

float Animator::NormalizedTime(const Playback& playback) const {
    const AnimationClip* clip = ClipOf(playback.state);
    // Without a clip, or with one of no length, a length of one second stands in. This avoids
    // dividing by zero and lets exit times still be reached.
    const float length = clip != nullptr && clip->length > 0.0f ? clip->length : 1.0f;
    // Not wrapped for loops: 5 seconds played of a 2 second clip give 2.5, that is two full rounds
    // and a half.
    return playback.playedSeconds / length;
}

// ---------------------------------------------------------------------------
// Transitions

bool Animator::ConditionHolds(const AnimatorCondition& condition) {
    const ParameterValue* parameter = nullptr;
    for (const ParameterValue& candidate : parameters_)
        if (candidate.name == condition.parameter) parameter = &candidate;
    if (parameter == nullptr) {
        WarnOnce("missing:" + condition.parameter, "ANIM", "Parameter '" + condition.parameter + "' does not exist.");
        return false;
    }
    const bool isFlag = parameter->type == ParameterType::Bool || parameter->type == ParameterType::Trigger;
    const bool isNumber = !isFlag;
    const float number =
        parameter->type == ParameterType::Int ? static_cast<float>(parameter->intValue) : parameter->floatValue;
    switch (condition.mode) {
        case AnimatorConditionMode::If:
            return isFlag && parameter->boolValue;
        case AnimatorConditionMode::IfNot:
            return isFlag && !parameter->boolValue;
        case AnimatorConditionMode::Greater:
            return isNumber && number > condition.threshold;
        case AnimatorConditionMode::Less:
            return isNumber && number < condition.threshold;
        case AnimatorConditionMode::Equals:
            return isNumber && number == condition.threshold;
        case AnimatorConditionMode::NotEqual:
            return isNumber && number != condition.threshold;
    }
    return false;
}

void Animator::EvaluateTransitions() {
    const AnimatorController* runtime = bound_.Get();
    // Transitions from any state are tried before those of the playing state, each group in
    // authored order. The first that fires ends the search, so at most one starts per Update.
    for (const AnimatorStateTransition& transition : runtime->transitions)
        if (transition.FromAnyState() && TryTransition(transition, true)) return;
    const AnimatorState* playing = StateAt(runtime, current_.state);
    if (playing == nullptr) return;
    for (const AnimatorStateTransition& transition : runtime->transitions)
        if (!transition.FromAnyState() && transition.from == playing->name && TryTransition(transition, false)) return;
}

bool Animator::TryTransition(const AnimatorStateTransition& transition, bool fromAny) {
    // With nothing to wait for, such a transition would fire at once, so it is ignored;
    // AnimatorController::Problems reports it at load.
    if (transition.conditions.empty() && !transition.hasExitTime) return false;
    const int target = bound_->FindState(transition.to);
    if (target < 0) {
        WarnOnce("state:" + transition.to, "ANIM",
                 "State '" + transition.to + "' does not exist in '" + bound_->Name() + "'.");
        return false;
    }
    // Without this, a transition from any state would restart its own target every frame while its
    // conditions hold.
    if (fromAny && target == current_.state) return false;
    // Compared with the unwrapped time: an exit time of 0.75 on a 2 second clip is reached at 1.5
    // seconds and stays reached in later loops.
    if (transition.hasExitTime && NormalizedTime(current_) < transition.exitTime) return false;
    for (const AnimatorCondition& condition : transition.conditions)
        if (!ConditionHolds(condition)) return false;

    // Triggers are used up only once the whole transition is certain to fire. Clearing them during
    // the check above would lose a trigger when a later condition fails.
    for (const AnimatorCondition& condition : transition.conditions)
        for (ParameterValue& parameter : parameters_)
            if (parameter.name == condition.parameter && parameter.type == ParameterType::Trigger)
                parameter.boolValue = false;
    // With a duration, the current state keeps playing as the source of the fade and Update swaps
    // it out at the end. Without one, the target replaces it at once.
    if (transition.duration > 0.0f) {
        next_ = {target, 0.0f};
        fadeSeconds_ = 0.0f;
        fadeDuration_ = transition.duration;
    } else {
        current_ = {target, 0.0f};
    }
    return true;
}

// ---------------------------------------------------------------------------
// The frame

void Animator::Update() {
    Sync();
    if (current_.state < 0) return;
    const float delta = Time::DeltaTime() * speed;
    // While time or speed is zero, nothing is evaluated or written. Set triggers wait, and bones
    // moved by other code stay where they were put.
    if (delta == 0.0f) return;

    current_.playedSeconds += delta * StateSpeed(current_.state);
    if (next_.state >= 0) {
        next_.playedSeconds += delta * StateSpeed(next_.state);
        // The fade counts the size of the step, so it also completes when a negative speed plays
        // the clips backwards. State speeds do not affect it.
        fadeSeconds_ += std::abs(delta);
        // A 0.25 second fade with steps of 0.1 ends in the third Update. The target keeps the time
        // it has already played, so its motion does not jump.
        if (fadeSeconds_ >= fadeDuration_) {
            current_ = next_;
            next_ = {};
        }
    }
    // A running fade is not interrupted by another transition. One that ended just above leaves
    // next_ empty, so a follow-up can start in the same frame.
    if (next_.state < 0) EvaluateTransitions();
    // Comes last so that the pose shows this frame's decision: an instant switch appears at once,
    // and a new fade begins at weight 0.
    ApplyPose();
}

void Animator::Rebind() {
    // The four containers depend on each other's indexes and must be emptied together. The next
    // pose looks the bones up again and takes their local position and rotation at that time as
    // the rest pose. Playback and parameters are kept.
    bones_.clear();
    boneByPath_.clear();
    samples_.clear();
    touched_.clear();
}

int Animator::BoneIndex(const std::string& path) {
    // Failed lookups are cached too, as -1, so a missing bone is not searched for every frame; one
    // added later is found only after Rebind.
    if (auto found = boneByPath_.find(path); found != boneByPath_.end()) return found->second;
    Transform* bone = path.empty() ? &GetTransform() : GetTransform().Find(path);
    int index = -1;
    if (bone != nullptr) {
        index = static_cast<int>(bones_.size());
        // The pose at first use, before this Animator has written to the bone, becomes its rest
        // pose. bones_ and samples_ grow together so that one index fits both.
        bones_.push_back({Ref<GameObject>(&bone->Owner()), bone->LocalPosition(), bone->LocalRotation()});
        samples_.emplace_back();
    } else {
        WarnOnce("bone:" + path, "ANIM", "No bone '" + path + "' below '" + Name() + "'; its curve is skipped.");
    }
    boneByPath_.emplace(path, index);
    return index;
}

// Samples one playback into its side of the bone slots: 0 for the current state, 1 for the one
// fading in. Nothing is written to the transforms yet, since blending needs both sides.
void Animator::Collect(const Playback& playback, int side) {
    const AnimationClip* clip = ClipOf(playback.state);
    if (clip == nullptr) return;
    const float time = clip->ClipTime(playback.playedSeconds);
    for (const AnimationCurve& curve : clip->curves) {
        if (!curve.HasPosition() && !curve.HasRotation()) continue;
        const int index = BoneIndex(curve.path);
        if (index < 0) continue;
        // Taken only after BoneIndex, which may grow samples_ and move its elements.
        BoneSample& sample = samples_[index];
        // Must be read before the flags below are set. It puts a bone into touched_ once, even if
        // several curves or both sides drive it.
        const bool firstTouch =
            !sample.hasPosition[0] && !sample.hasPosition[1] && !sample.hasRotation[0] && !sample.hasRotation[1];
        if (firstTouch) touched_.push_back(index);
        if (curve.HasPosition()) {
            sample.hasPosition[side] = true;
            sample.position[side] = curve.SamplePosition(time);
        }
        if (curve.HasRotation()) {
            sample.hasRotation[side] = true;
            sample.rotation[side] = curve.SampleRotation(time);
        }
    }
}

void Animator::ApplyPose() {
    touched_.clear();
    Collect(current_, 0);
    const bool fading = next_.state >= 0;
    // 0.1 seconds into a 0.25 second fade gives a weight of 0.4.
    const float weight = fading && fadeDuration_ > 0.0f ? Mathf::Clamp01(fadeSeconds_ / fadeDuration_) : 0.0f;
    if (fading) Collect(next_, 1);

    for (const int index : touched_) {
        BoneSample& sample = samples_[index];
        const Bone& bone = bones_[index];
        // A bone whose object is gone is skipped, but its sample is still reset below.
        if (GameObject* object = bone.object.Get()) {
            Transform& transform = object->GetTransform();
            if (sample.hasPosition[0] || sample.hasPosition[1]) {
                // A side that does not key this channel contributes the rest pose, so a bone
                // animated by only one of the two states fades from or to rest. A channel keyed by
                // neither side is left alone.
                const Vector3 from = sample.hasPosition[0] ? sample.position[0] : bone.restPosition;
                const Vector3 to = sample.hasPosition[1] ? sample.position[1] : bone.restPosition;
                transform.SetLocalPosition(fading ? Vector3::Lerp(from, to, weight) : from);
            }
            if (sample.hasRotation[0] || sample.hasRotation[1]) {
                const Quaternion from = sample.hasRotation[0] ? sample.rotation[0] : bone.restRotation;
                const Quaternion to = sample.hasRotation[1] ? sample.rotation[1] : bone.restRotation;
                transform.SetLocalRotation(fading ? Quaternion::Slerp(from, to, weight) : from);
            }
        }
        // Clears the flags for the next frame; otherwise the first-touch test would leave the bone
        // out and old samples would be blended in.
        sample = BoneSample{};
    }
}

}  // namespace engine
