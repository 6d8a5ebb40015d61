/*
 * Checks how level manager settings are read from JSON into a manager object, and how bad settings
 * are reported. One test loads the game's own settings; the others parse inline text and pass the
 * reader to LoadLevelManager. The file name given to Parse there is a label, which comes back at
 * the front of the error messages. Two tests go on to use the result, registering its scenes or
 * instantiating a template. The failure tests compare whole messages, so rewording an error in the
 * loader means updating the expected text here.
 */
#include "content/LevelManagerLoader.h"
#include "content/LevelScenes.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelTemplate.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace content {
namespace {

using Kel::Managers::LevelTypes;

using Testing::ErrorOf;

TEST(LevelManagerLoaderTest, ReadsTheGamesLevelSettings) {
    const auto manager = LoadLevelManagerFile();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->LevelType(), LevelTypes::Scene);
    // Stops the test here on a short list, since front() on an empty one below would be undefined
    // behaviour.
    ASSERT_GE(manager->LevelCount(), 2);
    EXPECT_EQ(manager->scenes.front().ScenePath(), "levels/Level 1.scene");
    // The comparison is strict because the value is an index into the levels: with two levels, 0
    // and 1 pass and 2 does not.
    EXPECT_LT(manager->loopStartIndex, manager->LevelCount());
    EXPECT_EQ(manager->managerScene.ScenePath(), "scenes/ManagerScene.scene");

    // Every authored level can be loaded once content has registered the level scenes.
    engine::Runtime runtime;
    // Registration takes the manager just loaded, so the checks below compare the registry with
    // the same scene list. It must also add the loader scene, which is not one of the manager's
    // levels.
    RegisterLevelScenes(runtime.Scenes(), manager);
    EXPECT_TRUE(runtime.Scenes().IsRegistered("LevelLoaderScene"));
    for (const auto& scene : manager->scenes)
        EXPECT_TRUE(runtime.Scenes().IsRegistered(scene.ScenePath())) << scene.ScenePath();
}

TEST(LevelManagerLoaderTest, ReadsTemplateLevelsByName) {
    // The two flags have opposite values, so a loader that swapped them would fail. The loop index
    // 1 is the last one valid for two templates.
    const DataReader file = DataReader::Parse(R"({
        "levelType": "Template",
        "levelTemplates": ["Meadow", "Ridge"],
        "templateLevelScene": "levels/LevelHost.scene",
        "useManagerSceneLightingSettings": true,
        "isRandomAfterFinish": false,
        "loopStartIndex": 1
    })",
                                              "level_manager.json");
    // No template source is passed, so both names have to be resolved without help from the test.
    const auto manager = LoadLevelManager(file);
    EXPECT_EQ(manager->LevelType(), LevelTypes::Template);
    // Guards the access to levelTemplates[1] below, which also shows that the order of the names
    // is kept.
    ASSERT_EQ(manager->LevelCount(), 2);
    EXPECT_EQ(manager->levelTemplates[1]->Name(), "Ridge");
    EXPECT_EQ(manager->templateLevelScene.ScenePath(), "levels/LevelHost.scene");
    EXPECT_TRUE(manager->useManagerSceneLightingSettings);
    EXPECT_FALSE(manager->isRandomAfterFinish);
    EXPECT_EQ(manager->loopStartIndex, 1);

    // A level placed from a template carries the level template component.
    engine::Runtime runtime;
    engine::SceneObject* level = engine::Instantiate(*manager->levelTemplates[0]);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->GetComponent<Kel::Managers::Scene::LevelTemplate>(), nullptr);
}

