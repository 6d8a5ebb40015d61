// What the game's synthesised sounds cost to make: the sound effects, made where they will be
// heard (at the start of a game with sound), and the music loop, made the first time the music
// is to be heard (in the window, at the start when the music switch is on).
#include "content/SoundClips.h"
#include "engine/audio/AudioClip.h"

#include <benchmark/benchmark.h>

namespace {

void MakeSoundEffects(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::SynthesiseSoundClips());
}
BENCHMARK(MakeSoundEffects)->Unit(benchmark::kMillisecond);

void MakeMusic(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(content::MakeMusicLoop());
}
BENCHMARK(MakeMusic)->Unit(benchmark::kMillisecond);

} // namespace
