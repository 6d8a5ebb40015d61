/*
 * Checks the synthesised sound effects and the music loop by measuring their samples, and checks
 * the reading of sound data with good and broken text. Clips are kept in a map by name, and the
 * loader joins each sound entry to its clip through that map. The limits on loudness, crossings
 * and steps describe what a sound should be like, while the hashes fix the effects sample for
 * sample. MakeSoundClips hands the same clips to each caller, whereas SynthesiseSoundClips makes
 * new ones that must match them.
 */
#include "content/SoundClips.h"
#include "content/SoundDataLoader.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "services/AudioID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <string>

namespace content {
namespace {

TEST(SoundClipsTest, EveryClipIsShortAudibleAndWithinFullScale) {
    const auto clips = MakeSoundClips();
    // Clips are told apart by length alone, so two different sounds with the same sample count
    // would fail the check at the end.
    std::set<std::size_t> lengths;
    for (const auto& [name, clip] : clips) {
        ASSERT_NE(clip, nullptr) << name;
        ASSERT_GT(clip->SampleCount(), 0u) << name;
        EXPECT_LE(clip->Duration(), 1.0f) << name;
        float loudest = 0;
        for (std::size_t i = 0; i < clip->SampleCount(); ++i) {
            const float sample = clip->SampleAt(i);
            // NaN has to be caught here, because fmax ignores it and the loudness below would
            // still look normal.
            ASSERT_TRUE(std::isfinite(sample) && sample >= -1 && sample <= 1) << name << " " << i;
            loudest = std::fmax(loudest, std::fabs(sample));
        }
        EXPECT_GT(loudest, 0.3f) << name;
        lengths.insert(clip->SampleCount());
    }
    EXPECT_EQ(lengths.size(), clips.size()) << "every sound is its own";
}

// Sign changes per second: low for a deep sound, high for a bright one.
float CrossingsPerSecond(const engine::AudioClip& clip) {
    int crossings = 0;
    // Starts at 1 because each sample is compared with the one before. Zero counts as positive, so
    // 0.2, 0, -0.1, 0.3 has two crossings.
    for (std::size_t i = 1; i < clip.SampleCount(); ++i)
        crossings += (clip.SampleAt(i - 1) < 0) != (clip.SampleAt(i) < 0) ? 1 : 0;
    // A steady tone crosses twice per cycle, so 100 Hz gives about 200. The clip must not be
    // empty, or this divides by zero.
    return static_cast<float>(crossings) / clip.Duration();
}

TEST(SoundClipsTest, ABombBoomsDeepAndLightningCracksBright) {
    const auto clips = MakeSoundClips();
    const float boom = CrossingsPerSecond(*clips.at("bomb_blast"));
    const float crack = CrossingsPerSecond(*clips.at("lightning_crack"));
    EXPECT_LT(boom, 600.0f);
    // The limit is relative to the bomb: at 500 crossings for the boom, the crack needs more than
    // 2000.
    EXPECT_GT(crack, 4.0f * boom);
}

TEST(SoundClipsTest, TheMusicIsAWholeNumberOfBarsThatJoinsEndToStartWithoutAClick) {
    const auto music = MakeMusicLoop();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->Name(), "music_loop");
    EXPECT_EQ(music->SampleRate(), MusicSampleRate);
    EXPECT_EQ(MusicBeats % 4, 0) << "whole bars of four";
    const std::size_t count = music->SampleCount();
    // The length has to match the beats exactly, or each repeat of the loop would shift the
    // rhythm.
    ASSERT_EQ(count, engine::synth::SampleCount(MusicBeatSeconds * MusicBeats, MusicSampleRate));

