#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {

// Plays a controller's state machine on the bone objects below its own object.
//
// Every frame, on scaled game time times `speed`: the playing state advances (times its state
// speed and speed parameter), then the transitions are checked, then each bone named by the
// playing clips gets its sampled local position and rotation (only the channels the clip keys).
// While a transition cross-fades, both states play and their poses blend linearly; a channel
// that only one of them keys blends with the bone's placement from when it was first bound.
// Transitions are not checked during a cross-fade. With time scale 0 (or `speed` 0) nothing
// advances and nothing is written.
//
// Parameters start at the controller's defaults when the animator wakes (a spawned copy starts
// from the defaults again). Using a name the controller does not have logs
// "Parameter '<name>' does not exist." once per name and animator; reads then give 0 / false.
class Animator : public Component {
public:
    // After game code has set its parameters for the frame, so the frame's pose reflects them.
    static constexpr int EXECUTION_ORDER = 1000;

    Ref<AnimatorController> controller;
    // When set, wins over `controller`: its controller plays, with its clips swapped in.
    Ref<AnimatorOverrideController> overrideController;
    float speed = 1.0f;            // multiplies every state's playback and every cross-fade
    bool applyRootMotion = false;  // authored flag only: bones are placed locally, the object never moves

    Animator() = default;
    Animator(const Animator& other);  // designer-set fields only; the copy starts afresh

    void Awake() override;
    void Update() override;

    // --- parameters
    void SetFloat(std::string_view name, float value);
    [[nodiscard]] float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name);
    // Bool parameters; a Trigger reads and writes as a bool too.
    void SetBool(std::string_view name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name);
    // A trigger stays set until a firing transition uses it, or until reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool HasParameter(std::string_view name);

    // --- playback
    // The state playing (the one being left while cross-fading); empty without a controller.
    [[nodiscard]] std::string CurrentStateName();
    // The state a cross-fade is going to; empty when none runs.
    [[nodiscard]] std::string NextStateName();
    [[nodiscard]] bool IsInTransition();
    // Plays of the current state's clip so far: 0.5 halfway through the first, 2.25 a quarter into
    // the third. A state without a clip (or of no length) counts one second per play.
    [[nodiscard]] float GetCurrentNormalizedTime();
    // Jumps to the state of that name from its start, ending any cross-fade. An unknown name is
    // logged once and ignored.
    void Play(std::string_view stateName);
    // Looks the bones up again by their paths (after the hierarchy below the animator changed).
    void Rebind();
    // Plays `overrides` from now on (nullptr: `controller` again). Parameters of the same name and
    // type keep their values, and the playing state (by name) keeps its time, so a swapped clip
    // picks up where the old one was.
    void SetOverrideController(AnimatorOverrideController* overrides);
    // The controller whose state machine plays: the override set's, when one is set.
    [[nodiscard]] const AnimatorController* RuntimeController() const;

private:
    struct ParameterValue {
        std::string name;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;  // Bool and Trigger
    };
    struct Playback {
        int state = -1;              // index into the controller's states; -1: none
        float playedSeconds = 0.0f;  // clip seconds played in the state (before wrapping)
    };
    struct Bone {
        Ref<GameObject> object;  // reads none once the bone is destroyed
        Vector3 restPosition;    // placement when bound, blended towards by a fade that drops a channel
        Quaternion restRotation;
    };
    struct BoneSample {  // one bone's channels from the two states of a frame
        bool hasPosition[2] = {false, false};
        bool hasRotation[2] = {false, false};
        Vector3 position[2];
        Quaternion rotation[2];
    };

    // Follows the runtime controller: rebinds parameters and state when it changed.
    void Sync();
    void BindController(const AnimatorController* next);

    // The parameter `name` when it exists and is of an accepted type; otherwise logs once.
    ParameterValue* Parameter(std::string_view name, AnimatorControllerParameterType type,
                              AnimatorControllerParameterType alsoAccepted);
    void WarnOnce(const std::string& key, std::string_view subsystem, const std::string& message);

    [[nodiscard]] const AnimationClip* ClipOf(int state) const;
    [[nodiscard]] float StateSpeed(int state);
    [[nodiscard]] float NormalizedTime(const Playback& playback) const;
    [[nodiscard]] bool ConditionHolds(const AnimatorCondition& condition);
    void EvaluateTransitions();
    [[nodiscard]] bool TryTransition(const AnimatorStateTransition& transition, bool fromAny);
    void ApplyPose();
    void Collect(const Playback& playback, int side);
    int BoneIndex(const std::string& path);

    Ref<AnimatorController> bound_;  // the controller the runtime state below belongs to
    std::vector<ParameterValue> parameters_;
    Playback current_;
    Playback next_;  // state >= 0 while cross-fading
    float fadeSeconds_ = 0.0f;
    float fadeDuration_ = 0.0f;

    std::vector<Bone> bones_;
    std::map<std::string, int, std::less<>> boneByPath_;  // -1: looked for and not found
    std::vector<BoneSample> samples_;                     // per bone, reused every frame
    std::vector<int> touched_;                            // bones sampled this frame, in first-sampled order
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