// Every row spoils one field and keeps the others it needs valid, so the expected message has one
// possible cause. A bad list entry is named with its zero-based index, as in scenes[1].
TEST(LevelManagerLoaderTest, EveryComplaintNamesTheFileAndTheField) {
    // Two levels make 0 to 1 the valid loop range, so the rows with 2 and -1 fall just outside
    // either end.
    const std::string sceneLevels = R"("scenes": ["levels/Level 1.scene", "levels/Level 2.scene"])";
    // Shared by the rows that do not test the flags; the row with a text flag spells out both
    // itself.
    const std::string flags =
        R"("useManagerSceneLightingSettings": false, "isRandomAfterFinish": true)";
    // "None" and "Scenes" fail differently: the first is a known level type that a game cannot
    // use, the second is not a known type at all.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"{\"levelType\": \"None\", " + sceneLevels + ", " + flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: levelType: expected \"Scene\" or \"Template\" (a game needs "
         "levels), found text \"None\""},
        {"{\"levelType\": \"Scenes\", " + sceneLevels + ", " + flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: levelType: expected one of \"None\", \"Scene\", \"Template\", found "
         "text \"Scenes\""},
        {"{\"levelType\": \"Scene\", \"scenes\": [], " + flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: scenes: expected a list of at least one level, found a list"},
        {"{\"levelType\": \"Scene\", " + flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: scenes: is missing"},
        {"{\"levelType\": \"Scene\", \"scenes\": [\"levels/Level 1.scene\", \"levels/Level 2\"], " +
             flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: scenes[1]: expected a scene path whose file name has a name and an "
         "extension, such as \"levels/Level 1.scene\", found text \"levels/Level 2\""},
        {"{\"levelType\": \"Scene\", \"scenes\": [\"levels/Level 1.scene\", \"\"], " + flags +
             ", \"loopStartIndex\": 0}",
         "level_manager.json: scenes[1]: expected a name that is not empty, found text \"\""},
        {"{\"levelType\": \"Scene\", " + sceneLevels + ", " + flags + ", \"loopStartIndex\": 2}",
         "level_manager.json: loopStartIndex: expected a whole number from 0 to 1, found a whole "
         "number 2"},
        {"{\"levelType\": \"Scene\", " + sceneLevels + ", " + flags + ", \"loopStartIndex\": -1}",
         "level_manager.json: loopStartIndex: expected a whole number from 0 to 1, found a whole "
         "number -1"},
        {"{\"levelType\": \"Scene\", " + sceneLevels +
             ", \"useManagerSceneLightingSettings\": \"no\", \"isRandomAfterFinish\": true, "
             "\"loopStartIndex\": 0}",
         "level_manager.json: useManagerSceneLightingSettings: expected true or false, found text "
         "\"no\""},
        {"{\"levelType\": \"Template\", \"levelTemplates\": [\"Meadow\"], " + flags +
             ", \"loopStartIndex\": 0}",
         "level_manager.json: templateLevelScene: is missing"},
        {"{\"levelType\": \"Template\", \"levelTemplates\": [], \"templateLevelScene\": "
         "\"levels/LevelHost.scene\", " +
             flags + ", \"loopStartIndex\": 0}",
         "level_manager.json: levelTemplates: expected a list of at least one level, found a list"},
    };
    // Parsing happens inside the lambda, so an error raised there would also be compared with the
    // message. The JSON text is printed on failure to show which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(
            ErrorOf([&] { LoadLevelManager(DataReader::Parse(c.text, "level_manager.json")); }),
            c.message)
            << c.text;
}

TEST(LevelManagerLoaderTest, ATemplateNameTheGameDoesNotHaveIsADataError) {
    const DataReader file = DataReader::Parse(R"({
        "levelType": "Template", "levelTemplates": ["Meadow", "Swamp"],
        "templateLevelScene": "levels/LevelHost.scene",
        "useManagerSceneLightingSettings": false, "isRandomAfterFinish": false,
        "loopStartIndex": 0})",
                                              "level_manager.json");
    // Returns null for any name but "Meadow", which is how a source reports an unknown template.
    // The first entry therefore resolves and the second, "Swamp", gives the error at index 1.
    const LevelTemplateSource known = [](const std::string& name) {
        return name == "Meadow" ? MakeLevelTemplate(name) : nullptr;
    };
    EXPECT_EQ(ErrorOf([&] { LoadLevelManager(file, known); }),
              "level_manager.json: levelTemplates[1]: there is no level template named "
              "\"Swamp\"");
}

} // namespace
} // namespace content
