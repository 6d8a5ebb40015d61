/*
 * Keeps two lists in place of sound: the voices with their present state, and a log of calls. Stop
 * and the setters change the voice first and record it afterwards, so the entry holds the new
 * settings, and they do nothing for a voice that no longer plays. Voices stay in the list once
 * they end, so their ids can still be looked up.
 */
#include "engine/audio/RecordingAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t CurrentFrame() {
    Runtime* runtime = Runtime::TryCurrent();
    return runtime ? runtime->GetTime().FrameCount() : 0;
}

} // namespace

PlaybackId RecordingAudioDevice::Start(const std::shared_ptr<const AudioClip>& clip, float volume,
                                       float pitch, bool looping) {
    // A null clip leaves neither a voice nor a log entry. Record reads the clip's name unchecked
    // and relies on this.
    if (!clip)
        return {};
    Voice voice{NewPlaybackId(), clip, volume, pitch, looping, true};
    // Growing the list may move every voice, which is why pointers into it do not outlast a play.
    voices_.push_back(voice);
    Record(CallKind::Play, voice);
    return voice.id;
}

void RecordingAudioDevice::Stop(PlaybackId id) {
    // A second stop of the same voice finds nothing playing, so the log holds one Stop for each
    // voice at most.
    if (Voice* voice = FindPlaying(id)) {
        voice->playing = false;
        Record(CallKind::Stop, *voice);
    }
}

bool RecordingAudioDevice::IsPlaying(PlaybackId id) const {
    const Voice* voice = FindVoice(id);
    return voice && voice->playing;
}

void RecordingAudioDevice::SetVolume(PlaybackId id, float volume) {
    if (Voice* voice = FindPlaying(id)) {
        voice->volume = volume;
        Record(CallKind::SetVolume, *voice);
    }
}

void RecordingAudioDevice::SetPitch(PlaybackId id, float pitch) {
    if (Voice* voice = FindPlaying(id)) {
        voice->pitch = pitch;
        Record(CallKind::SetPitch, *voice);
    }
}

void RecordingAudioDevice::SetLooping(PlaybackId id, bool looping) {
    if (Voice* voice = FindPlaying(id)) {
        voice->looping = looping;
        Record(CallKind::SetLooping, *voice);
    }
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::Plays() const {
    std::vector<Call> plays;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(plays),
                 [](const Call& call) { return call.kind == CallKind::Play; });
    return plays;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(PlaybackId id) const {
    if (!id)
        return nullptr;
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& voice) { return voice.id == id; });
    return it == voices_.end() ? nullptr : &*it;
}

std::vector<const RecordingAudioDevice::Voice*> RecordingAudioDevice::PlayingVoices() const {
    std::vector<const Voice*> playing;
    for (const Voice& voice : voices_)
        if (voice.playing)
            playing.push_back(&voice);
    return playing;
}

void RecordingAudioDevice::Finish(PlaybackId id) {
    if (Voice* voice = FindPlaying(id))
        voice->playing = false;
}

void RecordingAudioDevice::FinishAll() {
    for (Voice& voice : voices_)
        voice.playing = false;
}

// The entry has an empty id and clip name, since no single voice is meant. The voices keep their
// own volumes; the master is not multiplied into them.
void RecordingAudioDevice::MasterChanged() {
    Call call;
    call.kind = CallKind::SetMaster;
    call.volume = MasterVolume();
    call.muted = Muted();
    call.frame = CurrentFrame();
    calls_.push_back(std::move(call));
}

RecordingAudioDevice::Voice* RecordingAudioDevice::FindPlaying(PlaybackId id) {
    // Testing the id inside the search makes an empty one match nothing. A voice that is found but
    // has ended gives nullptr, unlike in FindVoice.
    auto it = std::find_if(voices_.begin(), voices_.end(),
                           [&](const Voice& voice) { return id && voice.id == id; });
    return it != voices_.end() && it->playing ? &*it : nullptr;
}

void RecordingAudioDevice::Record(CallKind kind, const Voice& voice) {
    Call call;
    call.kind = kind;
    call.id = voice.id;
    // The entry owns its copy of the name.
    call.clipName = voice.clip->Name();
    call.volume = voice.volume;
    call.pitch = voice.pitch;
    call.looping = voice.looping;
    call.frame = CurrentFrame();
    calls_.push_back(std::move(call));
}

} // namespace engine
