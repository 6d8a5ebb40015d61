#include "PlayedGame.h"

#include "content/LevelScenes.h"

#include "content/LevelLayout.h"
#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/PlayerShotController.h"
#include "game/archery/ShotCalculator.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/enemies/EnemyObstacleController.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/SkillSpecificCallController.h"
#include "game/skills/CardPanel.h"
#include "game/skills/LevelUpController.h"
#include "game/skills/SkillCard.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillPanel.h"
#include "game/skills/SkillSymbol.h"
#include "game/skills/Skills.h"
#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "levels/LevelManager.h"
#include "presentation/ColorController.h"
#include "ui/FailPanel.h"
#include "ui/WinPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content {
namespace {

using Testing::PlayedGame;

// Everything the registry points at lives in the level's own scene.
template <class T>
void ExpectInLevel(const engine::Ref<T>& controller, const char* field) {
    ASSERT_TRUE(controller) << field << " is not set";
    const engine::Scene* scene = controller->Owner().GetScene();
    ASSERT_NE(scene, nullptr) << field;
    EXPECT_EQ(scene->Name(), "Level 1") << field;
}

/// A press and a release in one frame: the first one starts the level and fires nothing.
void Tap(PlayedGame& game) {
    game.Press();
    game.Step();
    game.Release();
}

TEST(LevelScenesTest, TheFirstLevelHoldsEveryControllerWiredAndFoundByTheRegistry) {
    PlayedGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    EXPECT_EQ(game.LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));

    Kel::Bowline::GameClassesReferences* registry = game.Registry();
    ASSERT_NE(registry, nullptr);
    ExpectInLevel(registry->PlayerShotController, "PlayerShotController");
    ExpectInLevel(registry->ShotCalculator, "ShotCalculator");
    ExpectInLevel(registry->EnemyDeadListener, "EnemyDeadListener");
    ExpectInLevel(registry->ArcherAddController, "ArcherAddController");
    ExpectInLevel(registry->LevelUpController, "LevelUpController");
    ExpectInLevel(registry->EnemySpawnManager, "EnemySpawnManager");
    ExpectInLevel(registry->LevelController, "LevelController");
    ExpectInLevel(registry->SkillSpecificCallController, "SkillSpecificCallController");
    ExpectInLevel(registry->ArrowSkillsController, "ArrowSkillsController");
    if (HasFatalFailure())
        return;

    // The authored level: its waves, areas, tiles and thresholds.
    const LevelData& authored = game.game.levelData[0];
    const auto& waves = registry->LevelController->LevelInfo->WaveInfos;
    ASSERT_EQ(waves.size(), authored.variants[0].size());
    for (std::size_t w = 0; w < waves.size(); ++w)
        for (std::size_t g = 0; g < waves[w].Wave.size(); ++g)
            EXPECT_EQ(waves[w].Wave[g].SpawnEnemyTypes,
                      authored.variants[0][w].Wave[g].SpawnEnemyTypes);
    EXPECT_EQ(registry->EnemySpawnManager->waveInfos.size(), waves.size());
    EXPECT_EQ(registry->EnemySpawnManager->spawnPoints.size(), authored.spawnAreas.size());
    EXPECT_EQ(registry->EnemyDeadListener->waveTotalEnemyCount.size(), waves.size());
    EXPECT_FLOAT_EQ(registry->LevelUpController->targetExp, authored.targetExp);
    EXPECT_FLOAT_EQ(registry->LevelUpController->consNumber, authored.consNumber);
    EXPECT_EQ(registry->LevelUpController->levelCounter, 1) << "it has started";

