/*
 * Checks how a level scene picks one of its variants by the stored "Level", and what is logged
 * when there is nothing to pick. LoadLevel stores the number and then loads a registered scene,
 * whose controller has already chosen when the load returns. The last test builds its objects by
 * hand to reach the two error cases.
 */
#include "levels/LevelController.h"
#include "content/LevelScenes.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelInfo.h"

#include <gtest/gtest.h>

#include <optional>

namespace Kel::Bowline {
namespace {

class LevelControllerTest : public ::testing::Test {
protected:
    engine::Runtime runtime;

    // Loads a level scene of `variants` variants with "Level" stored as given.
    LevelController* LoadLevel(int variants, std::optional<int> level) {
        // Stored before the load, because the controller reads it while the scene comes up.
        // Without a value the key stays absent.
        if (level)
            runtime.Preferences().SetInt("Level", *level);
        content::RegisterLevelScene(runtime.Scenes(), "levels/Level 1.scene", 1, variants);
        engine::Scene* scene = runtime.Scenes().Load("Level 1", engine::LoadMode::Additive);
        return scene ? scene->RootObjects().front()->GetComponent<LevelController>() : nullptr;
    }
};

TEST_F(LevelControllerTest, ActivatesTheVariantOfTheStoredLevelOnly) {
    // The choice is the level modulo the number of variants: 7 mod 3 is 1 and 41 mod 1 is 0. An
    // absent level counts as 0, and -1 with four variants wraps round to 3.
    const struct {
        int variants;
        std::optional<int> level;
        int chosen;
    } cases[] = {
        {3, 7, 1}, {3, std::nullopt, 0}, {3, 2, 2}, {1, 41, 0}, {4, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.variants) + " variants, level " +
                     (c.level ? std::to_string(*c.level) : "absent"));
        // Otherwise the row without a level would still see the 7 of the row before.
        runtime.Preferences().DeleteAll();
        LevelController* controller = LoadLevel(c.variants, c.level);
        ASSERT_NE(controller, nullptr);
        ASSERT_EQ(controller->levels.size(), static_cast<std::size_t>(c.variants));
        for (int i = 0; i < c.variants; ++i)
            EXPECT_EQ(controller->levels[static_cast<std::size_t>(i)]->ActiveSelf(), i == c.chosen)
                << "variant " << i;
        ASSERT_TRUE(controller->LevelInfo);
        EXPECT_EQ(&controller->LevelInfo->Owner(),
                  controller->levels[static_cast<std::size_t>(c.chosen)].Get());
        runtime.Scenes().Unload("Level 1");
    }
}

TEST_F(LevelControllerTest, ALevelWithoutVariantsOrLevelInfoIsReported) {
    engine::LogCapture log;
    engine::SceneObject* bare = engine::CreateObject("bare level");
    bare->SetActive(false);
    auto* empty = bare->AddComponent<LevelController>();
    bare->SetActive(true);
    EXPECT_FALSE(empty->LevelInfo);
    EXPECT_TRUE(log.Contains("no level variants", engine::LogLevel::Error));

    engine::SceneObject* root = engine::CreateObject("level");
    // Kept inactive until the variant is in the list, so that the controller first runs on the
    // finished object.
    root->SetActive(false);
    engine::SceneObject* variant = engine::CreateObject("Variant 1", &root->GetTransform());
    auto* controller = root->AddComponent<LevelController>();
    controller->levels.emplace_back(variant);
    root->SetActive(true);
    EXPECT_FALSE(controller->LevelInfo);
    EXPECT_TRUE(log.Contains("has no LevelInfo", engine::LogLevel::Error));
}

} // namespace
} // namespace Kel::Bowline
