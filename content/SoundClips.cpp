#include "content/SoundClips.h"

#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numbers>
#include <tuple>
#include <utility>

namespace content {

namespace {

using namespace engine::synth;
constexpr int Rate = SoundSampleRate;

// A layer passed through a low-pass filter at `cutoff` Hz.
Samples LowPassed(Samples layer, float cutoff) {
    ApplyLowPass(layer, Rate, cutoff);
    return layer;
}

// A layer dying away with a half-life of `halfLife` seconds.
Samples Decayed(Samples layer, float halfLife) {
    ApplyDecay(layer, Rate, halfLife);
    return layer;
}

struct Envelope {
    float attack;
    float decay;
    float sustain;
    float release;
};

// Every effect ends the same way: its mix shaped by an envelope and brought to its peak.
Samples Finished(Samples sound, Envelope envelope, float peak) {
    ApplyAdsr(sound, Rate, envelope.attack, envelope.decay, envelope.sustain, envelope.release);
    Normalize(sound, peak);
    return sound;
}

// A tone gliding from `from` to `to` Hz, evenly in pitch.
Samples Glide(Waveform waveform, float from, float to, float seconds) {
    return Sweep(waveform, from, to, seconds, Rate, SweepShape::Exponential);
}

// A low, rough sawtooth rising as the string tightens, with a little grain of wood noise.
Samples BowStretch() {
    return Finished(Mix({LowPassed(Glide(Waveform::Saw, 95, 140, 0.6f), 900),
                         LowPassed(Noise(0.6f, Rate, 17, 0.35f), 500)}),
                    {0.08f, 0.12f, 0.7f, 0.15f}, 0.6f);
}

// A plucked string: a click, then a falling tone with its octave, dying fast.
Samples BowRelease() {
    Samples twang = Decayed(Mix({Glide(Waveform::Triangle, 340, 230, 0.35f),
                                 Tone(Waveform::Sine, 680, 0.35f, Rate, 0.4f)}),
                            0.07f);
    MixAt(twang, Decayed(Noise(0.012f, Rate, 5, 0.8f), 0.003f), Rate, 0);
    return Finished(std::move(twang), {0.002f, 0.0f, 1.0f, 0.05f}, 0.8f);
}

// A short thud: a pitch drop under a soft burst of noise.
Samples ArrowHit() {
    return Finished(Mix({Decayed(Glide(Waveform::Sine, 190, 60, 0.16f), 0.05f),
                         Decayed(LowPassed(Noise(0.16f, Rate, 29, 0.6f), 2400), 0.02f)}),
                    {0.003f, 0.0f, 1.0f, 0.03f}, 0.8f);
}

// Air rushing past: softened noise that swells and fades.
Samples ArrowFly() {
    return Finished(LowPassed(LowPassed(Noise(0.42f, Rate, 41), 1400), 2200),
                    {0.12f, 0.1f, 0.6f, 0.2f}, 0.5f);
}

// A deep boom: a falling low tone under a long rumble of dark noise.
Samples BombBlast() {
    return Finished(
        Mix({Decayed(Glide(Waveform::Sine, 110, 32, 0.9f), 0.22f),
             Decayed(LowPassed(LowPassed(Noise(0.9f, Rate, 53, 0.9f), 420), 600), 0.18f)}),
        {0.004f, 0.0f, 1.0f, 0.2f}, 0.95f);
}

// A crack: a bright burst of noise and a buzzing saw that drops fast.
Samples LightningCrack() {
    return Finished(Mix({Decayed(Noise(0.5f, Rate, 71, 1.0f), 0.04f),
                         Decayed(Glide(Waveform::Saw, 1400, 180, 0.5f), 0.08f),
                         LowPassed(Noise(0.5f, Rate, 73, 0.5f), 300)}),
                    {0.001f, 0.0f, 1.0f, 0.12f}, 0.85f);
}

// Flame catching: a soft noise swelling in and out, mid-bright.
Samples FireBurst() {
    return Finished(Mix({LowPassed(Noise(0.45f, Rate, 89, 0.8f), 1800),
                         Decayed(Noise(0.45f, Rate, 97, 0.3f), 0.06f)}),
                    {0.05f, 0.1f, 0.5f, 0.2f}, 0.7f);
}

// Many arrows leaving at once: a wide rush of air over a row of quick string plucks.
Samples RainSalvo() {
    Samples rush = LowPassed(Noise(0.65f, Rate, 101, 0.8f), 2600);
    ApplyAdsr(rush, Rate, 0.03f, 0.15f, 0.5f, 0.3f);
    Samples salvo = Mix({rush});
    for (int pluck = 0; pluck < 5; ++pluck)
        MixAt(salvo,
              Decayed(Glide(Waveform::Triangle, 420.0f - 25.0f * static_cast<float>(pluck), 260.0f,
                            0.15f),
                      0.04f),
              Rate, 0.035f * static_cast<float>(pluck));
    Normalize(salvo, 0.75f);
    return salvo;
}

// A small, tight bow: a high click and a short snap of string.
Samples TurretShot() {
    Samples snap = Decayed(LowPassed(Glide(Waveform::Square, 620, 380, 0.18f), 3000), 0.04f);
    MixAt(snap, Decayed(Noise(0.01f, Rate, 107, 0.9f), 0.002f), Rate, 0);
    return Finished(std::move(snap), {0.001f, 0.0f, 1.0f, 0.04f}, 0.7f);
}

// A blade spinning up: a buzzing saw tone rising under grinding noise.
Samples SawWhirr() {
    return Finished(Mix({LowPassed(Glide(Waveform::Saw, 90, 240, 0.7f), 1600),
                         LowPassed(Noise(0.7f, Rate, 113, 0.4f), 3500)}),
                    {0.1f, 0.1f, 0.8f, 0.25f}, 0.7f);
}

// The music: I-vi-IV-V in C, one chord a bar.
constexpr int MusicRate = MusicSampleRate;
constexpr float Beat = MusicBeatSeconds;

float NoteFrequency(int midiNote) {
    return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f);
}

// One plucked note: a sine with a little of its octave, struck and dying away, at rest again
// by its last sample. Made in one pass, the sines turned by a fixed step and the decay by a
// fixed factor per sample: the music is made while the game starts.
Samples PluckedNote(int midiNote, float seconds, float halfLife, float octave) {
    Samples note(SampleCount(seconds, MusicRate));
    const double step = 2.0 * std::numbers::pi * NoteFrequency(midiNote) / MusicRate;
    const double turnCos = std::cos(step);
    const double turnSin = std::sin(step);
    const double fade = std::exp2(-1.0 / (static_cast<double>(halfLife) * MusicRate));
    const double attack = 0.006 * MusicRate;
    const double release = 0.04 * MusicRate;
    const double length = static_cast<double>(note.size());
    double cosine = 1.0;
    double sine = 0.0;
    double level = 1.0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double at = static_cast<double>(i);
        const double envelope = std::min({1.0, at / attack, (length - at) / release}) * level;
        // sin 2x = 2 sin x cos x: the octave rides on the same turn.
        note[i] = static_cast<float>(envelope * (sine + octave * 2.0 * sine * cosine));
        const double turned = cosine * turnCos - sine * turnSin;
        sine = sine * turnCos + cosine * turnSin;
        cosine = turned;
        level *= fade;
    }
    return note;
}