    // A fresh player has the three free archers, on the first tiles, ready to shoot.
    Kel::Bowline::ArcherAddController& archers = *registry->ArcherAddController;
    EXPECT_EQ(archers.archerBlocks.size(), static_cast<std::size_t>(authored.archerTiles));
    ASSERT_EQ(archers.activeArcherBlocks.size(), 3u);
    EXPECT_EQ(game.runtime.Preferences().GetInt("ArcherCount", 0), 3);
    Kel::Bowline::PlayerShotController& shots = *registry->PlayerShotController;
    EXPECT_EQ(shots.playerArcherAnimators.size(), 3u);
    EXPECT_EQ(shots.midShotStartPositions.size(), 3u);
    EXPECT_EQ(shots.trajectorySpheres.size(), static_cast<std::size_t>(shots.shotResolutiton));
    EXPECT_EQ(shots.shotCalculator.Get(), registry->ShotCalculator.Get());
    EXPECT_EQ(shots.archerAddController.Get(), &archers);
    for (const auto& block : archers.activeArcherBlocks) {
        EXPECT_TRUE(block->Live);
        EXPECT_TRUE(block->ArcherAnimator->HasClip("ArcherStrecth"));
        EXPECT_TRUE(block->ArcherAnimator->HasClip("ArcherThrow"));
        EXPECT_TRUE(block->ArcherAnimator->HasClip("Die"));
        EXPECT_EQ(block->platformParts.size(), block->platformPartLocalPositionInfo.size());
    }
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// Portrait, as the game is played.
constexpr engine::Vector2 ScreenSize{1080.0f, 1920.0f};

engine::Vector3 OnScreen(const engine::Camera& camera, engine::Vector3 world) {
    return camera.WorldToScreen(world, ScreenSize);
}

TEST(LevelScenesTest, TheCameraSeesTheArchersAtTheBottomAndTheEnemiesComingFromTheTop) {
    PlayedGame game;
    ASSERT_TRUE(game.Start());
    const engine::Camera* camera = game.runtime.Scenes().FindFirst<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    Kel::Bowline::GameClassesReferences& registry = *game.Registry();

    float lowestSpawn = ScreenSize.y;
    for (const auto& area : registry.EnemySpawnManager->spawnPoints)
        for (const engine::Vector3& point : area.SpawnPoints) {
            const engine::Vector3 pixel = OnScreen(*camera, point);
            EXPECT_GT(pixel.z, 0.0f) << "in front of the camera";
            EXPECT_GT(pixel.x, 0.0f);
            EXPECT_LT(pixel.x, ScreenSize.x);
            EXPECT_GT(pixel.y, 0.0f);
            lowestSpawn = std::min(lowestSpawn, ScreenSize.y - pixel.y);
        }
    EXPECT_GT(lowestSpawn, ScreenSize.y * 0.5f) << "enemies appear in the upper half";

    // Every tile, open or not, with its archer standing on it, in the lower part of the screen.
    for (const auto& block : registry.ArcherAddController->archerBlocks) {
        for (engine::Vector3 point :
             {block->GetTransform().Position(), block->ShotStartPosition->Position()}) {
            const engine::Vector3 pixel = OnScreen(*camera, point);
            EXPECT_GT(pixel.z, 0.0f);
            EXPECT_GT(pixel.x, 0.0f);
            EXPECT_LT(pixel.x, ScreenSize.x);
            EXPECT_LT(pixel.y, ScreenSize.y);
            EXPECT_GT(pixel.y, ScreenSize.y * 0.6f) << "archers stand at the bottom";
        }
    }
    // The attack line lies between the two.
    const engine::Vector3 attack =
        OnScreen(*camera, registry.EnemySpawnManager->enemyMovePosition1->Position());
    EXPECT_GT(attack.y, ScreenSize.y - lowestSpawn);
}

TEST(LevelScenesTest, TheFirstTouchStartsTheWaves) {
    PlayedGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    game.Run(2.0f);
    EXPECT_TRUE(game.LiveEnemies().empty()) << "nothing comes before the player touches";

    game.Press();
    game.Run(0.5f);
    const LevelData& authored = game.game.levelData[0];
    const Kel::Bowline::SpawnInfo& first = authored.variants[0][0].Wave[0];
    const std::vector<Kel::Bowline::EnemyBase*> enemies = game.LiveEnemies();
    ASSERT_EQ(enemies.size(), first.SpawnEnemyTypes.size());
    const std::vector<engine::Vector3>& positions =
        authored.FindArea(first.TargetArea)->SpawnPoints;
    for (const Kel::Bowline::EnemyBase* enemy : enemies) {
        const engine::Vector3 at = enemy->GetTransform().Position();
        EXPECT_TRUE(std::any_of(
            positions.begin(), positions.end(),
            [&](engine::Vector3 spawn) { return engine::Vector3::Distance(spawn, at) < 0.01f; }))
            << "an enemy at " << at.x << ", " << at.z;
    }
    game.Release();
    game.Step();
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

struct ArcherCase {
    const char* name;
    int storedArchers; // 0: nothing stored
    std::size_t arrows;
};

void PrintTo(const ArcherCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelScenesVolleyTest : public ::testing::TestWithParam<ArcherCase> {};

// The press, hold and release go through the game's own input: the hold input raises the
// press and the release, the shot controller aims and then every live archer shoots once.
TEST_P(LevelScenesVolleyTest, APressHeldAndReleasedFiresOneArrowPerArcher) {
    PlayedGame game;
    if (GetParam().storedArchers > 0)
        game.runtime.Preferences().SetInt("ArcherCount", GetParam().storedArchers);
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    Kel::Bowline::PlayerShotController& shots = *game.Registry()->PlayerShotController;

    game.Press();
    game.Run(0.5f);
    EXPECT_TRUE(shots.buttonHold) << "the hold has turned into aiming";
    EXPECT_EQ(game.FlyingArrows(), 0u);
    game.Release();
    game.Step();
    EXPECT_FALSE(shots.buttonHold);
    EXPECT_EQ(game.FlyingArrows(), GetParam().arrows);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Archers, LevelScenesVolleyTest,
                         ::testing::Values(ArcherCase{"FreshPlayer", 0, 3},
                                           ArcherCase{"FiveBought", 5, 5},
                                           ArcherCase{"MoreThanTheTiles", 40, 12}),
                         [](const ::testing::TestParamInfo<ArcherCase>& info) {
                             return std::string(info.param.name);
                         });

class LevelScenesEveryLevelTest : public ::testing::TestWithParam<int> {};

// Each level of the first pass loads from its data with nothing missing, and its first group
// of enemies, whatever their kinds, comes at the first touch.
TEST_P(LevelScenesEveryLevelTest, LoadsAndSendsItsFirstGroupAtTheFirstTouch) {
    const int index = GetParam();
    PlayedGame game;
    game.runtime.Preferences().SetInt("Level", index);
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    const std::string name = "Level " + std::to_string(index + 1);
    EXPECT_EQ(game.LoadedNames(), (std::vector<std::string>{"ManagerScene", name}));
    Kel::Bowline::GameClassesReferences* registry = game.Registry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->Owner().GetScene()->Name(), name);

    ASSERT_LT(static_cast<std::size_t>(index), game.game.levelData.size());
    const LevelData& authored = game.game.levelData[static_cast<std::size_t>(index)];
    const auto& variant =
        authored.variants[static_cast<std::size_t>(index) % authored.variants.size()];
    EXPECT_EQ(registry->LevelController->LevelInfo->WaveInfos.size(), variant.size());
    EXPECT_EQ(registry->ArcherAddController->archerBlocks.size(),
              static_cast<std::size_t>(authored.archerTiles));
    EXPECT_EQ(game.runtime.Scenes().FindAll<Kel::Bowline::EnemyObstacleController>().size(),
              authored.hazards.size());

    // Dressed in its chapter's look, its title under the chapter title while it waits.
    const engine::SceneObject* ground = game.runtime.Scenes().FindObject("Ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(authored.look, nullptr);
    EXPECT_EQ(ground->GetComponent<engine::MeshRenderer>()->GetMaterial()->Colour(),
              authored.look->ground);
    const ColorController* sky = game.runtime.Scenes().FindFirst<ColorController>();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->colorPalette, authored.look->sky);
    const auto* panel = game.runtime.Scenes().FindFirst<Kel::Bowline::LevelInfoPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->levelTitleText);
    EXPECT_EQ(panel->levelTitleText->String(), authored.chapter + " - " + authored.name);
    EXPECT_TRUE(panel->levelTitleText->Owner().ActiveInHierarchy());
    // The chapter title's shadow says the same, not the first level's number.
    const engine::SceneObject* chapterLabel = panel->chapterText->Owner().Parent();
    ASSERT_NE(chapterLabel, nullptr);
    for (const engine::Text* text : chapterLabel->GetComponentsInChildren<engine::Text>())
        EXPECT_EQ(text->String(), "Chapter " + std::to_string(index + 1));

    game.Press();
    game.Run(0.5f);
    game.Release();
    game.Step();
    EXPECT_EQ(game.LiveEnemies().size(), variant[0].Wave[0].SpawnEnemyTypes.size());
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FirstPass, LevelScenesEveryLevelTest, ::testing::Range(0, 30),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

// The fourth level's spike plank lies across some of the lanes: the enemies of the first group
// that walk those lanes are hurt once as they cross, the others not at all.
TEST(LevelScenesTest, TheHazardsOnTheLanesHurtTheEnemiesWalkingThroughThem) {
    PlayedGame game;
    game.runtime.Preferences().SetInt("Level", 3);
    ASSERT_TRUE(game.Start());
    const LevelData& authored = game.game.levelData[3];
    ASSERT_FALSE(authored.hazards.empty());
    Tap(game);
    game.Run(0.5f);
    const std::vector<Kel::Bowline::EnemyBase*> group = game.LiveEnemies();
    const float hazardZ = authored.hazards[0].position.z;
    const auto past = [&](const Kel::Bowline::EnemyBase* enemy) {
        return enemy->GetTransform().Position().z < hazardZ - 1.0f;
    };
    for (int frame = 0; frame < 60 * 30 && !std::all_of(group.begin(), group.end(), past); ++frame)
        game.Step();
    const auto& variant = authored.variants[3 % authored.variants.size()];
    ASSERT_EQ(group.size(), variant[0].Wave[0].SpawnEnemyTypes.size())
        << "the group of the variant the fourth level is played with";
    int hurt = 0;
    for (const Kel::Bowline::EnemyBase* enemy : group) {
        const float x = enemy->GetTransform().Position().x;
        const bool onAPlank = std::any_of(
            authored.hazards.begin(), authored.hazards.end(), [&](const LevelData::Hazard& hazard) {
                return std::abs(x - hazard.position.x) < hazard.size.x * 0.5f;
            });
        hurt += onAPlank ? 1 : 0;
        EXPECT_FLOAT_EQ(enemy->Health, onAPlank ? enemy->StartHealth - authored.hazards[0].damage
                                                : enemy->StartHealth)
            << "the enemy at x " << x;
    }
    EXPECT_GT(hurt, 0) << "no enemy of the group walks over a plank";
}

struct EventCount {
    int count = 0;
    void Raised(const Kel::Managers::Events::EventArgs* /*args*/) { ++count; }
};

// A player who aims at the crowd: presses, holds until the marker has reached the nearest
// enemy (or that enemy stands in the target box, where the archers home on it), lets go and
// waits `pause` seconds before the next shot.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(PlayedGame& game, float pause = 0.1f) : game_(game), pause_(pause) {}

    /// One shot at the nearest enemy; false when there is none to shoot at.
    bool Shoot() {
        // A level-up stops the game until a card is taken.
        if (game_.TakeAnOfferedCard())
            return true;
        const Kel::Bowline::EnemyBase* target = Nearest();
        if (!target) {
            game_.Step();
            return false;
        }
        Kel::Bowline::PlayerShotController& shots = *game_.Registry()->PlayerShotController;
        game_.Press();
        for (int frame = 0; frame < 240 && !shots.buttonHold; ++frame)
            game_.Step();
        for (int frame = 0; frame < 240 && shots.buttonHold; ++frame) {
            const float depth = target->GetTransform().Position().z;
            if (!target->Live ||
                depth <= LevelLayout::TargetBoxCentreZ + LevelLayout::TargetBoxDepth * 0.5f ||
                shots.shotTargetPoint->Position().z >= depth - 0.5f)
                break;
            game_.Step();
        }
        game_.Release();
        game_.Run(pause_);
        return true;
    }

private:
    const Kel::Bowline::EnemyBase* Nearest() {
        const Kel::Bowline::EnemyBase* nearest = nullptr;
        for (const Kel::Bowline::EnemyBase* enemy : game_.LiveEnemies()) {
            const float z = enemy->GetTransform().Position().z;
            // Not yet placed on the field, or already attacking: nothing to aim at.
            if (z < LevelLayout::AttackLineZ - 0.01f || !enemy->myCollider ||
                !enemy->myCollider->Enabled())
                continue;
            if (!nearest || z < nearest->GetTransform().Position().z)
                nearest = enemy;
        }
        return nearest;
    }

    PlayedGame& game_;
    float pause_;
};

/// Counts the raises of `type` on the game's bus into `count` from now on.
void CountRaises(EventTypes type, EventCount& count) {
    Kel::Managers::MainManager::Instance()->EventManager()->Register(
        type, Kel::Managers::Events::Callback::Of<&EventCount::Raised>(count), false);
}

/// The wins and losses of the level in play, counted from its making on.
struct LevelResults {
    LevelResults() {
        CountRaises(EventTypes::LevelSuccess, wins);
        CountRaises(EventTypes::LevelFail, losses);
    }
    LevelResults(const LevelResults&) = delete;
    LevelResults& operator=(const LevelResults&) = delete;

