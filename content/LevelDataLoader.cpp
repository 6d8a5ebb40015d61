/*
 * Turns the levels file into one LevelData for each level scene and refuses a file that would
 * leave a level unplayable. Chapters are read first because levels refer to them by name; within a
 * level, the spawn areas come before the waves and the skills before their places, since the later
 * parts are checked against the earlier ones. Simple types and ranges are checked by DataReader,
 * rules between values by the helpers here, through Complain. The first problem throws and ends
 * the whole load. Enemy strengths are worked out last, from each level's two factors.
 */
#include "content/LevelDataLoader.h"

#include "content/ColorPaletteLoader.h"
#include "content/EntriesByKind.h"
#include "content/LevelLayout.h"
#include "content/MenuContent.h"
#include "services/PoolID.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace content {

namespace {

using Kel::Bowline::SpawnInfo;
using Kel::Bowline::SpawnPoint;
using Kel::Bowline::SpawnPointArea;
using Kel::Bowline::WaveInfos;
using Kel::Managers::Pool::PoolID;

// In the order of SpawnPointArea's values; the figure in a name is its number of positions.
const std::vector<std::string_view> AreaNames = {"Mid5HorizontalMidPositionZ",
                                                 "Mid3HorizontalMidPositionZ",
                                                 "Left3Triangle",
                                                 "Right3Triangle",
                                                 "Back4",
                                                 "Mid2"};
// Indexed by the same value as AreaNames, so a new area needs its entry at the same place in both
// and in the enum.
constexpr std::size_t AreaPositionCounts[] = {5, 3, 3, 3, 4, 2};

// The enemy kinds of the pools, from EnemyLevel1 on.
constexpr auto FirstEnemyKind = static_cast<int>(PoolID::EnemyLevel1);
// The kinds between the first and the last are walked by number, so the values from EnemyLevel1 to
// EnemyGiantLevel6 must stay together with no other pool kind among them.
constexpr auto LastEnemyKind = static_cast<int>(PoolID::EnemyGiantLevel6);

// Built once, on the first call. A name's position is its kind minus FirstEnemyKind, and ReadGroup
// adds that back: position 0 is EnemyLevel1.
const std::vector<std::string_view>& EnemyKindNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (int kind = FirstEnemyKind; kind <= LastEnemyKind; ++kind)
            list.push_back(Kel::Managers::Pool::PoolIDName(static_cast<PoolID>(kind)));
        return list;
    }();
    return names;
}

// For values that have the right type but break a rule of the level. The message starts with the
// file and the field so that a designer can find the entry. As it does not return, callers go on
// below it as if the check had passed.
[[noreturn]] void Complain(const DataReader& value, const std::string& problem) {
    throw DataError(value.File() + ": " + value.Where() + ": " + problem);
}

// Checks the shape alone, exactly three numbers; where the point may lie is up to the caller.
engine::Vector3 ReadPoint(const DataReader& value) {
    const std::vector<DataReader> parts = value.Array();
    if (parts.size() != 3)
        value.Fail("a point of three numbers [x, y, z]");
    return {parts[0].Float(), parts[1].Float(), parts[2].Float()};
}

// Enemies appear on the field, beyond the attack line, so that they walk in towards the
// archers.
engine::Vector3 ReadSpawnPosition(const DataReader& value) {
    // The limits themselves are allowed. The z figures in the message come from the layout, cut to
    // whole numbers, while those for x and y are written out in the text and must be kept in step
    // with the test.
    const engine::Vector3 point = ReadPoint(value);
    if (std::abs(point.x) > LevelLayout::FieldHalfWidth || point.y < 0.0f || point.y > 5.0f ||
        point.z < LevelLayout::NearestSpawnZ || point.z > LevelLayout::FieldFarZ)
        Complain(value, "a spawn position on the field: x from -6 to 6, y from 0 to 5, z from " +
                            std::to_string(static_cast<int>(LevelLayout::NearestSpawnZ)) + " to " +
                            std::to_string(static_cast<int>(LevelLayout::FieldFarZ)));
    return point;
}

