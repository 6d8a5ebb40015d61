/*
 * Turns the parsed enemy list into EnemyData records and rejects bad input by throwing. The file
 * overloads load the JSON and pass it to LoadEnemyData, which arranges the entries by kind and has
 * ReadEnemy check the numbers against their ranges. An error in one entry ends the whole load, so
 * the caller never gets a partial list.
 */
#include "content/EnemyDataLoader.h"

#include "content/EntriesByKind.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace content {

namespace {

using Kel::Managers::Pool::PoolID;
using Kel::Managers::Pool::PoolIDName;

// Bounds well past any sensible tuning; a number beyond them is a typing slip.
constexpr float MostHealth = 100000.0f;
constexpr float MostSpeed = 100.0f;
constexpr float MostScale = 10.0f;
constexpr int MostMoney = 100000;
constexpr float MostExp = 100000.0f;
constexpr int MostArchers = 100;
constexpr float MostRadius = 100.0f;
constexpr float MostDamage = 100000.0f;
// A positive number: zero would stall the walk, hide the enemy or never drop a piece.
constexpr float Smallest = 0.001f;

EnemyData ReadEnemy(const DataReader& entry, PoolID kind) {
    EnemyData enemy;
    enemy.kind = kind;
    enemy.startHealth = entry["startHealth"].Float(Smallest, MostHealth);
    enemy.speed = entry["speed"].Float(Smallest, MostSpeed);
    enemy.runSpeed = entry["runSpeed"].Float(Smallest, MostSpeed);
    enemy.moneyValue = entry["moneyValue"].Int(0, MostMoney);
    enemy.exp = entry["exp"].Float(0.0f, MostExp);
    enemy.startScale = entry["startScale"].Float(Smallest, MostScale);
    // A fraction of the starting health, so it stops at 1: with 0.3 and 100 health, one piece
    // stands for 30.
    enemy.explosionPercent = entry["explosionPercent"].Float(Smallest, 1.0f);
    enemy.otherDeadArcherCount = entry["otherDeadArcherCount"].Int(0, MostArchers);
    // Looked up as optional for every kind, so that a bomb on a kind that carries none can be
    // reported at its own place in the file.
    const std::optional<DataReader> bomb = entry.Optional("bomb");
    if (kind == BombEnemyKind) {
        // Read as a required member this time, so a bomb enemy without one is an error. The other
        // kinds keep the zero radius and damage that EnemyData starts with.
        const DataReader blast = entry["bomb"];
        enemy.bombRadius = blast["radius"].Float(Smallest, MostRadius);
        enemy.bombDamage = blast["damage"].Float(0.0f, MostDamage);
    } else if (bomb) {
        bomb->Complain(std::string(PoolIDName(kind)) + " carries no bomb; only " +
                       std::string(PoolIDName(BombEnemyKind)) + " has one");
    }
    return enemy;
}

} // namespace

std::vector<EnemyData> LoadEnemyData(const DataReader& data) {
    if (!data.IsObject())
        data.Fail("an object with the list enemies");
    const DataReader list = data["enemies"];
    if (!list.IsArray())
        list.Fail("a list of enemy kinds");

    // The names go in EnemyKinds order, so a position in this list is also an index into
    // EnemyKinds. The loop below relies on that: entries[2] is read as EnemySwordLevel3.
    std::vector<std::string_view> names;
    for (PoolID kind : EnemyKinds)
        names.push_back(PoolIDName(kind));
    const EntriesByKind entries(list, "kind", names, "enemy kind");
    std::vector<EnemyData> enemies;
    for (std::size_t kind = 0; kind < entries.size(); ++kind)
        enemies.push_back(ReadEnemy(entries[kind], EnemyKinds[kind]));
    return enemies;
}

std::vector<EnemyData> LoadEnemyDataFile(const std::filesystem::path& file) {
    return LoadEnemyData(DataReader::Load(file));
}

std::vector<EnemyData> LoadEnemyDataFile() {
    return LoadEnemyDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "enemies.json");
}

} // namespace content
