#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
} // namespace engine

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Bowline {

/// Tells the player where they are: while a level waits to start, the chapter title and the
/// waiting-screen objects; once it starts, the player-level and wave progress groups. The
/// progress widgets are filled by the experience controller and the kill tracker.
class LevelInfoPanel : public engine::Component {
public:
    /// Shown while a level waits to start.
    std::vector<engine::Ref<engine::SceneObject>> levelLoadedOpenObjects;
    engine::Ref<engine::Text> chapterText;
    /// The level's chapter and name (see LevelTitle), under the chapter title; empty for a
    /// level without a title.
    engine::Ref<engine::Text> levelTitleText;
    engine::Ref<engine::Transform> LevelParent;
    engine::Ref<engine::Image> LevelProgressImage;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Transform> WaveParent;
    engine::Ref<engine::Image> WaveProgressImage;
    engine::Ref<engine::Text> WaveText;

    /// The title of a stored level counter: "Chapter " + (level + 1), so 0 reads "Chapter 1".
    static std::string ChapterTitle(std::int32_t storedLevel);

    /// Subscribes LevelLoaded to LevelLoaded and LevelStart to LevelStart2, for the whole run.
    void RegisterLevelInfoPanel();
    /// Waiting mode: the chapter title from "Level" and the level's own title, the progress
    /// groups hidden, the waiting-screen objects shown.
    void LevelLoaded(const Managers::Events::EventArgs* args);
    /// Playing mode: the waiting-screen objects hidden, the progress groups shown.
    void LevelStart(const Managers::Events::EventArgs* args);
};

} // namespace Kel::Bowline
