/*
 * Joins the chapter and level names into one title and logs it on creation.
 */
#include "levels/LevelTitle.h"

#include "engine/core/Log.h"

namespace Kel::Bowline {

std::string LevelTitle::Title() const {
    // With one name empty, plain concatenation yields the other without a stray separator.
    if (chapterName.empty() || levelName.empty())
        return chapterName + levelName;
    return chapterName + " - " + levelName;
}

void LevelTitle::OnCreate() {
    std::string line = "Level";
    if (chapterNumber > 0)
        line += " of chapter " + std::to_string(chapterNumber);
    engine::Log::Info(line + ": " + Title());
}

} // namespace Kel::Bowline