    bool Decided() const { return wins.count > 0 || losses.count > 0; }

    EventCount wins;
    EventCount losses;
};

/// The first touch starts the level; then `player` shoots until the level is won or lost, or
/// for at most `limit` seconds. Returns the seconds played after the touch.
double PlayToTheEnd(PlayedGame& game, ScriptedPlayer& player, const LevelResults& results,
                    double limit) {
    Tap(game);
    const double start = game.runtime.GetTime().GameTime();
    while (!results.Decided() && game.runtime.GetTime().GameTime() - start < limit)
        player.Shoot();
    return game.runtime.GetTime().GameTime() - start;
}

TEST(LevelScenesTest, AScriptedPlayerWinsTheFirstLevelAndTheGameMovesToTheSecond) {
    PlayedGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    LevelResults results;
    ScriptedPlayer player(game);
    // The player shoots for at most two minutes.
    const double played = PlayToTheEnd(game, player, results, 120.0);
    ASSERT_EQ(results.losses.count, 0) << "the archers fell";
    ASSERT_EQ(results.wins.count, 1) << "not won after two minutes";
    // Long enough to be a level, short enough for a first one.
    EXPECT_GT(played, 30.0);
    EXPECT_EQ(game.runtime.Preferences().GetInt("Level", 0), 1);

    // The win panel's button leads on to the next level.
    EventCount loadStarts;
    CountRaises(EventTypes::LoadSceneStart, loadStarts);
    ASSERT_TRUE(game.TapTheButtonOf<Kel::Managers::Menu::WinPanel>([&] {
        return loadStarts.count > 0;
    })) << "the win panel's button never took a tap";
    ASSERT_TRUE(game.PlayUntilTheLevelShows());
    EXPECT_EQ(game.LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 2"}));
    ASSERT_NE(game.Registry(), nullptr);
    EXPECT_EQ(game.Registry()->Owner().GetScene()->Name(), "Level 2");
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

// Each skill with a model on the field, taken as the second level starts: its model shows,
// and the level is still played to its win with it working alongside the archers.
class LevelScenesFieldSkillTest : public ::testing::TestWithParam<SkillKind> {};

TEST_P(LevelScenesFieldSkillTest, TakenAtTheStartItShowsAndTheLevelIsStillWon) {
    PlayedGame game;
    game.runtime.Preferences().SetInt("Level", 1);
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    Kel::Bowline::SkillManager& manager = *game.Registry()->SkillManager;
    Kel::Bowline::Skills* skill = nullptr;
    for (const auto& offered : manager.AllSkills)
        if (offered && offered->Owner().Name() == SkillKindName(GetParam()))
            skill = offered.Get();
    ASSERT_NE(skill, nullptr) << "on offer";
    engine::Transform* first = skill->Owner().GetTransform().ChildCount() > 0
                                   ? skill->Owner().GetTransform().GetChild(0)
                                   : nullptr;
    engine::SceneObject* model = first ? &first->Owner() : nullptr;
    ASSERT_NE(model, nullptr) << "its model stands in the level";
    EXPECT_FALSE(model->ActiveInHierarchy()) << "switched off until taken";
    manager.SkillActive(*skill);
    EXPECT_TRUE(model->ActiveInHierarchy());

    LevelResults results;
    ScriptedPlayer player(game);
    PlayToTheEnd(game, player, results, 150.0);
    EXPECT_EQ(results.losses.count, 0) << "the archers fell";
    EXPECT_EQ(results.wins.count, 1) << "not won";
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Skills, LevelScenesFieldSkillTest,
                         ::testing::Values(SkillKind::ArrowRainSkill, SkillKind::TaretSkill,
                                           SkillKind::SawSkill),
                         [](const ::testing::TestParamInfo<SkillKind>& info) {
                             return std::string(SkillKindName(info.param));
                         });

// Nobody shoots: the first wave takes the three archers, the level is lost, and the fail
// panel's button plays it again with a fresh set of controllers and the archers back.
TEST(LevelScenesTest, WhenTheLastArcherFallsTheLevelIsLostAndPlaysAgain) {
    PlayedGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    EventCount losses;
    EventCount restarts;
    CountRaises(EventTypes::LevelFail, losses);
    CountRaises(EventTypes::LevelRestart, restarts);
    const Kel::Bowline::GameClassesReferences* first = game.Registry();

    Tap(game);
    for (int frame = 0; frame < 60 * 60 && losses.count == 0; ++frame)
        game.Step();
    ASSERT_EQ(losses.count, 1);
    EXPECT_EQ(game.runtime.Preferences().GetInt("Level", 0), 0);

    ASSERT_TRUE(game.TapTheButtonOf<Kel::Managers::Menu::FailPanel>(
        [&] { return restarts.count > 0 || game.runtime.Scenes().Find("LevelLoaderScene"); }));
    ASSERT_TRUE(game.PlayUntilTheLevelShows());
    EXPECT_EQ(game.LoadedNames(), (std::vector<std::string>{"ManagerScene", "Level 1"}));
    Kel::Bowline::GameClassesReferences* again = game.Registry();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->ArcherAddController->activeArcherBlocks.size(), 3u);
    EXPECT_EQ(again->PlayerShotController->playerArcherAnimators.size(), 3u);
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST(LevelScenesTest, ALevelSceneWithoutAuthoredDataIsABareLevelAndSaysSo) {
    engine::Runtime runtime;
    auto manager = std::make_shared<Kel::Managers::LevelManager>();
    manager->scenes = {Kel::Utility::SceneReference{"levels/Level 1.scene"},
                       Kel::Utility::SceneReference{"levels/Level 2.scene"}};
    LevelData first;
    first.scene = "levels/Level 1.scene";
    RegisterLevelScenes(runtime.Scenes(), manager, {first}, {});
    engine::LogCapture log;
    runtime.Scenes().Load("Level 2", engine::LoadMode::Single);
    ASSERT_TRUE(log.HasErrors());
    EXPECT_EQ(log.Errors().front(),
              "The level scene 'levels/Level 2.scene' has no authored level data");
    EXPECT_NE(runtime.Scenes().FindFirst<Kel::Bowline::LevelController>(), nullptr);
    EXPECT_EQ(runtime.Scenes().FindFirst<Kel::Bowline::GameClassesReferences>(), nullptr);
}

// The first level-up of a played level: the game stops behind two cards of skills the level
// offers, a press on a card takes that skill, its symbol shows in the row and the game runs
// on; an elemental arrow rides on the next volley.
TEST(LevelScenesTest, ALevelUpStopsTheGameUntilAPressedCardTakesItsSkill) {
    PlayedGame game;
    engine::LogCapture log;
    ASSERT_TRUE(game.Start());
    auto* cards = game.runtime.Scenes().FindFirst<Kel::Bowline::CardPanel>();
    ASSERT_NE(cards, nullptr);
    ScriptedPlayer player(game);
    Tap(game);
    const double start = game.runtime.GetTime().GameTime();
    while (!cards->cardSelectOpen && game.runtime.GetTime().GameTime() - start < 60.0)
        player.Shoot();
    ASSERT_TRUE(cards->cardSelectOpen) << "no level-up within a minute";
    game.Run(0.4f);
    EXPECT_FLOAT_EQ(game.runtime.GetTime().TimeScale(), 0.0f);

    Kel::Bowline::SkillManager& manager = *game.Registry()->SkillManager;
    const Kel::Bowline::SkillCard& left = *cards->leftSkillCard;
    Kel::Bowline::Skills* offered = left.TargetSkill.Get();
    ASSERT_NE(offered, nullptr);
    EXPECT_NE(offered, cards->rightSkillCard->TargetSkill.Get());
    EXPECT_EQ(left.SkillLevelText->String(), "1");
    EXPECT_EQ(left.SkillName->String(), offered->Name);
    EXPECT_FALSE(left.GeneralInfo->String().empty());
    EXPECT_NE(left.CardImage->GetSprite(), nullptr) << "the skill's picture";
    EXPECT_EQ(manager.AllSkills.size(), 4u) << "the four skills the first level offers";

    ASSERT_TRUE(game.TakeAnOfferedCard());
    EXPECT_TRUE(offered->Active);
    ASSERT_EQ(manager.selectedSkills.size(), 1u);
    Kel::Bowline::SkillSymbol& slot =
        *game.runtime.Scenes().FindFirst<Kel::Bowline::SkillPanel>()->SkillSymbols[0];
    EXPECT_TRUE(slot.Owner().ActiveInHierarchy());
    EXPECT_EQ(slot.SkillSymbolImage->GetSprite(), offered->TargetSymbol);
    game.Run(0.4f);
    EXPECT_FLOAT_EQ(game.runtime.GetTime().TimeScale(), 1.0f);

    const auto& arrowSkills = game.Registry()->ArrowSkillsController->ArrowSkills;
    if (!arrowSkills.empty()) {
        EXPECT_EQ(arrowSkills.front(), offered);
        Kel::Bowline::PlayerShotController& shots = *game.Registry()->PlayerShotController;
        game.Press();
        for (int frame = 0; frame < 60 && !shots.buttonHold; ++frame)
            game.Step();
        EXPECT_EQ(shots.targetArrowSkill, offered) << "the charged arrow rides on the volley";
        game.Release();
        game.Step();
    }
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

struct SteadyCase {
    const char* name;
    int level;
    int archers;
    bool wins;
};

void PrintTo(const SteadyCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelScenesDifficultyTest : public ::testing::TestWithParam<SteadyCase> {};

// A steady player, shooting about once a second and taking a card at every level-up, wins the
// first chapter's levels with the three free archers; the second chapter, from the sixth level
// on, takes archers bought on the way.
TEST_P(LevelScenesDifficultyTest, ASteadyPlayerWinsWithTheArchersTheLevelAsksFor) {
    PlayedGame game;
    game.runtime.Preferences().SetInt("Level", GetParam().level);
    game.runtime.Preferences().SetInt("ArcherCount", GetParam().archers);
    ASSERT_TRUE(game.Start());
    LevelResults results;
    ScriptedPlayer player(game, 0.7f);
    PlayToTheEnd(game, player, results, 180.0);
    EXPECT_EQ(results.wins.count, GetParam().wins ? 1 : 0);
    EXPECT_EQ(results.losses.count, GetParam().wins ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenesDifficultyTest,
                         ::testing::Values(SteadyCase{"FirstWithThree", 0, 3, true},
                                           SteadyCase{"ThirdWithThree", 2, 3, true},
                                           SteadyCase{"FourthWithThree", 3, 3, true},
                                           SteadyCase{"SixthWithThree", 5, 3, false},
                                           SteadyCase{"FourthWithFive", 3, 5, true},
                                           SteadyCase{"SixthWithFive", 5, 5, false},
                                           SteadyCase{"SixthWithEight", 5, 8, true}),
                         [](const ::testing::TestParamInfo<SteadyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace content
