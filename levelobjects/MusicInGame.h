#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

namespace vexmoor {

// The in-level music player and its cycling button. The choice is the int under
// Helpers::MusicOnString ("MusicOn"): -1 (also when missing, or not an index of audioClips) is
// silence, else the track that plays. The music source ignores the listener pause, so the sound
// effects switch (which pauses the listener) never silences the music.
class MusicInGame : public engine::Component {
public:
    // Makes AS ignore the listener pause and reads the stored choice.
    void Awake() override;
    // Starts the stored track (or shows the silent icon). On the first frame rather than on
    // creation: a source enabled after this component would drop a play made before.
    void Start() override;

    // The music button: the next track, or silence after the last; 0 follows silence. The new
    // choice is stored at once.
    void ChangeMusic();
    // Shows the playing icon (true) or the silent one (false) on MusicIcon.
    void SetMusicIcon(bool value);
    // Toggles whether the music ignores the listener pause.
    void IgnoreAudioListenerChange();

    // --- designer-set
    engine::Ref<engine::AudioSource> AS;                     // the music player
    std::vector<engine::Ref<engine::AudioClip>> audioClips;  // the tracks, in cycling order
    engine::Ref<engine::Image> MusicIcon;                    // the music button's icon
    std::string MusicOn;                                     // sprite shown while a track plays
    std::string MusicOff;                                    // sprite shown while silent

    int index = -1;  // the current track; -1 for none

private:
    [[nodiscard]] bool IsTrack(int track) const;
    void PlayTrack();
};

}  // namespace vexmoor
