/*
 * Turns the JSON list of pools into a ScriptablePooling. The two file overloads only find and read
 * the file, then hand its reader to LoadPoolingData, which does all the checking. Bad data leaves
 * by exception, so a caller gets a complete set of pools or none.
 */
#include "content/PoolingDataLoader.h"

#include "content/EntriesByKind.h"
#include "content/NamedAssets.h"
#include "services/PoolID.h"

#include <cstddef>
#include <string>

namespace content {

namespace {

using Kel::Managers::Pool::PoolIDNames;
using Kel::Managers::Pool::PoolObject;

// More than any level could use; a bigger number is a typing slip, not a plan.
constexpr int MostObjects = 10000;

} // namespace

std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingData(const DataReader& data, const AssetSources& sources) {
    if (!data.IsObject())
        data.Fail("an object with the list poolObjects");
    const DataReader list = data["poolObjects"];
    if (!list.IsArray())
        list.Fail("a list of pool entries");

    // Puts the entries in PoolID order, which lets the loop below use one index for both `entries`
    // and PoolIDNames.
    const EntriesByKind entries(list, "poolName", {PoolIDNames.begin(), PoolIDNames.end()},
                                "pool kind");
    // Keeps a reference to the map in `sources` and looks names up there, so the templates must be
    // registered before loading starts.
    const NamedAssets templates("template", sources.templates);
    auto pooling = std::make_shared<Kel::Managers::Pool::ScriptablePooling>();
    for (std::size_t kind = 0; kind < entries.size(); ++kind) {
        const DataReader& entry = entries[kind];
        PoolObject pool;
        pool.poolName = std::string(PoolIDNames[kind]);
        // An empty name or one with no template throws here, while the field is still known for
        // the message.
        pool.objectTemplate = templates.Find(entry["objectTemplate"]);
        // A count of 0 is accepted, and the kind still gets its entry.
        pool.objectCount = entry["objectCount"].Int(0, MostObjects);
        pool.goBackOnDisable = entry["goBackOnDisable"].Bool();
        // Appending once per kind keeps position equal to PoolID; skipping a kind would shift all
        // those after it.
        pooling->poolObjects.push_back(std::move(pool));
    }
    return pooling;
}

std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingDataFile(const std::filesystem::path& file, const AssetSources& sources) {
    return LoadPoolingData(DataReader::Load(file), sources);
}

std::shared_ptr<Kel::Managers::Pool::ScriptablePooling>
LoadPoolingDataFile(const AssetSources& sources) {
    return LoadPoolingDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "pools.json", sources);
}

} // namespace content