// The loop's notes: each distinct one is made once and laid in wherever it sounds. A note
// that rings past the end is laid in from the start for the part that overhangs, as it
// would sound the second time round.
class MusicLoop {
public:
    MusicLoop() : samples_(SampleCount(Beat * static_cast<float>(MusicBeats), MusicRate), 0.0f) {}

    void Pluck(int midiNote, float atBeat, float seconds, float halfLife, float octave,
               float gain) {
        auto [found, added] = notes_.try_emplace(Key{midiNote, seconds, halfLife, octave});
        if (added)
            found->second = PluckedNote(midiNote, seconds, halfLife, octave);
        Lay(found->second, atBeat, gain);
    }

    void Lay(const Samples& part, float atBeat, float gain) {
        std::size_t at = SampleCount(atBeat * Beat, MusicRate) % samples_.size();
        for (const float sample : part) {
            samples_[at] += gain * sample;
            if (++at == samples_.size())
                at = 0;
        }
    }

    Samples Take() { return std::move(samples_); }

private:
    struct Key {
        int note;
        float seconds;
        float halfLife;
        float octave;
        bool operator<(const Key& other) const {
            return std::tie(note, seconds, halfLife, octave) <
                   std::tie(other.note, other.seconds, other.halfLife, other.octave);
        }
    };

