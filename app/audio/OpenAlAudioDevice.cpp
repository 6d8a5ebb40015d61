#include "app/audio/OpenAlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// The browser's OpenAL has the float format's extension but no header of extensions.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

// OpenAL needs a pitch above 0; past these bounds a sound is unrecognisable anyway.
constexpr float LowestPitch = 1.0f / 64.0f;
constexpr float HighestPitch = 16.0f;

// The one context OpenAL makes current is process-wide, so only one device may be open.
bool deviceOpen = false;

std::string ContextError(ALCdevice* device) {
    const ALCenum code = alcGetError(device);
    const ALCchar* text = alcGetString(device, code);
    return text ? text : "error " + std::to_string(code);
}

float SafeGain(float volume) {
    return std::isnan(volume) ? 0.0f : std::max(volume, 0.0f);
}

float SafePitch(float pitch) {
    return std::isnan(pitch) ? 1.0f : std::clamp(pitch, LowestPitch, HighestPitch);
}

#ifndef __EMSCRIPTEN__
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// The sound libraries write to stderr of their own accord: OpenAL Soft about every backend it
// tries, the ALSA library about every sound card it does not find. The game says in one line
// of its own whether it plays with sound. Whoever sets ALSOFT_LOGLEVEL gets all their lines.
void QuietSoundLibraries() {
    if (std::getenv("ALSOFT_LOGLEVEL"))
        return;
    ::setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft loads the ALSA library by this name, so it shares this handle and the quiet
    // error handler; the library stays loaded for the handler's sake.
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto setHandler = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        setHandler(&SayNothing);
}
#endif

} // namespace

std::unique_ptr<AudioDevice> OpenAlAudioDevice::Open(std::string& error) {
    if (deviceOpen) {
        error = "a sound output is already open; close it before opening another";
        return nullptr;
    }
#ifndef __EMSCRIPTEN__
    // The browser's OpenAL loads no libraries and writes nothing of its own.
    QuietSoundLibraries();
#endif
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no sound output could be opened (OpenAL found no playback device)";
        return nullptr;
    }
    // The full name (e.g. the sound card's) where OpenAL can give it, else the short one.
    const bool fullNames = alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const ALCchar* name =
        alcGetString(device, fullNames ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
    const std::string outputName = name ? name : "unnamed output";
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        error = "the sound output '" + outputName +
                "' could not start playback: " + ContextError(device);
        alcCloseDevice(device);
        return nullptr;
    }
    if (!alcMakeContextCurrent(context)) {
        error = "the sound output '" + outputName +
                "' could not be made current: " + ContextError(device);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    alGetError();
    // A device may grant fewer sources than asked; take what it gives, one at a time.
    std::vector<ALuint> sources;
    while (sources.size() < MaximumVoices) {
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR)
            break;
        sources.push_back(source);
    }
    if (sources.empty()) {
        error = "the sound output '" + outputName + "' has no voices to play sounds on";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    auto opened =
        std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context, sources));
    opened->outputName_ = outputName;
    return opened;
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context,
                                     std::vector<ALuint> sources)
    : device_(device), context_(context) {
    deviceOpen = true;
    floatSamples_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    // The game's sounds are not placed in space: every voice sits on the listener.
    for (ALuint source : sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcef(source, AL_ROLLOFF_FACTOR, 0);
        voices_.push_back(Voice{source, {}, nullptr, false, 0});
    }
    alListenerf(AL_GAIN, MasterGain());
    alGetError();
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    for (Voice& voice : voices_) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, 0);
        alDeleteSources(1, &voice.source);
    }
    for (auto& [clip, cached] : buffers_)
        alDeleteBuffers(1, &cached.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    deviceOpen = false;
}

