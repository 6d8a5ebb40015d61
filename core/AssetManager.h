#pragma once

#include "core/DictionaryData.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/ObjectTemplate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// Sprites, templates, materials and textures the designer named, looked up by key
/// ("VibOn", "CurrencyUI", ...). The pairs are authored (assets/asset_manager.json);
/// Initialize files them into the lookup maps.
class AssetManager {
public:
    using SpritePair = Kel::Data::DictionaryData<std::shared_ptr<const engine::Sprite>>;
    using TemplatePair = Kel::Data::DictionaryData<std::shared_ptr<const engine::ObjectTemplate>>;
    using MaterialPair = Kel::Data::DictionaryData<std::shared_ptr<engine::Material>>;
    using TexturePair = Kel::Data::DictionaryData<std::shared_ptr<const engine::Texture>>;

    /// Files the sprite, template, material and texture pairs, each list in order, into the
    /// maps (emptied first). A key that comes twice in one list is logged as an error and
    /// ends the filing there; returns false then.
    bool Initialize();

    /// The entry under the key, or null when no such key was authored.
    std::shared_ptr<const engine::Sprite> GetSprite(std::string_view key) const;
    std::shared_ptr<const engine::ObjectTemplate> GetTemplate(std::string_view key) const;
    std::shared_ptr<engine::Material> GetMaterial(std::string_view key) const;
    std::shared_ptr<const engine::Texture> GetTexture2D(std::string_view key) const;

    std::vector<SpritePair> spriteData;
    std::vector<TemplatePair> templateData;
    std::vector<MaterialPair> materialData;
    std::vector<TexturePair> textureData;

private:
    template <class T>
    using Map = std::map<std::string, T, std::less<>>;

    Map<std::shared_ptr<const engine::Sprite>> sprites;
    Map<std::shared_ptr<const engine::ObjectTemplate>> objects;
    Map<std::shared_ptr<engine::Material>> materials;
    Map<std::shared_ptr<const engine::Texture>> textures;
};