// The result holds each kind of area at most once and with its full number of positions. ReadGroup
// relies on both when it looks up an area and counts its places.
std::vector<SpawnPoint> ReadSpawnAreas(const DataReader& list) {
    std::vector<SpawnPoint> areas;
    for (const DataReader& entry : list.Array()) {
        const DataReader kind = entry["area"];
        SpawnPoint area;
        // The position of the name in AreaNames is the enum's value, which also serves as the
        // index into both tables.
        area.SpawnPointArea = static_cast<SpawnPointArea>(kind.Choice(AreaNames));
        const std::size_t index = static_cast<std::size_t>(area.SpawnPointArea);
        for (const SpawnPoint& earlier : areas)
            if (earlier.SpawnPointArea == area.SpawnPointArea)
                Complain(kind, "the area \"" + std::string(AreaNames[index]) +
                                   "\" is laid out twice; only the first would be used");
        // Kept as a reader of its own so that the message about a wrong count points at the list
        // and not at the whole area.
        const DataReader positions = entry["positions"];
        for (const DataReader& position : positions.Array())
            area.SpawnPoints.push_back(ReadSpawnPosition(position));
        // The count must match exactly: "Back4" has index 4 and needs 4 positions, so a list of 3
        // or of 5 is refused.
        if (area.SpawnPoints.size() != AreaPositionCounts[index])
            Complain(positions, "the area \"" + std::string(AreaNames[index]) + "\" has " +
                                    std::to_string(AreaPositionCounts[index]) +
                                    " positions, found " + std::to_string(area.SpawnPoints.size()));
        areas.push_back(std::move(area));
    }
    if (areas.empty())
        Complain(list, "a level needs at least one spawn area");
    return areas;
}

// Flattens the authored entries into one list with an item for each enemy, in authored order: two
// of one kind and one of another become three items.
SpawnInfo ReadGroup(const DataReader& group, const std::vector<SpawnPoint>& areas) {
    SpawnInfo info;
    const DataReader kind = group["area"];
    info.TargetArea = static_cast<SpawnPointArea>(kind.Choice(AreaNames));
    // The area must be laid out in this same level, as its number of positions limits the enemies
    // below.
    const auto area = std::find_if(areas.begin(), areas.end(), [&](const SpawnPoint& candidate) {
        return candidate.SpawnPointArea == info.TargetArea;
    });
    if (area == areas.end())
        Complain(kind, "an area of this level's spawnAreas; \"" +
                           std::string(AreaNames[static_cast<std::size_t>(info.TargetArea)]) +
                           "\" is not laid out");

    // A group whose list is empty passes here; ReadWaves refuses the wave when all its groups
    // together have no enemy.
    const DataReader enemies = group["enemies"];
    for (const DataReader& entry : enemies.Array()) {
        const auto enemy =
            static_cast<PoolID>(FirstEnemyKind + entry["kind"].Choice(EnemyKindNames()));
        // Limits a single entry; the sum is checked after the loop. In an area of 3 positions two
        // entries of 2 each pass here, but their total of 4 is refused.
        const int count = entry["count"].Int(1, static_cast<int>(area->SpawnPoints.size()));
        info.SpawnEnemyTypes.insert(info.SpawnEnemyTypes.end(), static_cast<std::size_t>(count),
                                    enemy);
    }
    // One enemy per position: an enemy without a position would never spawn, and its wave
    // would wait for its death forever.
    if (info.SpawnEnemyTypes.size() > area->SpawnPoints.size())
        Complain(enemies, "at most " + std::to_string(area->SpawnPoints.size()) +
                              " enemies, one for each position of the area; found " +
                              std::to_string(info.SpawnEnemyTypes.size()));
    // Without "wait" the group keeps the default of SpawnInfo.
    if (auto wait = group.Optional("wait"))
        info.WaitNextWaveTime = wait->Float(0.0f, 60.0f);
    return info;
}

std::vector<WaveInfos> ReadWaves(const DataReader& list, const std::vector<SpawnPoint>& areas) {
    std::vector<WaveInfos> waves;
    for (const DataReader& wave : list.Array()) {
        WaveInfos info;
        // Counted over all the groups of the wave, so one empty group is accepted beside a filled
        // one.
        std::size_t enemies = 0;
        const DataReader groups = wave["groups"];
        for (const DataReader& group : groups.Array()) {
            info.Wave.push_back(ReadGroup(group, areas));
            enemies += info.Wave.back().SpawnEnemyTypes.size();
        }
        // A wave is cleared by its last enemy's death; one without enemies never is.
        if (enemies == 0)
            Complain(groups, "a wave needs at least one enemy");
        waves.push_back(std::move(info));
    }
    if (waves.empty())
        Complain(list, "a variant needs at least one wave");
    return waves;
}

