#pragma once

#include "core/AssetManager.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "data/SettingsManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace Kel::Testing {

/// The main manager on a new "ManagerScene" object, started with the money (one currency,
/// 0) and, unless left out, the settings manager. Make it inside a runtime.
struct ManagersWithMoney {
    explicit ManagersWithMoney(bool withSettings = true) {
        engine::LogCapture quiet; // the start-up ends at the managers left out
        currencies->currencies.resize(1);
        root = engine::CreateObject("ManagerScene");
        main = root->AddComponent<Managers::MainManager>();
        main->SetAssetManager(std::make_shared<AssetManager>());
        main->SetCurrencyManager(currencies);
        main->Initialize();
        if (!withSettings)
            return;
        settings = std::make_shared<Managers::SettingsManager>();
        main->SetSettingsManager(settings);
        settings->Initialize();
    }

    std::shared_ptr<Managers::CurrencyManager> currencies =
        std::make_shared<Managers::CurrencyManager>();
    std::shared_ptr<Managers::SettingsManager> settings;
    engine::SceneObject* root = nullptr;
    Managers::MainManager* main = nullptr;
};

} // namespace Kel::Testing
