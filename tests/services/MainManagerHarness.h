#pragma once

#include "core/AssetManager.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <memory>

namespace Kel::Testing {

/// A runtime with a main manager whose event bus is up, as after the first steps of the
/// start-up; the managers under test are initialised by the test itself.
class MainManagerHarness {
public:
    MainManagerHarness() {
        // The start-up stops, logged, at the first manager a test does not provide.
        engine::LogCapture quiet;
        main = engine::CreateObject("ManagerScene")->AddComponent<Managers::MainManager>();
        main->SetAssetManager(std::make_shared<AssetManager>());
        main->Initialize();
    }

    Managers::Events::EventManager& Bus() const { return *main->EventManager(); }
    void Step(float seconds = 0.02f) { runtime.Step(seconds); }

    engine::Runtime runtime;
    Managers::MainManager* main = nullptr;
};

} // namespace Kel::Testing
