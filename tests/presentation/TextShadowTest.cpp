#include "presentation/TextShadow.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

// A label whose words change ("Chapter 1", then "Chapter 25") takes its shadow along by the
// end of the frame; a shadow whose label is gone keeps its last words.
TEST(TextShadowTest, SaysWhatItsLabelSaysByTheEndOfTheFrame) {
    engine::Runtime runtime;
    engine::SceneObject* labelObject = engine::CreateObject("Text");
    auto* label = labelObject->AddComponent<engine::Text>();
    label->SetString("Chapter 1");
    engine::SceneObject* shadowObject = engine::CreateObject("Shadow");
    auto* shadow = shadowObject->AddComponent<engine::Text>();
    shadow->SetString("Chapter 1");
    shadowObject->AddComponent<TextShadow>()->source = label;

    label->SetString("Chapter 25");
    EXPECT_EQ(shadow->String(), "Chapter 1");
    runtime.Step(0.02f);
    EXPECT_EQ(shadow->String(), "Chapter 25");

    engine::Destroy(labelObject);
    runtime.Step(0.02f);
    runtime.Step(0.02f);
    EXPECT_EQ(shadow->String(), "Chapter 25");
}

} // namespace
} // namespace Kel::Bowline
