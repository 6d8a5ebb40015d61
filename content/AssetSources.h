#pragma once

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace content {

/// The sprites, templates, materials and textures the game's content has built, by name;
/// the asset manager's file refers to them by these names.
struct AssetSources {
    template <class T>
    using ByName = std::map<std::string, std::shared_ptr<T>, std::less<>>;

    ByName<const engine::Sprite> sprites;
    ByName<const engine::ObjectTemplate> templates;
    ByName<engine::Material> materials;
    ByName<const engine::Texture> textures;
};

} // namespace content
