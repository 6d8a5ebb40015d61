/*
 * Follows the colour of one label through Glint's shine, its settling and its repeated flares, by
 * stepping the runtime in 10 ms frames and sampling at chosen moments.
 */
#include "presentation/Glint.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Kel::Utility {
namespace {

constexpr engine::Color Gold{1.0f, 0.85f, 0.2f, 1.0f};

TEST(GlintTest, AShownLabelShinesSettlesToItsColourAndFlaresNowAndThen) {
    engine::Runtime runtime;
    engine::SceneObject* label = engine::CreateObject("Label");
    // Activation sets the shine colour at once, so graphic and colour have to be assigned before
    // it.
    label->SetActive(false);
    auto* text = label->AddComponent<engine::Text>();
    auto* glint = label->AddComponent<Glint>();
    glint->graphic = text;
    glint->colour = Gold;

    label->SetActive(true);
    EXPECT_EQ(text->Colour(), glint->shineColour) << "it pops up shining";
    runtime.Step(0.0f);
    // Frames of 10 ms: settled by 0.3 s, flaring from 0.3 s for 0.16 s in every 0.7 s.
    const struct {
        float at;
        bool shining;
    } moments[] = {{0.1f, true},   {0.29f, false}, {0.38f, true},  {0.5f, false},
                   {0.95f, false}, {1.08f, true},  {1.25f, false}, {1.78f, true}};
    float now = 0.0f;
    for (const auto& moment : moments) {
        // The half-frame margin absorbs rounding in the sum: for 0.1 s exactly ten frames run, not
        // an eleventh.
        while (now + 0.005f < moment.at) {
            runtime.Step(0.01f);
            now += 0.01f;
        }
        // Blue is Gold's weakest channel at 0.2, so above 0.3 counts as shining. The flares span
        // 0.3 to 0.46, 1.0 to 1.16 and 1.7 to 1.86 s, and the samples at 0.38, 1.08 and 1.78 fall
        // in their middles.
        const bool shining = text->Colour().b > Gold.b + 0.1f;
        EXPECT_EQ(shining, moment.shining) << "at " << moment.at << " s";
        EXPECT_EQ(text->Colour().a, 1.0f);
    }

    // Shown again, it shines again.
    label->SetActive(false);
    label->SetActive(true);
    EXPECT_EQ(text->Colour(), glint->shineColour);
}

} // namespace
} // namespace Kel::Utility
