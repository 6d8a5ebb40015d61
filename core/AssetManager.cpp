/*
 * Fills four keyed maps from the authored pair lists and answers lookups from them. The getters
 * read only the maps, so they find nothing before Initialize has run and miss later changes to the
 * lists until it runs again.
 */
#include "core/AssetManager.h"

#include "engine/core/Log.h"

namespace {

template <class Pairs, class Map>
bool File(const Pairs& pairs, Map& map, const char* kind) {
    for (const auto& pair : pairs) {
        // emplace leaves an existing entry alone, so the first pair of a key stays filed.
        if (!map.emplace(pair.key, pair.value).second) {
            engine::Log::Error(std::string("AssetManager: two ") + kind + " under the key \"" +
                               pair.key + "\"; keys must be unique.");
            return false;
        }
    }
    return true;
}

template <class Map>
typename Map::mapped_type Lookup(const Map& map, std::string_view key) {
    const auto found = map.find(key);
    return found != map.end() ? found->second : nullptr;
}

} // namespace

bool AssetManager::Initialize() {
    sprites.clear();
    objects.clear();
    materials.clear();
    textures.clear();
    // && stops at the first failing list: after a duplicate template key the sprites are filed,
    // and the materials and textures stay empty.
    return File(spriteData, sprites, "sprites") && File(templateData, objects, "templates") &&
           File(materialData, materials, "materials") && File(textureData, textures, "textures");
}

std::shared_ptr<const engine::Sprite> AssetManager::GetSprite(std::string_view key) const {
    return Lookup(sprites, key);
}

std::shared_ptr<const engine::ObjectTemplate>
AssetManager::GetTemplate(std::string_view key) const {
    return Lookup(objects, key);
}

std::shared_ptr<engine::Material> AssetManager::GetMaterial(std::string_view key) const {
    return Lookup(materials, key);
}

std::shared_ptr<const engine::Texture> AssetManager::GetTexture2D(std::string_view key) const {
    return Lookup(textures, key);
}
