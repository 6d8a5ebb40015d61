/*
 * Steps a lightning bolt through simulated frames and checks its shape and its flash timing. The
 * fixture builds an inactive object with a line renderer and the bolt on it, and a strike starts
 * when a test activates that object. LitFrames then advances the runtime and turns the line's
 * alpha into a list of booleans to compare.
 */
#include "presentation/LightningBolt.h"

#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Utility {
namespace {

class LightningBoltTest : public ::testing::Test {
protected:
    LightningBoltTest() {
        strike = engine::CreateObject("Strike");
        // Inactive while the components are added and set up, so the strike starts with the
        // timings below and not with the defaults.
        strike->SetActive(false);
        strike->GetTransform().SetPosition({2.0f, 0.0f, 9.0f});
        line = strike->AddComponent<engine::LineRenderer>();
        bolt = strike->AddComponent<LightningBolt>();
        bolt->line = line;
        // Off the 10 ms frames of the test, so rounding decides nothing.
        bolt->firstFlash = 0.065f;
        bolt->secondFlash = 0.095f;
        bolt->litTime = 0.165f;
    }

    /// Lit or dark after each of `frames` frames of 0.01 s.
    std::vector<bool> LitFrames(int frames) {
        std::vector<bool> lit;
        for (int i = 0; i < frames; ++i) {
            runtime.Step(0.01f);
            lit.push_back(line->Colour().a > 0.0f);
        }
        return lit;
    }

    engine::Runtime runtime;
    engine::SceneObject* strike = nullptr;
    engine::LineRenderer* line = nullptr;
    LightningBolt* bolt = nullptr;
};

TEST_F(LightningBoltTest, FlashesTwiceThenIsGoneAndStrikesANewBoltEachTime) {
    strike->SetActive(true);
    const std::vector<engine::Vector3> first = line->WorldPositions();
    ASSERT_EQ(first.size(), static_cast<std::size_t>(bolt->bends) + 2);
    EXPECT_EQ(first.back(), strike->GetTransform().Position()) << "it ends on the strike";
    EXPECT_FLOAT_EQ(first.front().y, bolt->height);
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_LT(first[i].y, first[i - 1].y) << "always down";
    bool bent = false;
    for (const engine::Vector3& point : first)
        bent = bent || point.x != 2.0f;
    EXPECT_TRUE(bent) << "jagged, not straight";
    EXPECT_EQ(line->Colour(), bolt->colour) << "lit as it strikes";

    // 10 ms frames: lit to 65 ms, dark to 95 ms, lit to 165 ms, then dark for good.
    const std::vector<bool> lit = LitFrames(25);
    // Entry i is the state after (i + 1) * 10 ms: entries 0 to 5 are 10 to 60 ms, 6 to 8 the dark
    // gap, 9 to 15 are 100 to 160 ms.
    const std::vector<bool> expected = {
        true, true, true, true,  true,  true,  false, false, false, true,  true,  true, true,
        true, true, true, false, false, false, false, false, false, false, false, false};
    EXPECT_EQ(lit, expected);

    // By now the line has gone dark, so the alpha above zero at the end shows that the flash
    // timing starts again too.
    strike->SetActive(false);
    strike->SetActive(true);
    EXPECT_NE(line->WorldPositions(), first) << "a pooled strike is a new bolt";
    EXPECT_GT(line->Colour().a, 0.0f);
}

} // namespace
} // namespace Kel::Utility