// An empty list is fine here, unlike for areas, waves and variants: a level can do without
// hazards.
std::vector<LevelData::Hazard> ReadHazards(const DataReader& list) {
    std::vector<LevelData::Hazard> hazards;
    for (const DataReader& entry : list.Array()) {
        LevelData::Hazard hazard;
        const DataReader position = entry["position"];
        // Only x and z are limited. Unlike for spawn positions, the limits in z are themselves
        // refused, so a hazard lies strictly between the attack line and the far end.
        hazard.position = ReadPoint(position);
        // Between the archers and the spawns, where enemies walk through.
        if (std::abs(hazard.position.x) > LevelLayout::FieldHalfWidth ||
            hazard.position.z <= LevelLayout::AttackLineZ ||
            hazard.position.z >= LevelLayout::FieldFarZ)
            Complain(position, "a place on the field between the attack line (z " +
                                   std::to_string(static_cast<int>(LevelLayout::AttackLineZ)) +
                                   ") and its far end");
        const DataReader size = entry["size"];
        hazard.size = ReadPoint(size);
        // Written as a negated "above 0", so that a value that is not a number fails as well.
        if (!(hazard.size.x > 0.0f && hazard.size.y > 0.0f && hazard.size.z > 0.0f))
            Complain(size, "a size above 0 on every axis");
        // A damage of 0 is allowed; a negative one, which would heal, is not.
        hazard.damage = entry["damage"].Float(0.0f, std::numeric_limits<float>::max());
        hazards.push_back(hazard);
    }
    return hazards;
}

// Picks the level's skills out of the catalogue by name and keeps the authored order. A kind may
// appear once, which lets ReadLevel take the length of the list as the number of different skills.
std::vector<SkillData> ReadSkillsOnOffer(const DataReader& list,
                                         const std::vector<SkillData>& catalogue) {
    const std::vector<std::string_view> names(SkillKindNames.begin(), SkillKindNames.end());
    std::vector<SkillData> offered;
    for (const DataReader& entry : list.Array()) {
        const auto kind = static_cast<SkillKind>(entry.Choice(names));
        const std::string name(SkillKindName(kind));
        for (const SkillData& earlier : offered)
            if (earlier.kind == kind)
                Complain(entry, "\"" + name + "\" is on offer already");
        // A known name is not enough: the skill data may have no entry for it, and then there is
        // nothing to offer.
        const auto found =
            std::find_if(catalogue.begin(), catalogue.end(),
                         [kind](const SkillData& skill) { return skill.kind == kind; });
        if (found == catalogue.end())
            Complain(entry, "a skill of the skill data; \"" + name + "\" has no entry there");
        // Copied, so the level does not depend on the catalogue's vector after loading.
        offered.push_back(*found);
    }
    return offered;
}

// Each offered skill with a model of its own needs its place on the field.
std::vector<LevelData::SkillPlace> ReadSkillPlaces(const DataReader& entry,
                                                   const std::vector<SkillData>& offered) {
    std::vector<LevelData::SkillPlace> places;
    // Found out first, because "skillPlaces" is required only when an offered skill has a model;
    // otherwise the field is not looked at and may be left out.
    bool any = false;
    for (const SkillData& skill : offered)
        any = any || HasFieldModel(skill.kind);
    if (!any)
        return places;
    const DataReader list = entry["skillPlaces"];
    if (!list.IsObject())
        list.Fail("an object with a place [x, y, z] for each skill with a model on the field");
    for (const SkillData& skill : offered) {
        // Going through the offered skills, and not through the file's object, gives one place for
        // each skill with a model. A place for a skill that is not on offer is not read.
        if (!HasFieldModel(skill.kind))
            continue;
        const DataReader place = list[SkillKindName(skill.kind)];
        const engine::Vector3 position = ReadPoint(place);
        // The near limit is the field's own edge and not the nearest spawn, so a model may stand
        // closer to the archers than enemies may appear.
        if (std::abs(position.x) > LevelLayout::FieldHalfWidth || position.y < 0.0f ||
            position.y > 5.0f || position.z < LevelLayout::FieldNearZ ||
            position.z > LevelLayout::FieldFarZ)
            Complain(place, "a place on the field: x from -6 to 6, y from 0 to 5, z from " +
                                std::to_string(static_cast<int>(LevelLayout::FieldNearZ)) + " to " +
                                std::to_string(static_cast<int>(LevelLayout::FieldFarZ)));
        places.push_back({skill.kind, position});
    }
    return places;
}

