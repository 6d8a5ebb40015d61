/*
 * Reads the authored upgrades and rejects tuning that would break the game later. LoadUpgradeData
 * sorts the entries by kind, has ReadItem fill and check one item at a time, and adds the title
 * and icon. ReadItem relies on ReadCurve for the value curve, then walks through the prices the
 * player would meet. The result is in UpgradeKind order, which UpgradeData::Of needs because it
 * uses the kind's number as an index.
 */
#include "content/UpgradeDataLoader.h"

#include "content/EntriesByKind.h"
#include "content/NamedAssets.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace content {

namespace {

using Kel::GameMechanics::IncrementalIdle::UpgradeItemData;

// Bounds well past any sensible tuning; a number beyond them is a typing slip.
constexpr int MostLevels = 1000;
constexpr float MostValue = 1e6f;
// Below the 32-bit limit of 2147483647, so a start price fits by itself and only the steps added
// to it can go past.
constexpr float MostPrice = 1e9f;

engine::KeyframeCurve ReadCurve(const DataReader& field) {
    const std::vector<DataReader> keys = field.Array();
    if (keys.empty())
        field.Complain("the curve needs at least one key {\"time\", \"value\"}");
    std::vector<engine::Keyframe> read;
    for (const DataReader& key : keys) {
        engine::Keyframe frame;
        const DataReader time = key["time"];
        frame.time = time.Float(-MostValue, MostValue);
        frame.value = key["value"].Float(-MostValue, MostValue);
        // A tangent left out keeps the Keyframe's own default.
        if (auto in = key.Optional("inTangent"))
            frame.inTangent = in->Float(-MostValue, MostValue);
        if (auto out = key.Optional("outTangent"))
            frame.outTangent = out->Float(-MostValue, MostValue);
        // Equal times are refused too: with times 0, 1, 1 the third key fails. The first key has
        // nothing to be compared with.
        if (!read.empty() && !(frame.time > read.back().time))
            time.Complain("the keys must come in increasing time; " + std::to_string(frame.time) +
                          " does not come after " + std::to_string(read.back().time));
        read.push_back(frame);
    }
    return engine::KeyframeCurve(std::move(read));
}

std::shared_ptr<UpgradeItemData> ReadItem(const DataReader& entry) {
    auto item = std::make_shared<UpgradeItemData>();
    item->name = entry["name"].Name();
    item->valueCurve = ReadCurve(entry["valueCurve"]);
    item->minValue = entry["minValue"].Float(-MostValue, MostValue);
    const DataReader maxValue = entry["maxValue"];
    item->maxValue = maxValue.Float(-MostValue, MostValue);
    // Equal bounds pass, which gives an upgrade of constant value.
    if (item->minValue > item->maxValue)
        maxValue.Complain("maxValue must not be below minValue (" + std::to_string(item->minValue) +
                          ")");
    // At least one level, so the price loop below checks the start price in any case.
    item->maxLevel = entry["maxLevel"].Int(1, MostLevels);
    item->startPrice = entry["startPrice"].Float(0.0f, MostPrice);
    // This and the coefficient may be negative, so prices can fall; hence the check against 0 in
    // the loop.
    item->costPerUpdate = entry["costPerUpdate"].Float(-MostPrice, MostPrice);
    item->coefficient = entry["coefficient"].Float(-MostPrice, MostPrice);
    const DataReader fixedNumber = entry["fixedNumber"];
    item->fixedNumber = fixedNumber.Float(-MostPrice, MostPrice);
    // Must come before the loop below, whose PriceStep calls divide by this number.
    if (item->fixedNumber == 0.0f)
        fixedNumber.Complain("a number other than 0; every price step is divided by it");
    // Every price the player can meet must be one the money can pay.
    double price = item->startPrice;
    // Follows the price from level to level, adding a step from level 1 on. With maxLevel 3, a
    // start of 100 and steps of 50 and 60, it checks 100, 150 and 210; at level 3 nothing is left
    // to buy. The sum is a double because a float holds whole numbers exactly only up to 16777216.
    for (int level = 0; level < item->maxLevel; ++level) {
        if (level > 0)
            price += item->PriceStep(level);
        if (price < 0.0 || price > std::numeric_limits<std::int32_t>::max())
            entry.Complain("the price after " + std::to_string(level) + " levels would be " +
                           std::to_string(static_cast<long long>(price)) + ", outside 0 to " +
                           std::to_string(std::numeric_limits<std::int32_t>::max()));
    }
    // A fresh item stands at level 0. ValueAt works on the fields filled above, so this comes
    // last.
    item->currentPrice = item->startPrice;
    item->value = item->ValueAt(0);
    return item;
}

} // namespace

UpgradeData LoadUpgradeData(const DataReader& data, const AssetSources& sources) {
    if (!data.IsObject())
        data.Fail("an object with the list upgrades");
    const std::vector<std::string_view> kinds(UpgradeKindNames.begin(), UpgradeKindNames.end());
    const EntriesByKind entries(data["upgrades"], "upgrade", kinds, "upgrade");
    const NamedAssets sprites("sprite", sources.sprites);
    UpgradeData upgrades;
    std::set<std::string> names;
    for (std::size_t kind = 0; kind < entries.size(); ++kind) {
        const DataReader& entry = entries[kind];
        UpgradeData::Entry read;
        read.item = ReadItem(entry);
        // The name prefixes the saved keys: two upgrades of one name would share a level.
        if (!names.insert(read.item->name).second)
            entry["name"].Complain("\"" + read.item->name +
                                   "\" names another upgrade too; their saves would mix");
        read.title = entry["title"].Name();
        // The sprite must be in `sources` before loading; AddUpgradeIcons puts its three there.
        read.icon = sprites.Find(entry["icon"]);
        upgrades.entries.push_back(std::move(read));
    }
    return upgrades;
}

UpgradeData LoadUpgradeDataFile(const std::filesystem::path& file, const AssetSources& sources) {
    return LoadUpgradeData(DataReader::Load(file), sources);
}

UpgradeData LoadUpgradeDataFile(const AssetSources& sources) {
    return LoadUpgradeDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "upgrades.json", sources);
}

} // namespace content
