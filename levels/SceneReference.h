#pragma once

#include <string>
#include <string_view>

namespace Kel::Utility {

/// A scene named by its path in the build, e.g. "levels/Level 1.scene".
struct SceneReference {
    std::string scenePath;

    const std::string& ScenePath() const { return scenePath; }
    operator const std::string&() const { return scenePath; }
    operator std::string_view() const { return scenePath; }
};

} // namespace Kel::Utility
