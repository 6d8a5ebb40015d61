/*
 * Checks how an AudioClip takes in samples, refuses bad input and puts off making its samples
 * until something reads them. Clips come from factory functions that log an error and return null
 * on bad input, so tests look at both the pointer and a LogCapture. For clips made on demand, a
 * counter inside the maker shows when it runs and that it runs once, also when several threads
 * read together. Audio devices and the synth helpers are then checked against the same rule:
 * handing a clip over makes nothing, reading its samples does.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(AudioClipTest, BothSampleFormatsReadTheSame) {
    // Integer samples are divided by 32767, so that value reads as exactly 1. The lowest value,
    // -32768, would come to about -1.00003 and has to be held at -1, which is what the fourth pair
    // checks.
    const auto pcm = AudioClip::FromPcm16("pcm", 8000, {0, 32767, -32767, -32768});
    const auto floats = AudioClip::FromFloat("float", 8000, {0, 1, -1, -1});
    ASSERT_NE(pcm, nullptr);
    ASSERT_NE(floats, nullptr);
    EXPECT_EQ(pcm->Format(), AudioClip::SampleFormat::Pcm16);
    EXPECT_EQ(floats->Format(), AudioClip::SampleFormat::Float);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(pcm->SampleAt(i), floats->SampleAt(i)) << "sample " << i;
    EXPECT_FLOAT_EQ(pcm->SampleAt(4), 0); // past the end reads as silence
    // Duration is the sample count over the rate: 4 / 8000 = 0.0005 s.
    EXPECT_FLOAT_EQ(pcm->Duration(), 4.0f / 8000);
}

TEST(AudioClipTest, ABadRateOrSampleIsRefusedWithTheClipsName) {
    // A row breaks either the rate or the sample, and its complaint is the part of the message
    // that must appear in the log.
    struct Case {
        const char* clipName;
        int sampleRate;
        float sample;
        const char* complaint;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"bow draw", 0, 0, "audio clip 'bow draw': sample rate 0 Hz"},
        {"coin", -44100, 0, "audio clip 'coin': sample rate -44100 Hz"},
        {"win", AudioClip::MaximumSampleRate + 1, 0, "audio clip 'win': sample rate"},
        {"fail", 44100, nan, "audio clip 'fail': sample 1 is not a finite number"},
        {"hit", 44100, std::numeric_limits<float>::infinity(), "audio clip 'hit': sample 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        LogCapture log;
        // The bad sample comes second, after a good 0, so the messages have to name index 1.
        EXPECT_EQ(AudioClip::FromFloat(c.clipName, c.sampleRate, {0, c.sample}), nullptr);
        EXPECT_TRUE(log.Contains(c.complaint, LogLevel::Error));
    }
    LogCapture log;
    // The integer form shares the check of the rate. It needs none for finite samples, since every
    // 16-bit integer is finite.
    EXPECT_EQ(AudioClip::FromPcm16("release", 0, {1, 2}), nullptr);
    EXPECT_TRUE(log.Contains("audio clip 'release': sample rate 0 Hz", LogLevel::Error));
}

// A clip made on demand, counting how often its samples were made.
struct CountedClip {
    // Shared with the maker, which holds its own copy of the pointer, so the count stays valid
    // wherever the clip goes. It has to be declared before the clip, whose initialiser reads it.
    std::shared_ptr<int> makings = std::make_shared<int>(0);
    std::shared_ptr<const AudioClip> clip = AudioClip::OnDemand("thud", 8000, [makings = makings] {
        // A plain int without a lock: in the test with threads the count relies on the clip never
        // running its maker twice at once.
        ++*makings;
        return std::vector<std::int16_t>{0, 32767, -32767, 16384};
    });
};

TEST(AudioClipTest, AClipMadeOnDemandIsMadeOnceByWhateverFirstReadsItsSamples) {
    // Each row reads a fresh clip in a different way. The last sample, 16384, is 16384 / 32767,
    // about 0.50002, hence the tolerance in the row that reads it.
    const struct {
        const char* read;
        std::function<void(const AudioClip&)> first;
    } cases[] = {
        {"sample count", [](const AudioClip& clip) { EXPECT_EQ(clip.SampleCount(), 4u); }},
        {"duration", [](const AudioClip& clip) { EXPECT_FLOAT_EQ(clip.Duration(), 4.0f / 8000); }},
        {"samples", [](const AudioClip& clip) { EXPECT_EQ(clip.Pcm16Samples()[1], 32767); }},
        {"one sample", [](const AudioClip& clip) { EXPECT_NEAR(clip.SampleAt(3), 0.5f, 1e-4f); }},
        {"asked to", [](const AudioClip& clip) { clip.MakeSamples(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        // A new clip for each row, because once the samples are made no later read can be the
        // first.
        const CountedClip counted;
        ASSERT_NE(counted.clip, nullptr);
        const AudioClip& clip = *counted.clip;
        EXPECT_EQ(clip.Name(), "thud");
        EXPECT_EQ(clip.SampleRate(), 8000);
        EXPECT_EQ(clip.Format(), AudioClip::SampleFormat::Pcm16);
        // Asking whether the samples are made must not make them, and the count below confirms
        // that it did not.
        EXPECT_FALSE(clip.SamplesMade());
        EXPECT_EQ(*counted.makings, 0) << "name, rate and format need no samples";
        c.first(clip);
        EXPECT_TRUE(clip.SamplesMade());
        EXPECT_EQ(*counted.makings, 1);
        // Further reads and even an explicit MakeSamples use what is already there, so the count
        // stays at 1.
        EXPECT_FLOAT_EQ(clip.SampleAt(1), 1);
        EXPECT_EQ(clip.SampleCount(), 4u);
        clip.MakeSamples();
        EXPECT_EQ(*counted.makings, 1);
    }
}

TEST(AudioClipTest, ThreadsAskingAtOnceMakeTheSamplesOnce) {
    const CountedClip counted;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&counted] { EXPECT_EQ(counted.clip->Pcm16Samples().size(), 4u); });
    // All threads have to be joined before the count is read. Joining makes their writes visible
    // here, and a std::thread destroyed while still joinable ends the program.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(*counted.makings, 1);
}

// Playing on a device hands the clip over; only a device that sounds reads the samples.
TEST(AudioClipTest, DevicesThatSoundNothingNeverMakeAClip) {
    const CountedClip counted;
    SilentAudioDevice silent;
    // The silent device returns an id that tests as false, meaning that no voice was started.
    EXPECT_FALSE(silent.Play(counted.clip, 1, 1));
    RecordingAudioDevice recording;
    const PlaybackId id = recording.PlayLooping(counted.clip, 0.5f, 2);
    ASSERT_TRUE(id);
    recording.SetVolume(id, 0.25f);
    recording.Stop(id);
    // The list of plays is a history: the entry remains after its voice was stopped. The device
    // could fill it in from the clip's name alone, so the count of makings is still 0.
    ASSERT_EQ(recording.Plays().size(), 1u);
    EXPECT_EQ(recording.Plays()[0].clipName, "thud");
    EXPECT_EQ(*counted.makings, 0);
}

TEST(AudioClipTest, AClipOnDemandWithABadRateNoMakerOrNoSamplesSaysSo) {
    const struct {
        int sampleRate;
        bool maker;
        const char* complaint;
    } cases[] = {
        {0, true, "audio clip 'hum': sample rate 0 Hz"},
        {44100, false, "audio clip 'hum': there is nothing to make its samples"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        LogCapture log;
        // Without an assignment the maker stays an empty std::function, which OnDemand has to
        // refuse at once, not when the samples are first read.
        AudioClip::Pcm16Maker maker;
        if (c.maker)
            maker = [] { return std::vector<std::int16_t>{1}; };
        EXPECT_EQ(AudioClip::OnDemand("hum", c.sampleRate, maker), nullptr);
        EXPECT_TRUE(log.Contains(c.complaint, LogLevel::Error));
    }
    LogCapture log;
    const auto hush =
        AudioClip::OnDemand("hush", 44100, [] { return std::vector<std::int16_t>{}; });
    // That a maker yields nothing cannot be known before it runs, so the clip is created without
    // an error. Reading the sample count runs the maker, and only then is the error logged; the
    // order of these checks matters.
    ASSERT_NE(hush, nullptr);
    EXPECT_FALSE(log.HasErrors());
    EXPECT_EQ(hush->SampleCount(), 0u);
    EXPECT_TRUE(log.Contains("audio clip 'hush' was made without samples", LogLevel::Error));
}

TEST(AudioClipTest, ASynthesisedClipOnDemandHasTheSamplesOfOneMadeAtOnce) {
    const synth::Samples tone = synth::Tone(synth::Waveform::Triangle, 440, 0.05f, 22050, 0.7f);
    int makings = 0;
    // The maker refers to locals of this test, so they have to outlive the clip's first read.
    const auto later = synth::MakeClipOnDemand("tone", 22050, [&] {
        ++makings;
        return tone;
    });
    const auto now = synth::MakeClip("tone", 22050, tone);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(makings, 0);
    // Reading the later clip here is what runs its maker. Both clips start from the same tone, so
    // any difference would come from the way the samples are converted.
    EXPECT_EQ(later->Pcm16Samples(), now->Pcm16Samples());
    EXPECT_EQ(makings, 1);
}

} // namespace
} // namespace engine
