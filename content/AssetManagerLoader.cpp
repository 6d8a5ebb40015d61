/*
 * Turns the asset manager's JSON into four lists of key and asset pairs. The file overloads parse
 * and hand over to the LoadAssetManager that takes a DataReader, which runs the same template once
 * per list with the matching map of sources. The first bad entry throws, so a caller gets a
 * complete manager or none.
 */
#include "content/AssetManagerLoader.h"

#include "content/NamedAssets.h"

#include <map>
#include <string>
#include <vector>

namespace content {

namespace {

// Pairs come back in file order, and a list that is left out gives an empty result.
template <class Pair, class Sources>
std::vector<Pair> ReadPairs(const DataReader& data, const char* list, const Sources& sources,
                            const char* kind) {
    std::vector<Pair> pairs;
    const auto entries = data.Optional(list);
    if (!entries)
        return pairs;
    const NamedAssets named(kind, sources);
    // Keeps the reader of each key's first entry, since emplace leaves an existing entry alone; a
    // repeated key can then be reported with both places, such as sprites[3].key and sprites[0].
    std::map<std::string, DataReader, std::less<>> firstUse;
    for (const DataReader& entry : entries->Array()) {
        const DataReader keyField = entry["key"];
        Pair pair;
        pair.key = keyField.Name();
        if (const auto [earlier, added] = firstUse.emplace(pair.key, entry); !added)
            throw DataError(data.File() + ": " + keyField.Where() + ": the key \"" + pair.key +
                            "\" is used twice in " + list + " (first at " +
                            earlier->second.Where() + ")");
        pair.value = named.Find(entry["value"]);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

} // namespace

std::shared_ptr<AssetManager> LoadAssetManager(const DataReader& data,
                                               const AssetSources& sources) {
    // Optional answers the same for a missing list and for a root that is no object, so without
    // this check a file holding just [] would load as an empty manager.
    if (!data.IsObject())
        data.Fail("an object with the lists sprites, templates, materials and textures");
    auto assets = std::make_shared<AssetManager>();
    assets->spriteData =
        ReadPairs<AssetManager::SpritePair>(data, "sprites", sources.sprites, "sprite");
    assets->templateData =
        ReadPairs<AssetManager::TemplatePair>(data, "templates", sources.templates, "template");
    assets->materialData =
        ReadPairs<AssetManager::MaterialPair>(data, "materials", sources.materials, "material");
    assets->textureData =
        ReadPairs<AssetManager::TexturePair>(data, "textures", sources.textures, "texture");
    return assets;
}

std::shared_ptr<AssetManager> LoadAssetManagerFile(const std::filesystem::path& file,
                                                   const AssetSources& sources) {
    return LoadAssetManager(DataReader::Load(file), sources);
}

std::shared_ptr<AssetManager> LoadAssetManagerFile(const AssetSources& sources) {
    return LoadAssetManagerFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "asset_manager.json",
                                sources);
}

} // namespace content
