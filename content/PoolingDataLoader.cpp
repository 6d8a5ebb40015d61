#include "content/PoolingDataLoader.h"

#include "services/PoolID.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace content {

namespace {

using Kel::Managers::Pool::PoolIDCount;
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

    const std::vector<std::string_view> kinds(PoolIDNames.begin(), PoolIDNames.end());
    std::array<std::optional<PoolObject>, PoolIDCount> byKind;
    std::array<std::string, PoolIDCount> firstAt;
    for (const DataReader& entry : list.Array()) {
        const DataReader nameField = entry["poolName"];
        const int kind = nameField.Choice(kinds);
        const auto index = static_cast<std::size_t>(kind);
        if (byKind[index])
            throw DataError(data.File() + ": " + nameField.Where() + ": the pool kind \"" +
                            std::string(kinds[index]) + "\" has an entry already (at " +
                            firstAt[index] + ")");

        PoolObject pool;
        pool.poolName = std::string(kinds[index]);
        const DataReader templateField = entry["objectTemplate"];
        const std::string templateName = templateField.Name();
        const auto found = sources.templates.find(templateName);
        if (found == sources.templates.end() || !found->second)
            throw DataError(data.File() + ": " + templateField.Where() +
                            ": there is no template named \"" + templateName + "\"");
        pool.objectTemplate = found->second;
        pool.objectCount = entry["objectCount"].Int(0, MostObjects);
        pool.goBackOnDisable = entry["goBackOnDisable"].Bool();
        byKind[index] = std::move(pool);
        firstAt[index] = entry.Where();
    }

    std::string missing;
    for (std::size_t i = 0; i < byKind.size(); ++i)
        if (!byKind[i])
            missing += (missing.empty() ? "" : ", ") + std::string(kinds[i]);
    if (!missing.empty())
        throw DataError(data.File() + ": " + list.Where() +
                        ": every pool kind needs an entry; missing: " + missing);

    auto pooling = std::make_shared<Kel::Managers::Pool::ScriptablePooling>();
    for (auto& pool : byKind)
        pooling->poolObjects.push_back(std::move(*pool));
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
