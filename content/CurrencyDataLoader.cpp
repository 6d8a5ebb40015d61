/*
 * Builds the currency manager from JSON, one currency per entry, resolving each image name against
 * the sprites built beforehand. The file overloads only parse and pass on to the DataReader one. A
 * bad entry throws before the manager is returned, so a half-filled one never gets out.
 */
#include "content/CurrencyDataLoader.h"

#include "content/NamedAssets.h"

#include <limits>
#include <string>

namespace content {

std::shared_ptr<Kel::Managers::CurrencyManager> LoadCurrencyData(const DataReader& data,
                                                                 const AssetSources& sources) {
    if (!data.IsObject())
        data.Fail("an object with the list currencies");
    const DataReader list = data["currencies"];
    const std::vector<DataReader> entries = list.Array();
    if (entries.empty())
        throw DataError(data.File() + ": " + list.Where() +
                        ": the game needs at least one currency, the money");

    const NamedAssets sprites("sprite", sources.sprites);
    auto manager = std::make_shared<Kel::Managers::CurrencyManager>();
    for (const DataReader& entry : entries) {
        Kel::Managers::Currencies::Currency currency;
        currency.currencySign = entry["currencySign"].String();
        currency.currencyImage = sprites.Find(entry["currencyImage"]);
        // Zero is allowed; the top is the largest signed 32-bit number, so 2147483647 is read and
        // 2147483648 is refused.
        currency.currencyAmount =
            entry["currencyAmount"].Int(0, std::numeric_limits<std::int32_t>::max());
        // Kept as a reader, not just its value, so the error below can name this field.
        const DataReader resetField = entry["resetOnLevelChange"];
        currency.resetOnLevelChange = resetField.Bool();
        // Kills, rewards and upgrades all use the first currency; it must be kept.
        if (manager->currencies.empty() && currency.resetOnLevelChange)
            throw DataError(data.File() + ": " + resetField.Where() +
                            ": the first currency is the money and must not reset on level "
                            "change");
        // Appending comes last: the test above relies on the list being empty while the first
        // entry is read. File order becomes the index.
        manager->currencies.push_back(std::move(currency));
    }
    return manager;
}

std::shared_ptr<Kel::Managers::CurrencyManager>
LoadCurrencyDataFile(const std::filesystem::path& file, const AssetSources& sources) {
    return LoadCurrencyData(DataReader::Load(file), sources);
}

std::shared_ptr<Kel::Managers::CurrencyManager> LoadCurrencyDataFile(const AssetSources& sources) {
    return LoadCurrencyDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "currencies.json",
                                sources);
}

} // namespace content
