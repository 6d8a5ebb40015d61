/*
 * Checks how canvas groups on an object's ancestors combine into one alpha and two switches. The
 * parameterised test builds panel, button and label inside the fixture's canvas, puts optional
 * groups on the first two, and compares the effect on the label with the table, then with the
 * alpha in the canvas draw list. The remaining tests cover the limits of alpha and a group that
 * sits above the canvas object.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <ostream>

#include <limits>
#include <optional>

namespace engine {
namespace {

using testing::UiFixture;
using CanvasGroupTest = UiFixture;

// The table fills these by position, so the field order matters; GroupSettings{0.5f} sets alpha
// alone and leaves the other defaults.
struct GroupSettings {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    bool enabled = true;
};

struct NestingCase {
    const char* what;
    std::optional<GroupSettings> outer; // on the panel
    std::optional<GroupSettings> inner; // on the button inside it
    CanvasGroup::Effect onLabel;        // on the label inside the button, which has none
};

// Alpha is a product, 0.5 * 0.4 = 0.2, while a switch is off as soon as one counted group turns it
// off. In the last case the inner group asks to ignore its parents but is disabled, so the outer
// 0.5 still applies.
const NestingCase nestingCases[] = {
    {"no groups", std::nullopt, std::nullopt, {1.0f, true, true}},
    {"alphas multiply", GroupSettings{0.5f}, GroupSettings{0.4f}, {0.2f, true, true}},
    {"outer switches reach down",
     GroupSettings{1.0f, false, false},
     GroupSettings{0.5f},
     {0.5f, false, false}},
    {"inner switches alone", std::nullopt, GroupSettings{1.0f, true, false}, {1.0f, true, false}},
    {"ignoring parents drops the outer group",
     GroupSettings{0.5f, false, false},
     GroupSettings{0.8f, true, true, true},
     {0.8f, true, true}},
    {"a disabled group counts for nothing",
     GroupSettings{0.5f, false, true, false, false},
     GroupSettings{0.5f},
     {0.5f, true, true}},
    {"a disabled group does not ignore its parents",
     GroupSettings{0.5f},
     GroupSettings{1.0f, true, true, true, false},
     {0.5f, true, true}},
};

// gtest finds this by argument lookup, so it has to stay in the namespace of NestingCase; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const NestingCase& c, std::ostream* out) {
    *out << c.what;
}

class CanvasGroupNestingTest : public UiFixture,
                               public ::testing::WithParamInterface<NestingCase> {};

TEST_P(CanvasGroupNestingTest, CombinesDownTheHierarchy) {
    const NestingCase& c = GetParam();
    SceneObject* panel = CreateObject("panel", &canvasObject->GetTransform());
    SceneObject* button = CreateObject("button", &panel->GetTransform());
    SceneObject* label = CreateObject("label", &button->GetTransform());
    label->AddComponent<Image>();
    const auto add = [](SceneObject* object, const std::optional<GroupSettings>& settings) {
        // No settings means no component at all, which is a different case from a group with
        // default values.
        if (!settings)
            return;
        auto* group = object->AddComponent<CanvasGroup>();
        group->SetAlpha(settings->alpha);
        group->SetInteractable(settings->interactable);
        group->SetBlocksRaycasts(settings->blocksRaycasts);
        group->SetIgnoreParentGroups(settings->ignoreParentGroups);
        group->SetEnabled(settings->enabled);
    };
    add(panel, c.outer);
    add(button, c.inner);

    const CanvasGroup::Effect effect = CanvasGroup::EffectOn(*label);
    EXPECT_NEAR(effect.alpha, c.onLabel.alpha, 1e-6f);
    EXPECT_EQ(effect.interactable, c.onLabel.interactable);
    EXPECT_EQ(effect.blocksRaycasts, c.onLabel.blocksRaycasts);
    EXPECT_NEAR(CanvasGroup::EffectiveAlpha(*label), c.onLabel.alpha, 1e-6f);
    // What the canvas draws carries the same alpha.
    const auto items = canvas->DrawList();
    // The label's image is the only graphic, and the size is asserted first because the next line
    // indexes the list.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_NEAR(items[0].groupAlpha, c.onLabel.alpha, 1e-6f);
}

// gtest allows only letters, digits and underscores in these names, while the descriptions contain
// spaces, so they pass through CaseName.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasGroupNestingTest, ::testing::ValuesIn(nestingCases),
                         [](const auto& info) { return testing::CaseName(info.param.what); });

// NaN gets its own check because comparisons with it are false, so a plain clamp can let it
// through.
TEST_F(CanvasGroupTest, GroupAlphaIsClamped) {
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->SetAlpha(1.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    group->SetAlpha(-0.5f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    group->SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

// The search for groups must not stop at the canvas: the image sits on the canvas object itself
// and still takes 0.5 from its parent.
TEST_F(CanvasGroupTest, GroupsAboveTheCanvasObjectCountToo) {
    SceneObject* menu = CreateObject("menu");
    menu->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    canvasObject->GetTransform().SetParent(&menu->GetTransform());
    canvasObject->AddComponent<Image>();
    const auto items = canvas->DrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.5f);
}

} // namespace
} // namespace engine
