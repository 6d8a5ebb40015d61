#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerInput.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace Kel::Bowline {

/// The game's one gesture: a press anywhere raises ButtonDown, its release ButtonUp, and the
/// first press after a level has loaded also starts it (LevelStart2). It reads the pointer
/// after the UI, so a press a widget took (a button, a panel) is no press of the game. Also
/// runs the first-time tutorial: the hold and release hints alternate until the player has
/// released three times, which is remembered in "TutorialCompleted".
class InputListener : public engine::Component, public engine::PointerReceiver {
public:
    /// Receiver order: after the UI canvas (0) and the touch controllers (10).
    static constexpr int PointerOrder = 20;
    static constexpr std::string_view TutorialCompletedKey = "TutorialCompleted";

    /// Shown while the player should press and hold.
    engine::Ref<engine::SceneObject> holdToPlay;
    /// Shown while the player should release.
    engine::Ref<engine::SceneObject> releaseToPlay;

    /// A level has loaded (called by the menu): the next press starts it, and the tutorial
    /// runs in it while it has not been completed.
    void LevelLoaded();
    /// The press: starts a loaded level first, then raises ButtonDown.
    void ButtonDown();
    /// The release: raises ButtonUp and counts it for the tutorial.
    void ButtonUp();
    /// Starts the level if no press has started it yet.
    void LevelStartCheck();

    bool IsLevelLoaded() const { return levelLoaded; }
    bool TutorialEnabled() const { return tutorialEnabled; }
    /// Releases the tutorial has counted in this run.
    std::int32_t TutorialCounter() const { return tutorialCounter; }

    bool ReceivePointer(const engine::PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Show(const engine::Ref<engine::SceneObject>& hint, bool visible);

    bool levelLoaded = false;
    bool tutorialEnabled = false;
    std::int32_t tutorialCounter = 0;
    // The finger whose press was the game's; only its release is the game's release.
    std::optional<int> pointerId_;
};

} // namespace Kel::Bowline
