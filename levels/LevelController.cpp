/*
 * Chooses one level variant from the saved "Level" when the component is created, activates it and
 * publishes its LevelInfo for others to read.
 */
#include "levels/LevelController.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/WrapIndex.h"

#include <string>

namespace Kel::Bowline {

void LevelController::OnCreate() {
    ENGINE_REQUIRE(!levels.empty(), "The level controller on '" + Owner().Name() +
                                        "' has no level variants to choose from");
    const int level = engine::Runtime::Current().Preferences().GetInt("Level", 0);
    // Levels past the last variant start over: level 7 with 3 variants gives index 1.
    const int index = Managers::WrapIndex(level, static_cast<int>(levels.size()));
    engine::SceneObject* variant = levels[index].Get();
    ENGINE_REQUIRE(variant, "Level variant " + std::to_string(index) + " of '" + Owner().Name() +
                                "' is missing");
    variant->SetActive(true);
    LevelInfo = variant->GetComponent<::Kel::Bowline::LevelInfo>();
    // Only logged: the variant is already active and LevelInfo stays empty, so readers must check
    // it.
    if (!LevelInfo)
        engine::Log::Error("Level variant '" + variant->Name() + "' of '" + Owner().Name() +
                           "' has no LevelInfo");
}

} // namespace Kel::Bowline
