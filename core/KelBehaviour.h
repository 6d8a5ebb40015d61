#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Kel::Managers::Game {

/// A scene component that sets itself up once a level has loaded, in rank order across all
/// loaded scenes: lower `priorityLevel` first.
class KelBehaviour : public engine::Component {
public:
    /// Finds every KelBehaviour in the loaded scenes, inactive ones included, sorts them by
    /// rank and calls OnSceneLoadComplete on each. Components of equal rank come in no
    /// particular order. Run by the level flow after every level load.
    static void Initialize();
    /// Turns the "Initializing :... " log line of each initialisation on or off.
    static void setLog(bool logOn);

    /// The component's own set-up, once per Initialize.
    virtual void OnSceneLoadComplete() = 0;

    /// "<object name> (<type>)", as the log line shows it.
    std::string Describe() const;

    /// Initialisation rank, authored per component.
    std::int32_t priorityLevel = 0;

    /// The components found by the last Initialize, in the order they were initialised.
    static inline std::vector<engine::Ref<KelBehaviour>> SceneMonos;
    static inline bool LoggingOn = false;
};

} // namespace Kel::Managers::Game