    Samples samples_;
    std::map<Key, Samples> notes_;
};

Samples Music() {
    // Chord tones of each bar, from the bottom: C, A minor, F, G.
    constexpr int Chords[4][4] = {
        {60, 64, 67, 72}, {57, 60, 64, 69}, {53, 57, 60, 65}, {55, 59, 62, 67}};
    constexpr int Roots[4] = {36, 33, 41, 43};
    // Up and down the chord in eighths.
    constexpr int Arpeggio[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    struct Tune {
        int note;
        float beat;
        float beats;
    };
    // A tune that climbs, rests on the sixth, and leads back to its first note.
    constexpr Tune Melody[] = {
        {76, 0, 1}, {79, 1, 1}, {81, 2, 1},  {79, 3, 1},  {76, 4, 2},  {74, 6, 1},  {72, 7, 1},
        {69, 8, 1}, {72, 9, 1}, {74, 10, 1}, {72, 11, 1}, {74, 12, 2}, {67, 14, 1}, {71, 15, 1},
    };

    MusicLoop loop;
    for (int bar = 0; bar < 4; ++bar) {
        const float first = 4.0f * static_cast<float>(bar);
        loop.Pluck(Roots[bar], first, 2.0f * Beat, 0.45f, 0.25f, 0.55f);
        loop.Pluck(Roots[bar], first + 2.0f, 2.0f * Beat, 0.45f, 0.25f, 0.45f);
        for (int eighth = 0; eighth < 8; ++eighth)
            loop.Pluck(Chords[bar][Arpeggio[eighth]], first + 0.5f * static_cast<float>(eighth),
                       0.75f * Beat, 0.12f, 0.35f, eighth % 2 == 0 ? 0.22f : 0.16f);
    }
    for (const Tune& tune : Melody)
        loop.Pluck(tune.note, tune.beat, tune.beats * Beat + 0.3f, 0.28f, 0.15f, 0.3f);
    // A soft shaker on every off-beat.
    Samples shaker = Noise(0.07f, MusicRate, 131, 1.0f);
    ApplyDecay(shaker, MusicRate, 0.012f);
    ApplyAdsr(shaker, MusicRate, 0.002f, 0.0f, 1.0f, 0.01f);
    for (int beat = 0; beat < MusicBeats; ++beat)
        loop.Lay(shaker, static_cast<float>(beat) + 0.5f, 0.05f);

    Samples music = loop.Take();
    Normalize(music, 0.8f);
    return music;
}

using Clips = std::map<std::string, std::shared_ptr<const engine::AudioClip>, std::less<>>;

// Each effect is made when it is first to be heard: a run without sound makes none of them.
Clips OnDemand() {
    Clips clips;
    const auto add = [&clips](const char* name, Samples (*make)()) {
        clips[name] = MakeClipOnDemand(name, Rate, make);
    };
    add("bow_stretch", BowStretch);
    add("bow_release", BowRelease);
    add("arrow_hit", ArrowHit);
    add("arrow_fly", ArrowFly);
    add("bomb_blast", BombBlast);
    add("lightning_crack", LightningCrack);
    add("fire_burst", FireBurst);
    add("rain_salvo", RainSalvo);
    add("turret_shot", TurretShot);
    add("saw_whirr", SawWhirr);
    return clips;
}

} // namespace

std::shared_ptr<const engine::AudioClip> MakeMusicLoop() {
    return MakeClip("music_loop", MusicRate, Music());
}

Clips MakeSoundClips() {
    // Clips are immutable, so every caller shares the same ones.
    static const Clips clips = OnDemand();
    return clips;
}

Clips SynthesiseSoundClips() {
    Clips clips = OnDemand();
    for (const auto& entry : clips)
        entry.second->MakeSamples();
    return clips;
}

void MakeSoundClipSamples() {
    for (const auto& entry : MakeSoundClips())
        entry.second->MakeSamples();
}

} // namespace content
