#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AudioClipTest, BothSampleFormatsReadTheSame) {
    const auto pcm = AudioClip::FromPcm16("pcm", 8000, {0, 32767, -32767, -32768});
    const auto floats = AudioClip::FromFloat("float", 8000, {0, 1, -1, -1});
    ASSERT_NE(pcm, nullptr);
    ASSERT_NE(floats, nullptr);
    EXPECT_EQ(pcm->Format(), AudioClip::SampleFormat::Pcm16);
    EXPECT_EQ(floats->Format(), AudioClip::SampleFormat::Float);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(pcm->SampleAt(i), floats->SampleAt(i)) << "sample " << i;
    EXPECT_FLOAT_EQ(pcm->SampleAt(4), 0); // past the end reads as silence
    EXPECT_FLOAT_EQ(pcm->Duration(), 4.0f / 8000);
}

TEST(AudioClipTest, ABadRateOrSampleIsRefusedWithTheClipsName) {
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
        EXPECT_EQ(AudioClip::FromFloat(c.clipName, c.sampleRate, {0, c.sample}), nullptr);
        EXPECT_TRUE(log.Contains(c.complaint, LogLevel::Error));
    }
    LogCapture log;
    EXPECT_EQ(AudioClip::FromPcm16("release", 0, {1, 2}), nullptr);
    EXPECT_TRUE(log.Contains("audio clip 'release': sample rate 0 Hz", LogLevel::Error));
}

} // namespace
} // namespace engine
