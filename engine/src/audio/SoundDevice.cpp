#include "src/audio/SoundDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/debug/Log.h"
#include "engine/math/Mathf.h"
#include "src/audio/AudioSystem.h"
#include "src/core/Devices.h"

namespace engine {

namespace {

// A decoded sound uploaded once; the shared decode is held so that its address stays its key.
struct Buffer {
    std::shared_ptr<const AudioSamples> samples;
    ALuint id = 0;
};

// One voice of the mixer and the device channel it is heard on (0: none, or lost to another).
struct Voice {
    ALuint channel = 0;
    std::uint64_t serial = 0;
    // Compared by address, to notice that a clip's sound was replaced while the voice kept its
    // serial.
    const AudioSamples* sound = nullptr;
};

// The voices of one audio source, kept while it is enabled.
struct Followed {
    Ref<AudioSource> source;
    Voice main;
    std::map<std::uint64_t, Voice> oneShots;  // by serial
    // The last frame in which Follow handled this source; Sync removes entries whose value is
    // older.
    std::uint64_t seenFrame = 0;
};

}  // namespace

struct SoundDevice::Backend {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;

    std::vector<ALuint> channels;  // every channel made
    std::vector<ALuint> free;      // of those, the ones no voice holds
    int limit = MAX_CHANNELS;      // lowered if the device runs out sooner
    std::map<const AudioSamples*, Buffer> buffers;
    std::map<std::int64_t, Followed> followed;  // by the source's instance id
    std::uint64_t frame = 0;