    float loudest = 0;
    float largestStep = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const float sample = music->SampleAt(i);
        ASSERT_TRUE(std::isfinite(sample) && sample >= -1 && sample <= 1) << i;
        loudest = std::fmax(loudest, std::fabs(sample));
        // The first sample has no predecessor inside the loop. Its step from the last sample is
        // measured separately as the seam.
        if (i > 0)
            largestStep = std::fmax(largestStep, std::fabs(sample - music->SampleAt(i - 1)));
    }
    EXPECT_GT(loudest, 0.5f);
    // Notes ring on over the end: the join is no fade-out to silence...
    const std::size_t tail = engine::synth::SampleCount(0.02f, MusicSampleRate);
    float lastLoudest = 0;
    // The subtraction is unsigned, so the loop must be longer than the 0.02 second tail.
    for (std::size_t i = count - tail; i < count; ++i)
        lastLoudest = std::fmax(lastLoudest, std::fabs(music->SampleAt(i)));
    EXPECT_GT(lastLoudest, 0.05f);
    // ...and yet the step from the last sample to the first is as small as any step inside.
    const float seam = std::fabs(music->SampleAt(0) - music->SampleAt(count - 1));
    // The fixed limit still holds the seam down if the music itself contains a large step, which
    // would make the next check easy to pass.
    EXPECT_LT(seam, 0.08f);
    EXPECT_LE(seam, largestStep);
}

TEST(SoundClipsTest, TheGamesSoundFileGivesEverySoundItsClip) {
    const auto audio = LoadSoundDataFile();
    ASSERT_EQ(audio->audioData.size(),
              static_cast<std::size_t>(Kel::Managers::Audio::AudioIDCount));
    for (const auto& sound : audio->audioData) {
        ASSERT_NE(sound.clip, nullptr) << sound.audioName;
        EXPECT_GT(sound.volume, 0.0f) << sound.audioName;
    }
    // The hits climb as they come quickly.
    EXPECT_TRUE(audio->audioData[2].picthIncreaseMode);
}

// The sounds as they were first made: a faster synthesis, or one made once and shared, must
// give the same samples, and every caller the same clips.
TEST(SoundClipsTest, EveryClipHasExactlyItsFirstSamplesAndIsMadeOnceForAll) {
    const struct {
        const char* name;
        std::uint64_t hash;
    } cases[] = {
        {"arrow_fly", 0x6769bb9ff267d334ull},       {"arrow_hit", 0x56b0c7961b5628d1ull},
        {"bomb_blast", 0x93a9fd9b7a316c27ull},      {"bow_release", 0x7a7d434cad9f8101ull},
        {"bow_stretch", 0x835e6507abdccf05ull},     {"fire_burst", 0xe07416ac1c7bc3eeull},
        {"lightning_crack", 0x482f05519f726897ull}, {"rain_salvo", 0xed083958dc69e1eeull},
        {"saw_whirr", 0x5690fce10fd07147ull},       {"turret_shot", 0x3c21d4c61025f85aull},
    };
    const auto clips = MakeSoundClips();
    // Equal sizes, together with finding each listed name, show that the table and the clips cover
    // the same names. A new clip therefore needs a row here.
    ASSERT_EQ(clips.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = clips.find(c.name);
        ASSERT_NE(found, clips.end());
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the 16-bit samples
        for (const std::int16_t sample : found->second->Pcm16Samples())
            for (int byte = 0; byte < 2; ++byte) {
                // The low byte goes in first whatever the machine's byte order. The cast to
                // unsigned keeps the sign from spreading in the shift: -2 is 0xFFFE and gives
                // 0xFE, then 0xFF.
                hash ^= (static_cast<std::uint16_t>(sample) >> (8 * byte)) & 0xffu;
                // The product is meant to wrap at 64 bits, which is well defined for an unsigned
                // type.
                hash *= 1099511628211ull;
            }
        EXPECT_EQ(hash, c.hash);
        // Compares the pointers, not the samples: a second call must return the very same clip.
        EXPECT_EQ(MakeSoundClips().at(c.name), found->second);
    }
}