// The look is held by a shared pointer, so the levels of one chapter share one look and do not
// each copy it.
struct Chapter {
    std::string name;
    std::shared_ptr<const LevelData::Look> look;
};

// A look may be left out, but one that is given needs all three parts.
std::shared_ptr<const LevelData::Look> ReadLook(const DataReader& entry) {
    if (!entry.IsObject())
        entry.Fail("an object with the chapter's \"ground\", \"path\" and \"sky\"");
    auto look = std::make_shared<LevelData::Look>();
    look->ground = ReadColour(entry["ground"]);
    look->path = ReadColour(entry["path"]);
    look->sky = ReadColorSets(entry["sky"]);
    return look;
}

// Files from before chapters have none; their levels belong to no chapter.
std::vector<Chapter> ReadChapters(const DataReader& data) {
    std::vector<Chapter> chapters;
    const std::optional<DataReader> list = data.Optional("chapters");
    if (!list)
        return chapters;
    for (const DataReader& entry : list->Array()) {
        const DataReader name = entry["name"];
        // The look stays null unless the file gives one, and a null look tells the stage to keep
        // its own.
        Chapter chapter{name.Name(), nullptr};
        // Levels name their chapter, so two chapters of one name could not be told apart.
        for (const Chapter& earlier : chapters)
            if (earlier.name == chapter.name)
                Complain(name, "the chapter \"" + chapter.name + "\" is named twice");
        if (auto look = entry.Optional("look"))
            chapter.look = ReadLook(*look);
        chapters.push_back(std::move(chapter));
    }
    return chapters;
}

void ReadChapterOf(const DataReader& entry, const std::vector<Chapter>& chapters,
                   LevelData& level) {
    const std::optional<DataReader> chapter = entry.Optional("chapter");
    // The level keeps its defaults: an empty chapter name, the number 0 and no look.
    if (!chapter)
        return;
    // Caught before Choice, which would have no names to choose from, so that the message can say
    // what the file lacks.
    if (chapters.empty())
        Complain(*chapter, "a chapter of the file's \"chapters\", and the file lists none");
    // These are views of the strings in `chapters`, which outlives this call.
    std::vector<std::string_view> names;
    for (const Chapter& known : chapters)
        names.push_back(known.name);
    // Choice counts from 0 and chapter numbers from 1: the second chapter has index 1 and number
    // 2, which leaves 0 free for a level without a chapter.
    const int index = chapter->Choice(names);
    level.chapter = chapters[static_cast<std::size_t>(index)].name;
    level.chapterNumber = index + 1;
    level.look = chapters[static_cast<std::size_t>(index)].look;
}