    // The order matters: OpenAL refuses to delete a buffer that is still attached to a source, and
    // the context must stay current until both kinds are deleted. The checks let this also clean
    // up after a device that was opened only in part.
    ~Backend() {
        for (auto& [id, entry] : followed) {
            Release(entry.main);
            for (auto& [serial, voice] : entry.oneShots) Release(voice);
        }
        if (!channels.empty()) alDeleteSources(ALsizei(channels.size()), channels.data());
        for (auto& [key, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
        alcMakeContextCurrent(nullptr);
        if (context != nullptr) alcDestroyContext(context);
        if (device != nullptr) alcCloseDevice(device);
    }

    // The device buffer of a clip's sound; nullptr when the clip has none or it cannot be uploaded.
    const Buffer* BufferFor(const AudioClip& clip) {
        // This may decode the file, so the first frame in which a clip is heard can cost more than
        // later ones.
        const std::shared_ptr<const AudioSamples> samples = clip.Samples();
        if (!samples || samples->data.empty() || samples->sampleRate <= 0) return nullptr;
        if (auto found = buffers.find(samples.get()); found != buffers.end()) return &found->second;
        const ALenum format = samples->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        Buffer buffer{samples, 0};
        // Reading the error clears it, so one left by an earlier call is not blamed on the next.
        alGetError();
        alGenBuffers(1, &buffer.id);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        alBufferData(buffer.id, format, samples->data.data(), ALsizei(samples->data.size() * sizeof(std::int16_t)),
                     samples->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer.id);
            Log::WarningOnce("audio-buffer:" + clip.file, "AUDIO", "cannot upload the sound of '" + clip.file + "'");
            return nullptr;
        }
        // Map nodes do not move, so the returned pointer survives later uploads. Entries stay
        // until the backend is destroyed.
        return &buffers.emplace(samples.get(), std::move(buffer)).first->second;
    }

    ALuint MakeChannel() {
        if (int(channels.size()) >= limit) return 0;
        ALuint id = 0;
        alGetError();
        alGenSources(1, &id);
        if (alGetError() != AL_NO_ERROR) {
            // The device gave out early: if it fails after 20 channels, the limit becomes 20 and
            // later calls return 0 without trying again.
            limit = int(channels.size());
            return 0;
        }
        // Every sound sits at the listener: no panning, no distance fading.
        alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
        channels.push_back(id);
        return id;
    }

    // The oldest one-shot holding a channel, started before `before`; nullptr when none.
    Voice* OldestOneShot(std::uint64_t before) {
        Voice* oldest = nullptr;
        for (auto& [id, entry] : followed)
            for (auto& [serial, voice] : entry.oneShots)
                if (voice.channel != 0 && serial < before && (oldest == nullptr || serial < oldest->serial))
                    oldest = &voice;
        return oldest;
    }

    // Tries a free channel, then a new one, then one taken from a one-shot; main voices do not
    // lose theirs. A main voice may displace whichever one-shot is oldest, a one-shot just those
    // older than itself: with the channels held by one-shots 5 and 8, one-shot 9 takes the channel
    // of 5, while one-shot 4 gets none.
    ALuint Acquire(bool mainVoice, std::uint64_t serial) {
        if (!free.empty()) {
            const ALuint id = free.back();
            free.pop_back();
            return id;
        }
        if (const ALuint made = MakeChannel()) return made;
        Voice* victim = OldestOneShot(mainVoice ? UINT64_MAX : serial);
        if (victim == nullptr) return 0;
        const ALuint id = victim->channel;
        alSourceRewind(id);
        victim->channel = 0;  // that one-shot stays silent
        return id;
    }

    // Harmless to repeat, since a voice without a channel returns at once and the same id cannot
    // enter `free` twice.
    void Release(Voice& voice) {
        if (voice.channel == 0) return;
        alSourceRewind(voice.channel);
        alSourcei(voice.channel, AL_BUFFER, 0);
        free.push_back(voice.channel);
        voice.channel = 0;
    }

    // Binds `buffer` to the voice's channel (getting one if it has none), ready to play from
    // `offset` seconds into the sound. Returns false when no channel could be had.
    bool Start(Voice& voice, const Buffer& buffer, bool mainVoice, std::uint64_t serial, double offset) {
        // Recorded even if no channel is found. Follow sees channel 0 on a main voice and tries
        // again next frame.
        voice.serial = serial;
        voice.sound = buffer.samples.get();
        if (voice.channel == 0) voice.channel = Acquire(mainVoice, serial);
        if (voice.channel == 0) return false;
        // OpenAL does not allow a buffer change on a playing or paused source. The rewind also
        // brings a reused, stopped channel back to the initial state, without which Apply would
        // not start it.
        alSourceRewind(voice.channel);
        alSourcei(voice.channel, AL_BUFFER, ALint(buffer.id));
        if (offset > 0.0) alSourcef(voice.channel, AL_SEC_OFFSET, float(offset));
        return true;
    }

    // Per-frame settings; a channel that has played to its end is left stopped.
    static void Apply(const Voice& voice, float gain, float pitch, bool loop, bool held) {
        const ALuint id = voice.channel;
        if (id == 0) return;
        alSourcef(id, AL_GAIN, Mathf::Clamp01(gain));
        // OpenAL accepts just positive pitches. For others the old value stays, and Follow has the
        // voice held.
        if (pitch > 0.0f) alSourcef(id, AL_PITCH, pitch);
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        ALint state = AL_STOPPED;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        // A stopped channel matches neither branch, so a sound that has ended is not started
        // again. A held voice that has not begun stays in its initial state until the hold ends.
        if (held) {
            if (state == AL_PLAYING) alSourcePause(id);
        } else if (state == AL_INITIAL || state == AL_PAUSED) {
            alSourcePlay(id);
        }
    }

    void Follow(AudioSource& source, const AudioSystem& audio) {
        Followed& entry = followed[source.InstanceId()];
        entry.source = &source;
        entry.seenFrame = frame;
        const bool held = (audio.Paused() && !source.ignoreListenerPause) || source.pitch <= 0.0f;
        const float gain = audio.GainOf(source);

        const Buffer* mainBuffer = source.IsPlaying() && source.clip ? BufferFor(*source.clip) : nullptr;
        if (mainBuffer == nullptr) {
            Release(entry.main);
        } else {
            Voice& voice = entry.main;
            const bool restart = voice.channel == 0 || voice.serial != source.MainVoiceSerial() ||
                                 voice.sound != mainBuffer->samples.get();
            // A voice that had no channel, or whose clip changed under it, joins where the mixer is.
            const double seconds = mainBuffer->samples->Seconds();
            double offset = source.PlaybackTime();
            if (source.loop) offset = std::fmod(offset, seconds);
            if (restart && offset >= seconds) {
                Release(voice);  // the file is shorter than the clip says: nothing left to hear
            } else if (!restart || Start(voice, *mainBuffer, true, source.MainVoiceSerial(), offset)) {
                Apply(voice, gain, source.pitch, source.loop, held);  // a voice playing on, or just started
            }
        }

        const std::vector<AudioSource::OneShotVoice>& oneShots = source.OneShots();
        for (auto item = entry.oneShots.begin(); item != entry.oneShots.end();) {
            const std::uint64_t serial = item->first;
            const bool gone = std::none_of(oneShots.begin(), oneShots.end(),
                                           [serial](const AudioSource::OneShotVoice& v) { return v.serial == serial; });
            if (!gone) {
                ++item;
                continue;
            }
            Release(item->second);
            item = entry.oneShots.erase(item);
        }
        for (const AudioSource::OneShotVoice& oneShot : oneShots) {
            auto [found, isNew] = entry.oneShots.try_emplace(oneShot.serial);
            Voice& voice = found->second;
            if (isNew) {
                voice.serial = oneShot.serial;
                const AudioClip* clip = oneShot.clip.Get();
                const Buffer* buffer = clip != nullptr ? BufferFor(*clip) : nullptr;
                const double offset = clip != nullptr ? double(clip->length) - oneShot.remaining : 0.0;
                // Nothing to hear, or already past the end of the sound: it stays silent.
                if (buffer == nullptr || offset >= buffer->samples->Seconds()) continue;
                if (!Start(voice, *buffer, false, oneShot.serial, offset)) continue;
            }
            Apply(voice, audio.GainOf(source, oneShot.volumeScale), source.pitch, false, held);
        }
    }

    void Sync(AudioSystem* audio) {
        ++frame;
        if (audio != nullptr)
            for (const Ref<AudioSource>& ref : audio->Sources())
                if (AudioSource* source = ref.Get(); source != nullptr && source->IsActiveAndEnabled())
                    Follow(*source, *audio);
        for (auto item = followed.begin(); item != followed.end();) {
            Followed& entry = item->second;
            if (entry.seenFrame == frame) {
                ++item;
                continue;
            }
            Release(entry.main);
            for (auto& [serial, voice] : entry.oneShots) Release(voice);
            item = followed.erase(item);
        }
    }

    static Playback PlaybackOf(ALuint id) {
        ALint state = AL_INITIAL;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        switch (state) {
            case AL_PLAYING:
                return Playback::Playing;
            case AL_PAUSED:
                return Playback::Paused;
            case AL_STOPPED:
                return Playback::Stopped;
            default:
                return Playback::Ready;
        }
    }

    // Gain, pitch, looping and offset are read back from OpenAL, so they show what the device uses
    // and not what the source asked for. The voice must hold a channel, which Channels checks.
    static Channel Report(const Followed& entry, const Voice& voice, bool oneShot) {
        Channel channel;
        channel.source = entry.source;
        channel.oneShot = oneShot;
        channel.serial = voice.serial;
        channel.playback = PlaybackOf(voice.channel);
        alGetSourcef(voice.channel, AL_GAIN, &channel.gain);
        alGetSourcef(voice.channel, AL_PITCH, &channel.pitch);
        ALint looping = AL_FALSE;
        alGetSourcei(voice.channel, AL_LOOPING, &looping);
        channel.loop = looping == AL_TRUE;
        alGetSourcef(voice.channel, AL_SEC_OFFSET, &channel.offset);
        return channel;
    }
};

SoundDevice::SoundDevice(Engine& engine, std::unique_ptr<Backend> backend)
    : engine_(engine), backend_(std::move(backend)) {}

// Defined here because deleting the unique_ptr needs the complete Backend type.
SoundDevice::~SoundDevice() = default;

void SoundDevice::EndFrame() {
    backend_->Sync(engine_.FindSubsystem<AudioSystem>());
}

std::string SoundDevice::DeviceName() const {
    return backend_->name;
}

std::vector<SoundDevice::Channel> SoundDevice::Channels() const {
    std::vector<Channel> result;
    for (const auto& [id, entry] : backend_->followed) {
        if (entry.main.channel != 0) result.push_back(Backend::Report(entry, entry.main, false));
        for (const auto& [serial, voice] : entry.oneShots)
            if (voice.channel != 0) result.push_back(Backend::Report(entry, voice, true));
    }
    return result;
}

int SoundDevice::ChannelsCreated() const {
    return int(backend_->channels.size());
}

// Looks the device up without creating it, unlike AudioSystem::Current, because a device has to be
// opened first.
SoundDevice* SoundDevice::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr ? engine->FindSubsystem<SoundDevice>() : nullptr;
}

bool OpenSoundDevice(Engine& engine, const EngineSettings& /*settings*/) {
    auto backend = std::make_unique<SoundDevice::Backend>();
    // A null name asks for the default device.
    backend->device = alcOpenDevice(nullptr);
    if (backend->device == nullptr) {
        Log::WarningOnce("audio-device", "AUDIO", "Failed to initialize playback device; the game runs without sound");
        return false;
    }
    backend->context = alcCreateContext(backend->device, nullptr);
    if (backend->context == nullptr || alcMakeContextCurrent(backend->context) == ALC_FALSE) {
        Log::WarningOnce("audio-device", "AUDIO", "Failed to set up the playback device; the game runs without sound");
        return false;  // the backend closes what was opened
    }
    // Acts on the current context, so it has to follow alcMakeContextCurrent. It turns off
    // distance attenuation.
    alDistanceModel(AL_NONE);
    // The full name where the library has one ("ALSA Default", "Wave File Writer"), else the short.
    const bool fullNames = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    if (const ALCchar* name =
            alcGetString(backend->device, fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER))
        backend->name = name;
    Log::Info("AUDIO", "playing on '" + backend->name + "'");
    // The backend is moved away here, so its name has to be logged before this line.
    engine.EmplaceSubsystem<SoundDevice>(engine, std::move(backend));
    return true;
}

}  // namespace engine
