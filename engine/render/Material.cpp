/*
 * Keeps named colours in a plain list searched from the front; setting a known name overwrites it
 * in place, so names stay unique.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {

void Material::SetColour(std::string_view property, Color colour) {
    ENGINE_REQUIRE(!property.empty(),
                   "material '" + name_ + "': a colour property needs a name; nothing changed");
    for (auto& [name, value] : colours_)
        if (name == property) {
            value = colour;
            return;
        }
    // Reached only when no entry matched; appending leaves the order of the others alone.
    colours_.emplace_back(std::string(property), colour);
}

std::optional<Color> Material::GetColour(std::string_view property) const {
    for (const auto& [name, value] : colours_)
        if (name == property)
            return value;
    return std::nullopt;
}

} // namespace engine
