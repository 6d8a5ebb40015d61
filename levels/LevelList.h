#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kel::Managers::Scene {

/// The play order: level indices in the order they are played. Stored under "LevelList" as
/// JSON, an object with the single member "levels", e.g. {"levels":[3,5,4]}.
struct LevelList {
    std::vector<std::int32_t> levels;

    /// The stored form, {"levels":[...]}.
    std::string ToJson() const;
    /// The list stored as `json`; nothing when the text is not an object whose "levels" is an
    /// array of 32-bit whole numbers.
    static std::optional<LevelList> FromJson(std::string_view json);

    bool operator==(const LevelList&) const = default;
};

} // namespace Kel::Managers::Scene
