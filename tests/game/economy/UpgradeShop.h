#pragma once

#include "core/AssetManager.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/haptics/RecordingHapticsDevice.h"
#include "engine/math/KeyframeCurve.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeItemData.h"
#include "tests/data/ManagersWithMoney.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kel::GameMechanics::IncrementalIdle::Testing {

/// The authored numbers of one upgrade; the value is a straight line from min to max.
struct UpgradeRecipe {
    const char* name = "Damage";
    float startPrice = 100.0f;
    float costPerUpdate = 50.0f;
    float coefficient = 1.0f;
    float fixedNumber = 2.0f;
    std::int32_t maxLevel = 5;
    float minValue = 0.0f;
    float maxValue = 10.0f;
};

inline std::shared_ptr<UpgradeItemData> MakeUpgrade(const UpgradeRecipe& recipe) {
    auto item = std::make_shared<UpgradeItemData>();
    item->name = recipe.name;
    item->startPrice = recipe.startPrice;
    item->costPerUpdate = recipe.costPerUpdate;
    item->coefficient = recipe.coefficient;
    item->fixedNumber = recipe.fixedNumber;
    item->maxLevel = recipe.maxLevel;
    item->minValue = recipe.minValue;
    item->maxValue = recipe.maxValue;
    item->valueCurve = engine::KeyframeCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    return item;
}

/// The manager side of the shop: the bus, the money (currency 0), vibration on a recording
/// device, and upgrade buttons made on request. The store is the runtime's (memory unless
/// `store` is given).
class UpgradeShop {
public:
    explicit UpgradeShop(std::unique_ptr<engine::PreferenceStore> store = nullptr) {
        if (store)
            runtime.SetPreferences(std::move(store));
        auto recording = std::make_unique<engine::RecordingHapticsDevice>();
        haptics = recording.get();
        runtime.SetHapticsDevice(std::move(recording));
        const Kel::Testing::ManagersWithMoney managers;
        currencies = managers.currencies;
        settings = managers.settings;
        main = managers.main;
    }

    std::int32_t Money() const { return currencies->currencies[0].currencyAmount; }
    void SetMoney(std::int32_t amount) {
        currencies->currencies[0].currencyAmount = amount;
        currencies->currencies[0].SetPref();
    }

    /// A button for `item` with its level and price texts and its own canvas group.
    UpgradeButton* MakeButton(std::shared_ptr<UpgradeItemData> item) {
        engine::SceneObject* object = engine::CreateObject(item->name + " Button");
        object->AddComponent<engine::CanvasGroup>();
        auto* button = object->AddComponent<UpgradeButton>();
        button->item = std::move(item);
        button->level =
            engine::CreateObject("Level", &object->GetTransform())->AddComponent<engine::Text>();
        button->price =
            engine::CreateObject("Price", &object->GetTransform())->AddComponent<engine::Text>();
        return button;
    }

    void Step(float seconds = 0.02f) { runtime.Step(seconds); }

    engine::Runtime runtime;
    engine::RecordingHapticsDevice* haptics = nullptr;
    std::shared_ptr<Managers::CurrencyManager> currencies;
    std::shared_ptr<Managers::SettingsManager> settings;
    Managers::MainManager* main = nullptr;
};

} // namespace Kel::GameMechanics::IncrementalIdle::Testing
