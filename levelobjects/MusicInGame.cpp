#include "levelobjects/MusicInGame.h"

#include "core/Helpers.h"
#include "engine/assets/TypeBuilder.h"
#include "progress/PrefSave.h"

namespace vexmoor {

VEX_REGISTER(MusicInGame) {
    type.Field("AS", &MusicInGame::AS)
        .Field("audioClips", &MusicInGame::audioClips)
        .Field("MusicIcon", &MusicInGame::MusicIcon)
        .Field("MusicOn", &MusicInGame::MusicOn)
        .Field("MusicOff", &MusicInGame::MusicOff)
        .Method("ChangeMusic", &MusicInGame::ChangeMusic)
        .Method("SetMusicIcon", &MusicInGame::SetMusicIcon)
        .Method("IgnoreAudioListenerChange", &MusicInGame::IgnoreAudioListenerChange);
}

void MusicInGame::Awake() {
    AS->ignoreListenerPause = true;
    index = PrefSave::GetInt(Helpers::MusicOnString, -1);
}

void MusicInGame::Start() {
    if (!IsTrack(index)) {
        SetMusicIcon(false);
        return;
    }
    PlayTrack();
}

void MusicInGame::ChangeMusic() {
    ++index;
    if (IsTrack(index)) {
        PlayTrack();
    } else {
        index = -1;
        AS->Stop();
        SetMusicIcon(false);
    }
    PrefSave::SetInt(Helpers::MusicOnString, index);
}

void MusicInGame::SetMusicIcon(bool value) {
    MusicIcon->sprite = value ? MusicOn : MusicOff;
}

void MusicInGame::IgnoreAudioListenerChange() {
    AS->ignoreListenerPause = !AS->ignoreListenerPause;
}

bool MusicInGame::IsTrack(int track) const {
    return track >= 0 && track < static_cast<int>(audioClips.size());
}

void MusicInGame::PlayTrack() {
    AS->clip = audioClips[static_cast<std::size_t>(index)];
    AS->Play();
    SetMusicIcon(true);
}

}  // namespace vexmoor
