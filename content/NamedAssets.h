#pragma once

#include "content/DataReader.h"

#include <concepts>
#include <functional>
#include <string>
#include <utility>

namespace content {

/// A map by name whose values are `Asset`s.
template <class Map, class Asset>
concept MapOf = std::same_as<typename Map::mapped_type, Asset>;

/// The assets of one kind that a data file may name, such as the sprites the game has
/// built. A name with nothing behind it is a DataError naming the file, the field and the
/// name: "assets/pools.json: poolObjects[3].objectTemplate: there is no template named
/// "Arow"".
template <class Asset>
class NamedAssets {
public:
    /// The asset of a name, or an empty one when there is none.
    using Lookup = std::function<Asset(const std::string& name)>;

    /// `kind` is what one asset is called in messages ("sprite").
    NamedAssets(std::string kind, Lookup lookup)
        : kind_(std::move(kind)), lookup_(std::move(lookup)) {}

    /// The assets of a map by name; the map must outlive this.
    template <MapOf<Asset> Map>
    NamedAssets(std::string kind, const Map& byName)
        : NamedAssets(std::move(kind), [&byName](const std::string& name) {
              const auto found = byName.find(name);
              return found == byName.end() ? Asset() : found->second;
          }) {}

    /// The asset named by `field`, which must be a name that is not empty.
    Asset Find(const DataReader& field) const {
        const std::string name = field.Name();
        Asset asset = lookup_(name);
        if (!asset)
            field.Complain("there is no " + kind_ + " named \"" + name + "\"");
        return asset;
    }

private:
    std::string kind_;
    Lookup lookup_;
};

template <class Map>
NamedAssets(std::string, const Map&) -> NamedAssets<typename Map::mapped_type>;

} // namespace content
