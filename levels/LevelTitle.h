#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace Kel::Bowline {

/// What a level is called: its own name and its chapter's. Says so in the log when the level
/// is made, and the level information panel shows it while the level waits to start.
class LevelTitle : public engine::Component {
public:
    /// Counted from 1; 0 when the level belongs to no chapter.
    int chapterNumber = 0;
    std::string chapterName;
    std::string levelName;

    /// "Green Meadow - Fence Line": the chapter's name and the level's, either alone when the
    /// other is missing; empty when both are.
    std::string Title() const;

protected:
    void OnCreate() override;
};

} // namespace Kel::Bowline