PlaybackId OpenAlAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, float volume,
                                    float pitch, bool looping) {
    if (!clip || clip->SampleCount() == 0)
        return {};
    const ALuint buffer = BufferFor(clip);
    if (buffer == 0)
        return {};
    Voice* voice = TakeVoice(*clip);
    if (!voice)
        return {};
    alGetError();
    alSourcei(voice->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(voice->source, AL_GAIN, SafeGain(volume));
    alSourcef(voice->source, AL_PITCH, SafePitch(pitch));
    alSourcei(voice->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcePlay(voice->source);
    if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
        Log::Error("sound '" + clip->Name() + "' could not start: " + alGetString(failure));
        Release(*voice);
        return {};
    }
    voice->id = NewPlaybackId();
    voice->clip = clip;
    voice->looping = looping;
    voice->startedAt = ++playsStarted_;
    return voice->id;
}

ALuint OpenAlAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto found = buffers_.find(clip.get());
    // A freed clip's address can come back for a new clip, so the weak handle must match.
    if (found != buffers_.end() && found->second.clip.lock() == clip)
        return found->second.buffer;
    DropBuffersOfFreedClips();

    std::vector<std::int16_t> converted;
    const void* data = nullptr;
    std::size_t bytes = 0;
    ALenum format = AL_FORMAT_MONO16;
    if (clip->Format() == AudioClip::SampleFormat::Pcm16) {
        data = clip->Pcm16Samples().data();
        bytes = clip->Pcm16Samples().size() * sizeof(std::int16_t);
    } else if (floatSamples_) {
        format = AL_FORMAT_MONO_FLOAT32;
        data = clip->FloatSamples().data();
        bytes = clip->FloatSamples().size() * sizeof(float);
    } else {
        converted = synth::ToPcm16(clip->FloatSamples());
        data = converted.data();
        bytes = converted.size() * sizeof(std::int16_t);
    }
    if (bytes > static_cast<std::size_t>(INT_MAX)) {
        Log::Error("sound '" + clip->Name() + "' is too long to play (" +
                   std::to_string(clip->Duration()) + " s)");
        return 0;
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
        Log::Error("sound '" + clip->Name() + "' got no buffer: " + alGetString(failure));
        return 0;
    }
    alBufferData(buffer, format, data, static_cast<ALsizei>(bytes), clip->SampleRate());
    if (const ALenum failure = alGetError(); failure != AL_NO_ERROR) {
        Log::Error("sound '" + clip->Name() + "' could not be loaded: " + alGetString(failure));
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
}

void OpenAlAudioDevice::DropBuffersOfFreedClips() {
    // A freed clip is on no source: every voice holds the clip it plays.
    std::erase_if(buffers_, [](auto& entry) {
        if (!entry.second.clip.expired())
            return false;
        alDeleteBuffers(1, &entry.second.buffer);
        return true;
    });
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::TakeVoice(const AudioClip& clip) {
    for (Voice& voice : voices_) {
        if (voice.id) {
            ALint state = AL_STOPPED;
            alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
            if (state == AL_STOPPED)
                Release(voice);
        }
    }
    for (Voice& voice : voices_)
        if (!voice.id)
            return &voice;
    Voice* oldest = nullptr;
    for (Voice& voice : voices_)
        if (!voice.looping && (!oldest || voice.startedAt < oldest->startedAt))
            oldest = &voice;
    if (!oldest) {
        Log::Error("sound '" + clip.Name() + "' dropped: all " + std::to_string(voices_.size()) +
                   " voices are held by looping sounds");
        return nullptr;
    }
    Release(*oldest);
    return oldest;
}

void OpenAlAudioDevice::Release(Voice& voice) {
    alSourceStop(voice.source);
    alSourcei(voice.source, AL_BUFFER, 0);
    voice.id = {};
    voice.clip.reset();
    voice.looping = false;
}

void OpenAlAudioDevice::Stop(PlaybackId id) {
    if (Voice* voice = Find(id))
        Release(*voice);
}

bool OpenAlAudioDevice::IsPlaying(PlaybackId id) const {
    const Voice* voice = Find(id);
    if (!voice)
        return false;
    ALint state = AL_STOPPED;
    alGetSourcei(voice->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioDevice::SetVolume(PlaybackId id, float volume) {
    if (Voice* voice = Find(id))
        alSourcef(voice->source, AL_GAIN, SafeGain(volume));
}

void OpenAlAudioDevice::SetPitch(PlaybackId id, float pitch) {
    if (Voice* voice = Find(id))
        alSourcef(voice->source, AL_PITCH, SafePitch(pitch));
}

void OpenAlAudioDevice::SetLooping(PlaybackId id, bool looping) {
    if (Voice* voice = Find(id)) {
        alSourcei(voice->source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        voice->looping = looping;
    }
}

void OpenAlAudioDevice::MasterChanged() {
    alListenerf(AL_GAIN, MasterGain());
}

OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(PlaybackId id) {
    if (!id)
        return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& voice) { return voice.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

const OpenAlAudioDevice::Voice* OpenAlAudioDevice::Find(PlaybackId id) const {
    if (!id)
        return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& voice) { return voice.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

} // namespace engine
