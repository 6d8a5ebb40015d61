/*
 * Checks what an AudioSource asks of its audio device, using a device that records calls and
 * voices instead of sounding them. A source has one main voice, started by Play, and a number of
 * one-shots that overlap it and each other. Tests act on the source, then look up the voices by
 * the ids found in the device's list of plays. Voices on the recording device end only when they
 * are stopped or when a test calls Finish, so the length of a clip plays no part. The last test
 * repeats the calls on the silent device a runtime starts with.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = RecordingAudioDevice::CallKind;

std::shared_ptr<const AudioClip> ClipNamed(const std::string& name) {
    // 800 samples at 8000 Hz make a clip of 0.1 s. The tests tell clips apart by name, not by
    // content.
    return AudioClip::FromPcm16(name, 8000, std::vector<std::int16_t>(800, 1000));
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recording = std::make_unique<RecordingAudioDevice>();
        // The runtime takes ownership in the next line, so the plain pointer is fetched before the
        // move. It is valid until another device is set.
        device = recording.get();
        runtime.SetAudioDevice(std::move(recording));
        archer = CreateObject("archer");
        source = archer->AddComponent<AudioSource>();
        source->clip = draw;
    }

    std::size_t PlayingCount() const { return device->PlayingVoices().size(); }

    // The runtime is declared first and so destroyed last, after the clips below have given up
    // their references.
    Runtime runtime;
    RecordingAudioDevice* device = nullptr;
    SceneObject* archer = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<const AudioClip> draw = ClipNamed("draw");
    std::shared_ptr<const AudioClip> hit = ClipNamed("hit");
};

TEST_F(AudioSourceTest, OverlappingOneShotsAreAllRecordedWithTheirPitchAndVolume) {
    source->SetVolume(0.8f);
    source->Play();
    const std::vector<float> pitches{1.0f, 1.25f, 1.5f};
    for (float pitch : pitches) {
        runtime.Step(0.1f);
        source->SetPitch(pitch);
        // One-shots are scaled by the source's own volume: 0.8 * 0.5 = 0.4. The pitch is taken
        // from the source at the moment of the call, so each hit keeps the one set just before it.
        source->PlayOneShot(hit, 0.5f);
    }

    const auto plays = device->Plays();
    ASSERT_EQ(plays.size(), 4u);
    EXPECT_EQ(plays[0].clipName, "draw");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.8f);
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        // Entry 0 is the main voice, so the hits begin at 1. Their frames do too, because the loop
        // steps the runtime before each hit while the main voice started in frame 0.
        const auto& play = plays[i + 1];
        EXPECT_EQ(play.clipName, "hit");
        EXPECT_FLOAT_EQ(play.volume, 0.4f);
        EXPECT_FLOAT_EQ(play.pitch, pitches[i]);
        EXPECT_FALSE(play.looping);
        EXPECT_EQ(play.frame, i + 1); // one play per frame, in the order they were asked
    }
    // Nothing was cut: the main voice and all three hits sound together.
    EXPECT_EQ(PlayingCount(), 4u);
    for (const auto& call : device->Calls())
        EXPECT_NE(call.kind, Kind::Stop);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainVoiceAndLeavesOneShotsSounding) {
    source->Play();
    source->PlayOneShot(hit);
    const PlaybackId firstMain = device->Plays()[0].id;
    const PlaybackId oneShot = device->Plays()[1].id;

    // A source has a single main voice, so a second Play has to stop the first and start another
    // under a new id. What sounds afterwards is the one-shot and the new main voice.
    source->Play();
    EXPECT_FALSE(device->IsPlaying(firstMain));
    EXPECT_TRUE(device->IsPlaying(oneShot));
    EXPECT_TRUE(device->IsPlaying(device->Plays()[2].id));
    EXPECT_EQ(PlayingCount(), 2u);
}

TEST_F(AudioSourceTest, StopCutsTheMainVoiceAndEveryOneShot) {
    source->Play();
    source->PlayOneShot(hit);
    source->PlayOneShot(hit);
    ASSERT_EQ(PlayingCount(), 3u);
    source->Stop();
    EXPECT_EQ(PlayingCount(), 0u);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, IsPlayingLastsUntilTheLastVoicePlaysOut) {
    EXPECT_FALSE(source->IsPlaying());
    source->PlayOneShot(hit);
    source->PlayOneShot(hit);
    const auto plays = device->Plays();
    EXPECT_TRUE(source->IsPlaying());
    // Finish stands for a voice that reached its end by itself. The source was not told to stop,
    // so IsPlaying can only be right if it follows the state of the voices on the device.
    device->Finish(plays[0].id);
    EXPECT_TRUE(source->IsPlaying());
    device->Finish(plays[1].id);
    EXPECT_FALSE(source->IsPlaying());
}

// Every way a source can go away must silence what it started.
TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingCutsEveryVoice) {
    // The lambdas reach archer and source through the fixture when they are called, so they act on
    // the objects made in the current round of the loop, not on those from SetUp.
    const std::vector<std::pair<const char*, std::function<void()>>> endings{
        {"disable the source", [&] { source->SetEnabled(false); }},
        {"deactivate the object", [&] { archer->SetActive(false); }},
        {"destroy the source", [&] { Destroy(source); }},
        {"destroy the object", [&] { Destroy(archer); }},
        {"destroy the parent", [&] { Destroy(archer->Parent()); }},
    };
    for (const auto& [what, end] : endings) {
        SCOPED_TRACE(what);
        // Each round needs new objects, since the one before left its own disabled or destroyed.
        // The extra parent is there for the last ending, which destroys the archer from above.
        SceneObject* parent = CreateObject("tower");
        archer = CreateObject("archer", &parent->GetTransform());
        source = archer->AddComponent<AudioSource>();
        source->clip = draw;
        // A looping main voice never ends by itself, so silence after the ending can come only
        // from the source cutting it.
        source->SetLoop(true);
        source->Play();
        source->PlayOneShot(hit);
        // Exactly two voices also shows that nothing is left over from the round before.
        ASSERT_EQ(PlayingCount(), 2u);
        end();
        runtime.Step(0.02f); // destruction happens at the end of the frame
        EXPECT_EQ(PlayingCount(), 0u);
    }
}

TEST_F(AudioSourceTest, AnInactiveSourceRefusesToPlay) {
    LogCapture log;
    source->SetEnabled(false);
    source->Play();
    source->PlayOneShot(hit);
    // Refused calls never reach the device. Each leaves an error that names the object and the
    // method, so the caller can be found from the log.
    EXPECT_TRUE(device->Plays().empty());
    EXPECT_TRUE(log.Contains("audio source on 'archer': Play refused", LogLevel::Error));
    EXPECT_TRUE(log.Contains("audio source on 'archer': PlayOneShot refused", LogLevel::Error));
}

TEST_F(AudioSourceTest, PlaysWithoutAClipAreRefused) {
    LogCapture log;
    source->clip = nullptr;
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(device->Plays().empty());
    // One error for each call: the source without a clip, and the one-shot that was given none.
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_TRUE(log.Contains("has no clip to play", LogLevel::Error));
}

TEST_F(AudioSourceTest, ALoopingSourceRepeatsItsClipUntilStopped) {
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(hit);
    const auto plays = device->Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[0].looping);
    EXPECT_FALSE(plays[1].looping); // a one-shot plays once even on a looping source

    // 100 frames of 0.05 s are 5 s, fifty times the length of the 0.1 s clip.
    for (int frame = 0; frame < 100; ++frame)
        runtime.Step(0.05f);
    EXPECT_TRUE(device->IsPlaying(plays[0].id));
    source->Stop();
    EXPECT_FALSE(device->IsPlaying(plays[0].id));
}

TEST_F(AudioSourceTest, SwitchingLoopOffLetsTheMainVoiceFinishItsPass) {
    source->SetLoop(true);
    source->Play();
    const PlaybackId main = device->Plays()[0].id;
    source->SetLoop(false);
    // The flag is changed on the voice that is already playing. Its id stays the same both ways,
    // so switching neither stops nor restarts the sound.
    EXPECT_FALSE(device->FindVoice(main)->looping);
    EXPECT_TRUE(device->IsPlaying(main));
    source->SetLoop(true);
    EXPECT_TRUE(device->FindVoice(main)->looping);
}

TEST_F(AudioSourceTest, VolumeAndMuteApplyToWhatIsPlaying) {
    source->Play();
    source->PlayOneShot(hit, 0.5f);
    const PlaybackId main = device->Plays()[0].id;
    const PlaybackId oneShot = device->Plays()[1].id;

    source->SetVolume(0.6f);
    EXPECT_FLOAT_EQ(device->FindVoice(main)->volume, 0.6f);
    // Each one-shot remembers its own scale, so a later change of volume is multiplied in again:
    // 0.6 * 0.5 = 0.3. Setting every voice to the plain source volume would lose the balance
    // between them.
    EXPECT_FLOAT_EQ(device->FindVoice(oneShot)->volume, 0.3f);

    source->SetMute(true);
    EXPECT_FLOAT_EQ(device->FindVoice(main)->volume, 0);
    EXPECT_FLOAT_EQ(device->FindVoice(oneShot)->volume, 0);
    EXPECT_EQ(PlayingCount(), 2u); // muted voices go on unheard
    source->PlayOneShot(hit);
    EXPECT_FLOAT_EQ(device->Plays().back().volume, 0); // and new ones start unheard

    // Muting sends 0 to the voices but keeps the source's volume and the scales, so both levels
    // come back without being set again.
    source->SetMute(false);
    EXPECT_FLOAT_EQ(device->FindVoice(main)->volume, 0.6f);
    EXPECT_FLOAT_EQ(device->FindVoice(oneShot)->volume, 0.3f);

    // Out-of-range volumes are brought to the nearest end of 0 to 1, unlike a bad pitch, which is
    // refused.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->Volume(), 1);
    source->SetVolume(-1);
    EXPECT_FLOAT_EQ(source->Volume(), 0);
}

TEST_F(AudioSourceTest, PitchRetunesTheMainVoiceButNotEarlierOneShots) {
    source->Play();
    source->PlayOneShot(hit);
    source->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(device->FindVoice(device->Plays()[0].id)->pitch, 1.5f);
    // The one-shot keeps the pitch it started with, so a source can be retuned for its next shot
    // without bending those still sounding. Volume differs: it reaches every voice.
    EXPECT_FLOAT_EQ(device->FindVoice(device->Plays()[1].id)->pitch, 1.0f);
}

TEST_F(AudioSourceTest, ABadPitchOrVolumeScaleIsRefusedAndTheOldOneKept) {
    LogCapture log;
    source->SetPitch(1.2f);
    // Zero is refused along with negative, NaN and infinite values; a pitch has to be finite and
    // above zero. Each attempt logs one error.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()})
        source->SetPitch(bad);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.2f);
    EXPECT_EQ(log.Errors().size(), 4u);

    // A negative scale refuses the whole play instead of being clamped to silence, so no voice is
    // started.
    source->PlayOneShot(hit, -0.5f);
    EXPECT_TRUE(device->Plays().empty());
    EXPECT_TRUE(log.Contains("volume scale of 'hit'", LogLevel::Error));
}

TEST_F(AudioSourceTest, AnotherDevicesVoicesAreNeverStoppedByOldIds) {
    source->Play();
    source->PlayOneShot(hit);
    auto replacement = std::make_unique<RecordingAudioDevice>();
    RecordingAudioDevice* fresh = replacement.get();
    runtime.SetAudioDevice(std::move(replacement));
    device = nullptr; // gone with its voices

    // Two voices, as many as the source started on the old device. If both devices number their
    // voices alike, these carry the same ids as the old ones, so the source has to know which
    // device an id came from.
    const PlaybackId a = fresh->Play(hit, 1, 1);
    const PlaybackId b = fresh->Play(hit, 1, 1);
    source->SetVolume(0.2f);
    source->Stop();
    EXPECT_TRUE(fresh->IsPlaying(a));
    EXPECT_TRUE(fresh->IsPlaying(b));
    // The source was set to 0.2 after the change of device, but this voice is not its own and
    // keeps its volume.
    EXPECT_FLOAT_EQ(fresh->FindVoice(a)->volume, 1);
}

TEST_F(AudioSourceTest, MasterVolumeIsClampedAndRecorded) {
    AudioDevice& audio = runtime.Audio();
    audio.SetMasterVolume(0.25f);
    audio.SetMasterVolume(std::numeric_limits<float>::quiet_NaN()); // ignored
    audio.SetMuted(true);
    audio.SetMasterVolume(4);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1);
    EXPECT_TRUE(audio.Muted());

    const auto& calls = device->Calls();
    // Four setters were called but only three are recorded, because the NaN is dropped before it
    // reaches the device. The 4 arrives already clamped to 1.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::SetMaster);
    EXPECT_FLOAT_EQ(calls[0].volume, 0.25f);
    EXPECT_TRUE(calls[1].muted);
    EXPECT_FLOAT_EQ(calls[2].volume, 1);
    audio.SetMasterVolume(-3);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0);
}

TEST(SilentAudioDeviceTest, ASourceOnTheDefaultDevicePlaysNothingAndComplainsOfNothing) {
    Runtime runtime; // starts with silence
    // The capture spans the whole test and is checked in its last line, so an error from any call
    // in between would fail it.
    LogCapture log;
    auto clip = ClipNamed("coin");
    AudioSource* source = CreateObject("coin")->AddComponent<AudioSource>();
    source->clip = clip;
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(clip, 0.5f);
    // The silent device gives out no valid ids, so the source has no voice to count as playing,
    // even though it was set to loop.
    EXPECT_FALSE(source->IsPlaying());
    source->SetVolume(0.5f);
    source->SetPitch(2);
    source->SetMute(true);
    source->Stop();
    runtime.Audio().SetMasterVolume(0.5f);
    runtime.Audio().SetMuted(true);
    // Master volume and mute are remembered even by a device that makes no sound, so settings can
    // be read back from it.
    EXPECT_FLOAT_EQ(runtime.Audio().MasterVolume(), 0.5f);
    EXPECT_TRUE(runtime.Audio().Muted());

    SilentAudioDevice silent;
    EXPECT_FALSE(silent.Audible()) << "so nothing need be made for it";
    EXPECT_TRUE(RecordingAudioDevice().Audible());
    EXPECT_FALSE(silent.Play(clip, 1, 1));
    EXPECT_FALSE(silent.PlayLooping(clip, 1, 1));
    // An id this device never gave out: asking about it gives a plain no.
    EXPECT_FALSE(silent.IsPlaying(PlaybackId{1}));
    runtime.Step(0.02f);
    EXPECT_FALSE(log.HasErrors());
}

} // namespace
} // namespace engine
