/*
 * Converts the play order to and from its JSON text, refusing the whole list as soon as one entry
 * does not fit.
 */
#include "levels/LevelList.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace Kel::Managers::Scene {

std::string LevelList::ToJson() const {
    nlohmann::json stored = nlohmann::json::object();
    stored["levels"] = levels;
    return stored.dump();
}

std::optional<LevelList> LevelList::FromJson(std::string_view json) {
    // With exceptions switched off, broken text yields a discarded value, which the object check
    // below rejects.
    const nlohmann::json stored = nlohmann::json::parse(json, nullptr, false);
    if (!stored.is_object())
        return std::nullopt;
    const auto member = stored.find("levels");
    if (member == stored.end() || !member->is_array())
        return std::nullopt;
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    LevelList list;
    list.levels.reserve(member->size());
    for (const nlohmann::json& entry : *member) {
        if (!entry.is_number_integer())
            return std::nullopt;
        // Checked before the signed conversion, where a huge unsigned value could wrap:
        // 18446744073709551615 would turn into -1 and pass the range check.
        if (entry.is_number_unsigned() && entry.get<std::uint64_t>() > std::uint64_t(highest))
            return std::nullopt;
        const auto value = entry.get<std::int64_t>();
        if (value < lowest || value > highest)
            return std::nullopt;
        list.levels.push_back(static_cast<std::int32_t>(value));
    }
    return list;
}

} // namespace Kel::Managers::Scene