std::string Entry(const std::string& id, const std::string& clip = "arrow_hit",
                  const std::string& volume = "0.5") {
    // `volume` is passed as text and written without quotes, so "1.5" arrives in the JSON as a
    // number.
    return R"({"audioID": ")" + id + R"(", "audioName": "x", "clip": ")" + clip +
           R"(", "volume": )" + volume +
           R"(, "minPitch": 1, "maxPitch": 1.5, "pitchIncrementValue": 0.1, "picthIncreaseMode": true})";
}

TEST(SoundClipsTest, BadSoundDataNamesTheFileAndTheField) {
    // Three of the four sounds, so a case can add a fourth that lands at sounds[3], or add nothing
    // and leave Fly missing.
    const std::string all = Entry("Stretch") + "," + Entry("Release") + "," + Entry("ShotEnemy");
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"[]", "sounds.json: expected an object"},
        {R"({"sounds": [)" + all + "]}", "missing: Fly"},
        {R"({"sounds": [)" + all + "," + Entry("Fly", "harp") + "]}",
         "sounds[3].clip: there is no sound clip named \"harp\""},
        {R"({"sounds": [)" + all + "," + Entry("Stretch") + "]}",
         "sounds[3].audioID: the sound \"Stretch\" has an entry already (at sounds[0])"},
        {R"({"sounds": [)" + all + "," + Entry("Fly", "arrow_hit", "1.5") + "]}",
         "sounds[3].volume"},
        {R"({"sounds": [)" + all + "," + Entry("Drum") + "]}", "sounds[3].audioID"},
        {R"({"sounds": [)" + all + "," + Entry("Fly", "hush") + "]}",
         "sounds.json: sounds[3].clip: the sound clip \"hush\" has no samples"},
    };
    auto clips = MakeSoundClips();
    // "hush" is a known name with no samples, which sets its case apart from "harp", a name that
    // is not in the map at all.
    clips["hush"] = engine::AudioClip::FromPcm16("hush", 44100, {});
    for (const auto& c : cases) {
        try {
            LoadSoundData(DataReader::Parse(c.text, "sounds.json"), clips);
            // Reached only if the loader did not throw. It is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// The sound data is read at every start, heard or not: it names the clips without making them,
// and the game's clips and a fresh synthesis agree sample for sample.
TEST(SoundClipsTest, TheSoundDataNamesClipsWithoutMakingThem) {
    // Declared before the clips, whose maker holds a reference to it, so the counter outlives
    // them.
    int makings = 0;
    SoundClipsByName clips;
    clips["arrow_hit"] = engine::synth::MakeClipOnDemand("arrow_hit", SoundSampleRate, [&makings] {
        ++makings;
        return engine::synth::Samples(100, 0.5f);
    });
    const std::string all =
        Entry("Stretch") + "," + Entry("Release") + "," + Entry("ShotEnemy") + "," + Entry("Fly");
    const auto audio =
        LoadSoundData(DataReader::Parse(R"({"sounds": [)" + all + "]}", "s.json"), clips);
    ASSERT_EQ(audio->audioData.size(), 4u);
    // All four entries use the default clip name, and the loaded sound must point to the clip from
    // the map rather than to a copy.
    EXPECT_EQ(audio->audioData[3].clip, clips["arrow_hit"]);
    // The loader refuses a clip without samples, yet it has to accept this one without running its
    // maker.
    EXPECT_EQ(makings, 0);

    const auto fresh = SynthesiseSoundClips();
    const auto shared = MakeSoundClips();
    // With equal sizes and at() throwing on an unknown name, the loop also proves that both maps
    // hold the same names.
    ASSERT_EQ(fresh.size(), shared.size());
    for (const auto& [name, clip] : fresh) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(clip->SamplesMade());
        EXPECT_NE(clip, shared.at(name)) << "a fresh synthesis makes clips of its own";
        EXPECT_EQ(clip->Pcm16Samples(), shared.at(name)->Pcm16Samples());
    }
}

} // namespace
} // namespace content
