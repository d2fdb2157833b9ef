// Scene files and event responses reach the sound components by their type names, designer field
// names and handler names: a renamed field would load as a silently missing reference.
#include <gtest/gtest.h>

#include <vector>

#include "support/RegistrationTestSupport.h"

namespace vexmoor {
namespace {

struct Registered {
    const char* type;
    std::vector<const char*> fields;
    std::vector<const char*> methods;
};

TEST(SoundRegistrationTest, EverySoundComponentIsReachableByItsNames) {
    const std::vector<Registered> components = {
        {"MusicInGame",
         {"AS", "audioClips", "MusicIcon", "MusicOn", "MusicOff"},
         {"ChangeMusic", "SetMusicIcon", "IgnoreAudioListenerChange"}},
        {"SoundInGameScript", {"image", "SoundFxOn", "SoundFxOff"}, {"SoundButtonPressed"}},
        {"InGameButtonSounds", {"As"}, {"OnClickSoundRun"}},
        {"OnHitSound",
         {"audioSource", "audioClip", "RandomPitch", "minPitch", "maxPitch", "IsIncrementalPitch", "RunOnStart",
          "TriggerOnlyOnBarrelHit", "DivideSoundBy", "destroyOnFirstRun", "DestroyDelaySound",
          "DontRunAudioFirstSecond"},
         {"PlaySound"}},
        {"ObjectSound", {"audio", "RandomPitch", "RunOnStart"}, {"PlaySound"}},
        {"ObjectOnMovementSound",
         {"Rb", "As", "minimumMagnitude", "OverlappingSound", "clipToOverlapSound", "TimeToWaitOverLapSound"},
         {}},
        {"SurfboardSound", {"audioSource"}, {}},
        {"SlidingWoodSound", {"audioSource"}, {}},
        {"WoodenGateRotateSound", {"audioSource"}, {}},
        {"Hing_Ground_Sound", {"audioSource"}, {}},
        {"ParkingGateSOund", {"transform", "As"}, {}},
        {"FactorySounds", {"AS"}, {}},
        {"CriticalUpwardSound", {"rb", "As"}, {}},
        {"SoundOnEnable", {}, {}},
    };
    for (const Registered& c : components) testsupport::ExpectSceneComponent(c.type, c.fields, c.methods);
}

}  // namespace
}  // namespace vexmoor
