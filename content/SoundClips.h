#pragma once

#include "engine/audio/AudioClip.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace content {

/// The game's sound effects, made in code, by the clip name the sound data refers to:
/// "bow_stretch" (the creak of a drawn bow), "bow_release" (the string's twang),
/// "arrow_hit" (a dull thud on an enemy), "arrow_fly" (the whoosh of a volley), and the
/// elemental strikes "bomb_blast" (a deep boom), "lightning_crack" (a sharp electric crack)
/// and "fire_burst" (a short roar of flame), and the field skills' "rain_salvo" (a rush of
/// many arrows), "turret_shot" (a small bow's snap) and "saw_whirr" (a blade spinning up).
/// Every call hands out the same clips; each one's samples are synthesised the first time
/// they are needed (a device that plays nothing never needs them).
std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> MakeSoundClips();
/// Synthesises the samples of all of `MakeSoundClips` now, where the sounds will be heard, so
/// that no first play waits for its clip.
void MakeSoundClipSamples();
/// A fresh set of the same clips, every sample synthesised on the spot (what making the
/// sounds costs, measured).
std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>> SynthesiseSoundClips();

/// Samples per second of the made clips.
inline constexpr int SoundSampleRate = 44100;

/// The game's music, "music_loop": four bars of a light plucked tune over a bass and a soft
/// shaker, made to be played looping: every note that rings past the end is carried round to
/// the start, so the last sample runs on into the first without a click. It takes a moment to
/// make, so the audio manager asks for it only when the music is first to be heard.
std::shared_ptr<const engine::AudioClip> MakeMusicLoop();

/// Samples per second of the music: its notes are soft enough for half the effects' rate.
inline constexpr int MusicSampleRate = 22050;
/// The music's beat: 100 beats a minute, four bars of four beats.
inline constexpr float MusicBeatSeconds = 0.6f;
inline constexpr int MusicBeats = 16;

} // namespace content
