/*
 * Lays out the upgrade buttons and wires them to the game's upgrade objects. BuildUpgradeButtons
 * makes the row, puts an UpgradePanel on it, and has AddUpgradeButton build one button per entry.
 * A press travels from engine::Button through its click handler to UpgradeButton::Upgrade. The
 * button and the panel are given the same item, so both work on one upgrade's state.
 */
#include "content/UpgradeContent.h"

#include "content/UiColours.h"
#include "content/UiParts.h"
#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradePanel.h"
#include "ui/GamePanel.h"

#include <string>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

using namespace UiColours;
// A button's plate: the card colour, nearly opaque over the field.
const Color ButtonPlate{0.12f, 0.15f, 0.25f, 0.92f};
const Color Buy{0.3f, 0.76f, 0.36f, 1.0f};

constexpr Vector2 ButtonSize{300, 330};
constexpr float Gap = 36;
// Below the chapter title and above the hold hint: over the field, which is free until the
// first press, when the row hides.
constexpr float RowDepth = 620;

// `x` is the offset of the button's centre from the row's centre.
Kel::GameMechanics::IncrementalIdle::UpgradeButton*
AddUpgradeButton(SceneObject& row, const UpgradeData::Entry& entry, float x) {
    using Kel::GameMechanics::IncrementalIdle::UpgradeButton;
    SceneObject* object = Ui(entry.item->name + " Upgrade", row, {0.5f, 0.5f}, {x, 0}, ButtonSize);
    AddPlate(*object, ButtonSize, 40, ButtonPlate);
    object->AddComponent<engine::CanvasGroup>();
    auto* button = object->AddComponent<UpgradeButton>();
    button->item = entry.item;
    // The handler holds a Ref and tests it on each press, so a press does nothing once the Ref is
    // empty.
    const engine::Ref<UpgradeButton> self = button;
    object->AddComponent<engine::Button>()->OnClick().Add([self] {
        if (self)
            self->Upgrade();
    });

    AddImage(*Ui("Icon", *object, {0.5f, 1.0f}, {0, -90}, {130, 130}), entry.icon, White);
    AddText(*Ui("Name", *object, {0.5f, 1.0f}, {0, -185}, {280, 50}), entry.title, 40, White);

    // Centred 52 in from the left and top edges and 84 wide, the badge stays 10 clear of both; the
    // circle's radius of 42 fills it.
    SceneObject* badge = Ui("Level", *object, {0.0f, 1.0f}, {52, -52}, {84, 84});
    AddImage(*badge, engine::SpriteFactory::Circle(42), Gold);
    AddText(*Ui("Caption", *badge, {0.5f, 1.0f}, {0, -18}, {84, 24}), "LV", 20, Ink);
    // The label goes to the component so that the shown level can be changed after building; the
    // price label below is handed over likewise.
    button->level = AddText(*Ui("Number", *badge, {0.5f, 0.5f}, {0, -8}, {84, 50}), "0", 40, Ink);

    SceneObject* price = Ui("Price", *object, {0.5f, 0.0f}, {0, 55}, {250, 76});
    // A radius of 38 is half the height of 76, which makes the ends half circles.
    AddImage(*price, engine::SpriteFactory::RoundedRect(250, 76, 38), Buy);
    button->price = AddText(*Ui("Amount", *price, {0.5f, 0.5f}, {}, {240, 70}), "", 44, White);
    return button;
}

} // namespace

Kel::GameMechanics::IncrementalIdle::UpgradePanel*
BuildUpgradeButtons(Kel::Managers::Menu::GamePanel& gamePanel, const UpgradeData& upgrades) {
    const auto count = static_cast<float>(upgrades.entries.size());
    const float width = count * ButtonSize.x + (count - 1) * Gap;
    // Anchored to the panel's top middle with its centre 620 down, the row covers 455 to 785 below
    // the top edge.
    SceneObject* row =
        Ui("Upgrades", gamePanel.Owner(), {0.5f, 1.0f}, {0, -RowDepth}, {width, ButtonSize.y});
    auto* panel = row->AddComponent<Kel::GameMechanics::IncrementalIdle::UpgradePanel>();
    // The first centre lies half a button inside the row's left edge. Three buttons give a width
    // of 3 * 300 + 2 * 36 = 972, so the centres fall at -336, 0 and 336.
    float x = -width / 2 + ButtonSize.x / 2;
    for (const UpgradeData::Entry& entry : upgrades.entries) {
        // Both lists grow together, so an index means the same upgrade in each.
        panel->itemDatas.push_back(entry.item);
        panel->upgradeButtons.emplace_back(AddUpgradeButton(*row, entry, x));
        x += ButtonSize.x + Gap;
    }
    // Shown by the game panel once a level has loaded.
    row->SetActive(false);
    gamePanel.upgradeButtons = row;
    return panel;
}

} // namespace content
