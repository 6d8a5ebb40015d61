#pragma once

#include "ads/AdsManager.h"
#include "ads/BannerAD.h"
#include "ads/InterstitialAD.h"
#include "ads/RewardAD.h"
#include "core/AssetManager.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "services/AudioManager.h"
#include "tests/data/ManagersWithMoney.h"
#include "tests/services/SoundAndInputManagers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Testing {

/// Answers on the next frame; a shown ad runs for one second and then closes by itself.
inline engine::SimulatedAdSettings QuickAds() {
    engine::SimulatedAdSettings settings;
    settings.loadLatencySeconds = 0;
    settings.interstitialSeconds = 1;
    settings.rewardedSeconds = 1;
    return settings;
}

/// Writes the advertisement events it hears, in order: "RewardedOpen", "ADSOpen", "ADSClose".
class AdEventJournal {
public:
    void RewardedOpen(const Managers::Events::EventArgs*) { events.push_back("RewardedOpen"); }
    void ADSOpen(const Managers::Events::EventArgs*) { events.push_back("ADSOpen"); }
    void ADSClose(const Managers::Events::EventArgs*) { events.push_back("ADSClose"); }

    std::vector<std::string> events;
};

/// Puts the ads manager with its three formats (each with its own test and production units)
/// on a new object, hands it to the main manager and initialises it.
inline AdsManager* AddAdsManager(Managers::MainManager& main, bool banner = false) {
    engine::SceneObject* object = engine::CreateObject("Ads");
    auto* ads = object->AddComponent<AdsManager>();
    ads->Banner = banner;
    auto units = [](auto* format, const std::string& kind) {
        format->TestIDAndorid = "test-" + kind;
        format->TestIDIos = "test-ios-" + kind;
        format->AdsIDAndorid = "live-" + kind;
        format->AdsIDIos = "live-ios-" + kind;
    };
    units(engine::CreateObject("Interstitial", &object->GetTransform())
              ->AddComponent<InterstitialAD>(),
          "interstitial");
    units(engine::CreateObject("Rewarded", &object->GetTransform())->AddComponent<RewardAD>(),
          "rewarded");
    units(engine::CreateObject("Banner", &object->GetTransform())->AddComponent<BannerAD>(),
          "banner");
    main.AdsManager = ads;
    ads->Initialize();
    return ads;
}

/// The managers the advertisements work with: the main manager and its bus, the money
/// (currency 0), the settings, the sounds on a recording device, and the ads manager on the
/// simulated network with `settings`. The ads start on the first frames (consent first).
class AdsScene {
public:
    explicit AdsScene(engine::SimulatedAdSettings settings = QuickAds(), bool banner = false) {
        auto owned = std::make_unique<engine::SimulatedAdNetwork>(settings);
        network = owned.get();
        runtime.SetAdNetwork(std::move(owned));
        auto recording = std::make_unique<engine::RecordingAudioDevice>();
        sound = recording.get();
        runtime.SetAudioDevice(std::move(recording));
        {
            const ManagersWithMoney managers;
            currencies = managers.currencies;
            settingsManager = managers.settings;
            main = managers.main;
            engine::LogCapture quiet; // the start-up ends at the managers left out
            audio = managers.root->AddComponent<Managers::AudioManager>();
            audio->scriptableAudio = TestSounds();
            main->SetAudioManager(audio);
            audio->Initialize();
        }
        using Managers::Events::Callback;
        Bus().Register(EventTypes::RewardedOpen,
                       Callback::Of<&AdEventJournal::RewardedOpen>(journal));
        Bus().Register(EventTypes::ADSOpen, Callback::Of<&AdEventJournal::ADSOpen>(journal));
        Bus().Register(EventTypes::ADSClose, Callback::Of<&AdEventJournal::ADSClose>(journal));
        ads = AddAdsManager(*main, banner);
    }

    Managers::Events::EventManager& Bus() const { return *main->EventManager(); }
    std::int32_t Money() const { return currencies->currencies[0].currencyAmount; }
    double Now() { return runtime.GetTime().GameTime(); }

    void Step(int frames = 1, float seconds = 0.25f) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(seconds);
    }
    /// Steps until the ads have started (noting when: the interval starts then) and their
    /// first loads have been answered.
    void Start() {
        for (int i = 0; i < 20 && !ads->AdsStarted(); ++i)
            Step();
        startedAt = Now();
        Step(2);
    }
    /// Steps quarter seconds until `seconds` after the ads started.
    void StepTo(double seconds) {
        while (Now() < startedAt + seconds - 1e-9)
            Step();
    }
    void LevelLoaded() { Bus().InvokeEvent(EventTypes::LevelLoaded); }

    // Before the runtime, so that it outlives every raise.
    AdEventJournal journal;
    engine::Runtime runtime;
    engine::SimulatedAdNetwork* network = nullptr;
    engine::RecordingAudioDevice* sound = nullptr;
    std::shared_ptr<Managers::CurrencyManager> currencies;
    std::shared_ptr<Managers::SettingsManager> settingsManager;
    Managers::MainManager* main = nullptr;
    Managers::AudioManager* audio = nullptr;
    AdsManager* ads = nullptr;
    double startedAt = 0;
};

} // namespace Kel::Testing