// Optional fields that are missing keep the defaults of LevelData; the others must be in the file.
// The order of the steps matters where one result is checked against another.
LevelData ReadLevel(const DataReader& entry, const std::vector<SkillData>& catalogue,
                    const std::vector<Chapter>& chapters) {
    LevelData level;
    level.scene = entry["scene"].Name();
    if (auto name = entry.Optional("name"))
        level.name = name->Name();
    ReadChapterOf(entry, chapters, level);
    // Tougher or weaker than the kinds' own numbers, within what still plays.
    if (auto health = entry.Optional("enemyHealth"))
        level.enemyHealth = health->Float(0.1f, 100.0f);
    if (auto speed = entry.Optional("enemySpeed"))
        level.enemySpeed = speed->Float(0.25f, 4.0f);
    level.archerTiles = entry["archerTiles"].Int(1, LevelLayout::MaxArcherTiles);
    // Kept above 0, so the first level-up needs some experience; the constant part below may be 0.
    level.targetExp = entry["targetExp"].Float(0.001f, std::numeric_limits<float>::max());
    level.consNumber = entry["consNumber"].Float(0.0f, std::numeric_limits<float>::max());
    // Must be read before the variants, whose groups are checked against these areas.
    level.spawnAreas = ReadSpawnAreas(entry["spawnAreas"]);
    // The range is checked in two steps below, from 2 up to the number of symbol slots, so that
    // each bound gives its own reason in the message.
    const DataReader limit = entry["newSkillLimit"];
    level.newSkillLimit = limit.Int(0, std::numeric_limits<int>::max());
    // Once the limit is reached the cards offer two different skills already taken.
    if (level.newSkillLimit < 2)
        Complain(limit, "at least 2, so that the upgrades offered after the limit are two "
                        "different skills");
    if (level.newSkillLimit > SkillSymbolSlotCount)
        Complain(limit, "at most " + std::to_string(SkillSymbolSlotCount) +
                            ", the number of symbol slots in the skill row");
    // With a limit of 5, the fifth new skill is chosen when 4 are taken. Two different new cards
    // then need 4 + 2 = 6 skills, which is the limit plus one.
    const DataReader skills = entry["skills"];
    level.skills = ReadSkillsOnOffer(skills, catalogue);
    // Two new skills must be left to offer until the limit is reached.
    if (static_cast<int>(level.skills.size()) < level.newSkillLimit + 1)
        Complain(skills, "at least newSkillLimit + 1 = " + std::to_string(level.newSkillLimit + 1) +
                             " skills, so that every level-up has two different cards; found " +
                             std::to_string(level.skills.size()));
    // Needs the finished list of skills, as that decides which places are required.
    level.skillPlaces = ReadSkillPlaces(entry, level.skills);
    if (auto hazards = entry.Optional("hazards"))
        level.hazards = ReadHazards(*hazards);
    // Each variant is a full set of waves placed on the same spawn areas; just the waves differ
    // between them.
    const DataReader variants = entry["variants"];
    for (const DataReader& variant : variants.Array())
        level.variants.push_back(ReadWaves(variant["waves"], level.spawnAreas));
    // The level controller picks one of them by the stored level number.
    if (level.variants.empty())
        Complain(variants, "a level needs at least one variant");
    return level;
}

} // namespace

// The scenes, skills and enemies come in as arguments and not from files, so the rules can be
// applied to any data already read.
std::vector<LevelData> LoadLevelData(const DataReader& data,
                                     const std::vector<std::string>& levelScenes,
                                     const std::vector<SkillData>& skills,
                                     const std::vector<EnemyData>& enemies) {
    if (!data.IsObject())
        data.Fail("an object with the list levels");
    // Views of the caller's strings, used only during this call.
    const std::vector<std::string_view> scenes(levelScenes.begin(), levelScenes.end());
    // Read once for the whole file, so that levels naming the same chapter get the same number and
    // look.
    const std::vector<Chapter> chapters = ReadChapters(data);
    const EntriesByKind entries(data["levels"], "scene", scenes, "level scene");
    std::vector<LevelData> levels;
    // Goes by the index of the scene, so the result has one level for each entry of levelScenes.
    for (std::size_t scene = 0; scene < entries.size(); ++scene)
        levels.push_back(ReadLevel(entries[scene], skills, chapters));
    // One entry for each enemy kind and level. With enemyHealth 2 a kind's 50 health becomes 100;
    // with enemySpeed 1.5 a speed of 2 becomes 3, and the running speed is scaled by the same
    // factor. Without enemy data the lists stay empty and FindStrength gives nullptr.
    for (LevelData& level : levels)
        for (const EnemyData& enemy : enemies)
            level.enemyStrengths.push_back({enemy.kind, enemy.startHealth * level.enemyHealth,
                                            enemy.speed * level.enemySpeed,
                                            enemy.runSpeed * level.enemySpeed});
    return levels;
}

std::vector<LevelData> LoadLevelDataFile(const std::filesystem::path& file,
                                         const std::vector<std::string>& levelScenes,
                                         const std::vector<SkillData>& skills,
                                         const std::vector<EnemyData>& enemies) {
    return LoadLevelData(DataReader::Load(file), levelScenes, skills, enemies);
}

std::vector<LevelData> LoadLevelDataFile(const std::vector<std::string>& levelScenes,
                                         const std::vector<SkillData>& skills,
                                         const std::vector<EnemyData>& enemies) {
    // The asset directory is fixed when the program is built, so the file is found whatever the
    // working directory, provided that path is absolute.
    return LoadLevelDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "levels.json", levelScenes,
                             skills, enemies);
}

} // namespace content
