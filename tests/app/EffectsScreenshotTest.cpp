/*
 * Runs the game in a window and compares two captured frames, one from before a lightning strike
 * and an enemy's death and one from just after. SetUp starts the level and then looks up the pools
 * and the camera, which the test needs. World points go through ScreenOf to window pixels, and
 * CountNear counts the pixels of a colour round them. The earlier frame is the baseline, so
 * colours that belong to the level do not pass for an effect.
 */
#include "WindowFixture.h"

#include "content/GameScenes.h"
#include "core/MainManager.h"
#include "engine/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyBase.h"
#include "services/PoolID.h"
#include "services/PoolingManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace app {
namespace {

using Kel::Managers::MainManager;
using Kel::Managers::Pool::PoolID;

/// The real game in a window, with a strike and a death set off in its level.
class EffectsScreenshotTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the scenes are started.
        if (IsSkipped() || HasFatalFailure())
            return;
        content::RegisterGameScenes(runtime.Scenes(), game);
        content::StartGame(runtime.Scenes());
        Play(1.5f); // the level is in
        pools = MainManager::Instance()->PoolingManager();
        camera = engine::Camera::Main();
    }

    FrameImage Play(float seconds) {
        // Rounded to whole frames: 0.13 s is 7.8 frames and gives 8, seven plain steps and one
        // captured. Even 0 s captures one frame.
        const int frames = static_cast<int>(std::lround(seconds * 60.0f));
        for (int i = 1; i < frames; ++i)
            runtime.Step(1.0f / 60.0f);
        return StepAndCapture();
    }

    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        const engine::Vector3 pixel = camera->WorldToScreen(world, {Width, Height});
        return {pixel.x, pixel.y};
    }

    /// Pixels within `radius` of a screen point that are near the colour.
    static int CountNear(const FrameImage& frame, engine::Vector2 centre, int radius,
                         engine::Color colour, int tolerance) {
        int count = 0;
        // The region is a square, corners included: radius 3 covers 7 × 7 = 49 pixels. Parts
        // outside the window are skipped, so a point far off the screen counts 0.
        for (int y = static_cast<int>(centre.y) - radius; y <= static_cast<int>(centre.y) + radius;
             ++y)
            for (int x = static_cast<int>(centre.x) - radius;
                 x <= static_cast<int>(centre.x) + radius; ++x)
                if (x >= 0 && y >= 0 && x < Width && y < Height)
                    count += testing::Near(frame.At(x, y), colour, tolerance) ? 1 : 0;
        return count;
    }

    content::GameContent game = content::LoadGameContent();
    Kel::Managers::PoolingManager* pools = nullptr;
    engine::Camera* camera = nullptr;
};

TEST_F(EffectsScreenshotTest, ALightningBoltAndADeathBurstInTheEnemysColourAreOnScreen) {
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(camera, nullptr);
    const engine::Vector3 strikeAt{-2.0f, 0.0f, 9.0f};
    const engine::Vector3 deathAt{2.5f, 0.0f, 9.0f};
    const engine::Color boltBlue{0.85f, 0.93f, 1.0f, 1.0f};
    const engine::Color red{0.85f, 0.26f, 0.22f, 1.0f}; // the first kind of foot soldier

    const FrameImage before = Play(0.1f);
    engine::SceneObject* object =
        pools->GetObjectById(PoolID::EnemyLevel1, deathAt, engine::Quaternion::Identity());
    ASSERT_NE(object, nullptr);
    auto* enemy = object->GetComponent<Kel::Bowline::EnemyBase>();
    enemy->SpawnAndMove(deathAt, {deathAt.x, 0.0f, 4.0f}, {});
    Play(0.5f); // it has appeared

    engine::SceneObject* strike =
        pools->GetParticleById(PoolID::Lightning, strikeAt, engine::Vector3::One() * 1.5f,
                               engine::Vector3::Zero(), nullptr);
    ASSERT_NE(strike, nullptr);
    // Read before the blow, because the enemy has had half a second to walk away from where it was
    // spawned.
    const engine::Vector3 diedAt = enemy->GetTransform().Position();
    enemy->Damage(100000.0f, engine::Vector3::Zero());
    const FrameImage after = Play(0.13f); // in the bolt's second flash

    // Down the bolt, from high up to the ground, blue-white where there was none.
    const std::vector<engine::Vector3> bolt =
        strike->GetComponentInChildren<engine::LineRenderer>()->WorldPositions();
    ASSERT_GE(bolt.size(), 3u);
    int boltBefore = 0;
    int boltAfter = 0;
    // Squares of neighbouring points may overlap and count a pixel twice, but both frames are
    // counted over the same squares.
    for (const engine::Vector3& point : bolt) {
        const engine::Vector2 pixel = ScreenOf(point);
        boltBefore += CountNear(before, pixel, 3, boltBlue, 30);
        boltAfter += CountNear(after, pixel, 3, boltBlue, 30);
    }
    // The bar grows with the bolt: three points need more than 12 matching pixels.
    EXPECT_GT(boltAfter, 4 * static_cast<int>(bolt.size())) << "before: " << boltBefore;
    EXPECT_LT(boltBefore, boltAfter / 4);

    // Round the dead enemy's chest (its body gone gray), bits of its own red fly out.
    const engine::Vector2 chest = ScreenOf(diedAt + engine::Vector3{0.0f, 1.1f, 0.0f});
    const int redBefore = CountNear(before, chest, 40, red, 30);
    const int redAfter = CountNear(after, chest, 40, red, 30);
    EXPECT_GT(redAfter, redBefore + 30) << "before: " << redBefore << ", after: " << redAfter;
}

} // namespace
} // namespace app
