#include "content/MenuContent.h"

#include "content/UiColours.h"
#include "content/UiParts.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FitWidthToText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillCard.h"
#include "game/skills/SkillPanel.h"
#include "game/skills/SkillSymbol.h"
#include "input/InputListener.h"
#include "presentation/TextShadow.h"
#include "ui/FailPanel.h"
#include "ui/GamePanel.h"
#include "ui/LoadingPanel.h"
#include "ui/LooneyToonsScript.h"
#include "ui/MenuManager.h"
#include "ui/WinPanel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;

using namespace UiColours;
const Color Shadow{0.0f, 0.0f, 0.0f, 0.45f};
const Color Night{0.05f, 0.06f, 0.1f, 1.0f};
const Color Go{0.3f, 0.76f, 0.36f, 1.0f};
const Color Retry{0.95f, 0.55f, 0.2f, 1.0f};
const Color Loss{0.95f, 0.36f, 0.3f, 1.0f};

constexpr float FadeTime = 0.3f;
constexpr float CircleTime = 0.5f;
// Wide enough that the open circle clears the corners of a tall phone screen.
constexpr float OpenCircle = 3200.0f;

// The circle transition animates only the width of its shape; the hole stays round by
// taking its height from its width after the frame's tweens.
class RoundShape final : public engine::Component {
protected:
    void OnLateFrame() override {
        if (auto* rect = Owner().GetComponent<engine::RectTransform>())
            rect->SetHeight(rect->Width());
    }
};

// The open circle must clear the window's corners whatever its shape, and the closed cover
// must reach them: the frame of the circle grows with the window's diagonal (the play area
// is centred in the window, so its centre is the window's).
class CoverWindow final : public engine::Component {
public:
    float openSize = 1.0f;

protected:
    void OnLateFrame() override {
        const engine::Canvas* canvas = engine::RectTransform::CanvasOf(Owner());
        if (!canvas || !(canvas->ScaleFactor() > 0.0f) || !(openSize > 0.0f))
            return;
        const engine::Vector2 window = engine::Screen::Size() / canvas->ScaleFactor();
        const float scale = std::max(1.0f, window.Magnitude() / openSize * 1.02f);
        GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
};

// A label over the field, with a soft drop shadow so that it reads on grass and sky alike.
engine::Text* AddLabel(const std::string& name, SceneObject& parent, const UiBox& box,
                       const std::string& text, float size, Color colour = White) {
    SceneObject* object = Ui(name, parent, box);
    UiBox shadowBox = Fill();
    shadowBox.position = {4.0f, -5.0f};
    SceneObject* shadow = Ui("Shadow", *object, shadowBox);
    AddText(*shadow, text, size, Shadow);
    engine::Text* label = AddText(*Ui("Text", *object, Fill()), text, size, colour);
    shadow->AddComponent<Kel::Bowline::TextShadow>()->source = label;
    return label;
}

// A button: its plate is the one graphic here that takes the pointer.
template <class Press>
SceneObject* AddButton(const std::string& name, SceneObject& parent, const UiBox& box, Color colour,
                       float radius, Press press) {
    SceneObject* object = Ui(name, parent, box);
    AddPlate(*object, box.size, radius, colour);
    object->AddComponent<engine::Button>()->OnClick().Add(std::move(press));
    return object;
}

engine::CanvasGroup* AddGroup(SceneObject& object, bool shown) {
    auto* group = object.AddComponent<engine::CanvasGroup>();
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
    return group;
}

template <class Panel>
Panel* AddPanel(const std::string& name, SceneObject& canvas, bool shown) {
    SceneObject* object = Ui(name, canvas, Fill());
    AddGroup(*object, shown);
    auto* panel = object->AddComponent<Panel>();
    panel->appearTime = FadeTime;
    panel->disappearTime = FadeTime;
    return panel;
}

SceneObject* AddCanvas(engine::Scene& scene, const char* name, int sortOrder) {
    SceneObject* object = scene.CreateObject(name);
    object->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
    return object;
}

// A plate with round ends whose width may grow: two discs for the ends and a block between.
SceneObject* AddStadium(const std::string& name, SceneObject& parent, const UiBox& box,
                        Color colour) {
    SceneObject* plate = Ui(name, parent, box);
    const float height = box.size.y;
    const auto end = engine::SpriteFactory::Circle(height / 2);
    AddImage(*Ui("Middle", *plate, {{0, 0}, {1, 1}, {}, {-height, 0}, {0.5f, 0.5f}}), nullptr,
             colour);
    // Half discs each, so that a see-through plate is not darker where the parts would meet.
    for (const bool left : {true, false}) {
        const float x = left ? 0.0f : 1.0f;
        engine::Image* cap = AddImage(*Ui(left ? "Left End" : "Right End", *plate,
                                          {{x, 0.5f}, {x, 0.5f}, {}, {height, height}, {x, 0.5f}}),
                                      end, colour);
        cap->SetType(engine::Image::Type::Filled);
        cap->SetFillMethod(engine::Image::FillMethod::Horizontal);
        cap->SetFillOrigin(left ? engine::Image::FillOrigin::Left
                                : engine::Image::FillOrigin::Right);
        cap->SetFillAmount(0.5f);
    }
    return plate;
}

// A number on a plate that widens with it, from a disc to a pill: the text shrinks only if
// the estimate ever falls short.
engine::Text* AddNumberPlate(const std::string& name, SceneObject& parent, const UiBox& box,
                             Color colour, float fontSize, float maxWidth) {
    SceneObject* plate = AddStadium(name, parent, box, colour);
    engine::Text* number = AddText(*Ui("Number", *plate, Fill()), "1", fontSize, Ink);
    number->SetShrinkToFit(true);
    auto* fit = plate->AddComponent<engine::FitWidthToText>();
    fit->text = number;
    fit->padding = fontSize * 0.6f;
    fit->minWidth = box.size.x;
    fit->maxWidth = maxWidth;
    return number;
}

// The top row, left to right: the vibration button, the level numbers (this level in gold, a
// track, the next one in pale) and the money. The discs grow inwards over the track and the
// money grows to the left, so five-digit levels and seven-digit money never meet.
constexpr float LevelBarLeft = 185.0f;
constexpr float LevelBarWidth = 440.0f;
constexpr float MoneyMinWidth = 300.0f;
constexpr float MoneyMaxWidth = 440.0f;
constexpr float TopRowY = -110.0f;

void AddLevelNumbers(Kel::Managers::Menu::GamePanel& panel) {
    SceneObject* bar =
        Ui("Level Numbers", panel.Owner(),
           {{0, 1}, {0, 1}, {LevelBarLeft, TopRowY}, {LevelBarWidth, 120}, {0.0f, 0.5f}});
    AddImage(*Ui("Track", *bar, At(0.5f, 0.5f, {}, {300, 26})), Rounded({300, 26}, 13), Plate);
    panel.levelText = AddNumberPlate(
        "Level", *bar, {{0, 0.5f}, {0, 0.5f}, {}, {120, 120}, {0, 0.5f}}, Gold, 60, 250);
    panel.nextLevelText = AddNumberPlate(
        "Next Level", *bar, {{1, 0.5f}, {1, 0.5f}, {}, {104, 104}, {1, 0.5f}}, Pale, 52, 190);
}

// The player's level and the wave share the bottom edge, under the archers' tiles: at the
// top they would hide the row where enemies come in and the far end of the marker's sweep.
constexpr Vector2 ProgressBarSize{500, 44};
constexpr float ProgressBarY = 40.0f;

// A horizontal bar with a label on it, for the player's level and the wave.
engine::Image* AddProgressBar(SceneObject& group, Color fill, engine::Text*& label) {
    const Vector2 size = ProgressBarSize;
    SceneObject* bar = Ui("Bar", group, At(0.5f, 0.5f, {}, size));
    AddImage(*bar, Rounded(size, 24), Plate);
    SceneObject* fillObject = Ui("Fill", *bar, Fill());
    engine::Image* image = AddImage(*fillObject, Rounded(size, 24), fill);
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillOrigin(engine::Image::FillOrigin::Left);
    image->SetFillAmount(0.0f);
    label = AddText(*Ui("Label", *bar, Fill()), "", 30, White);
    label->SetShrinkToFit(true);
    return image;
}

Kel::Bowline::LevelInfoPanel* AddLevelInfo(SceneObject& gamePanel) {
    SceneObject* object = Ui("Level Info", gamePanel, Fill());
    auto* info = object->AddComponent<Kel::Bowline::LevelInfoPanel>();
    engine::Text* chapter =
        AddLabel("Chapter", *object, At(0.5f, 1.0f, {0, -270}, {900, 100}), "Chapter 1", 80);
    info->chapterText = chapter;
    info->levelLoadedOpenObjects.emplace_back(chapter->Owner().Parent());
    // The chapter's and the level's names under the title.
    engine::Text* title =
        AddLabel("Level Title", *object, At(0.5f, 1.0f, {0, -360}, {1000, 70}), "", 46);
    info->levelTitleText = title;
    info->levelLoadedOpenObjects.emplace_back(title->Owner().Parent());

    SceneObject* level =
        Ui("Player Level", *object, At(0.25f, 0.0f, {10, ProgressBarY}, ProgressBarSize));
    info->LevelParent = &level->GetTransform();
    engine::Text* levelLabel = nullptr;
    info->LevelProgressImage = AddProgressBar(*level, {0.45f, 0.8f, 1.0f, 1.0f}, levelLabel);
    info->LevelText = levelLabel;

    SceneObject* wave = Ui("Wave", *object, At(0.75f, 0.0f, {-10, ProgressBarY}, ProgressBarSize));
    info->WaveParent = &wave->GetTransform();
    engine::Text* waveLabel = nullptr;
    info->WaveProgressImage = AddProgressBar(*wave, Loss, waveLabel);
    info->WaveText = waveLabel;
    level->SetActive(false);
    wave->SetActive(false);
    return info;
}

// What each kind of control asks of the player before a level starts, in controller order.
void AddTutorialPanels(Kel::Managers::Menu::GamePanel& panel) {
    const char* const asks[] = {"Tap to play", nullptr, "Swipe to play", "Swerve to play",
                                "Slide to play"};
    for (int kind = 0; kind < 5; ++kind) {
        SceneObject* object = Ui("Tutorial " + std::to_string(kind + 1), panel.Owner(),
                                 At(0.5f, 0.47f, {}, {320, 320}));
        if (asks[kind]) {
            AddLabel("Ask", *object, Fill(), asks[kind], 64);
        } else {
            // Hold: a finger mark in a ring where the press goes.
            AddImage(*Ui("Ring", *object, At(0.5f, 0.5f, {}, {240, 240})),
                     engine::SpriteFactory::Ring(96, 120), {1, 1, 1, 0.55f});
            AddImage(*Ui("Finger", *object, At(0.5f, 0.5f, {}, {110, 110})),
                     engine::SpriteFactory::Circle(55), {1, 1, 1, 0.9f});
        }
        object->SetActive(false);
        panel.tutorialPanels.emplace_back(object);
    }
}

Kel::Managers::Menu::GamePanel* AddGamePanel(SceneObject& canvas) {
    using Kel::Managers::Menu::GamePanel;
    auto* panel = AddPanel<GamePanel>("Game Panel", canvas, false);
    SceneObject& root = panel->Owner();
    const engine::Ref<GamePanel> self = panel;
    const Vector2 button{130, 130};

    SceneObject* restart =
        AddButton("Restart", root, At(0.0f, 1.0f, {100, -265}, button), Plate, 36, [self] {
            if (self)
                self->HandleRestartButton();
        });
    AddText(*Ui("Icon", *restart, Fill()), "\u21BB", 96, White, false);
    restart->SetActive(false); // shown when the level starts
    panel->restartButton = restart;

    SceneObject* vibration =
        AddButton("Vibration", root, At(0.0f, 1.0f, {100, -110}, button), Plate, 36, [self] {
            if (self)
                self->HandleVibChangeButton();
        });
    panel->vibImage =
        AddImage(*Ui("Icon", *vibration, At(0.5f, 0.5f, {}, {88, 88})), nullptr, White);

    SceneObject* currencies =
        AddStadium("Currencies", root,
                   {{1, 1}, {1, 1}, {-10, TopRowY}, {MoneyMinWidth, 100}, {1, 0.5f}}, Plate);
    // The counters come later, under this plate; it follows the first one's amount.
    auto* fit = currencies->AddComponent<engine::FitWidthToText>();
    fit->padding = 130;
    fit->minWidth = MoneyMinWidth;
    fit->maxWidth = MoneyMaxWidth;
    panel->currencyParent = &currencies->GetTransform();

    AddLevelNumbers(*panel);
    AddTutorialPanels(*panel);
    return panel;
}

// A card over a dimmed screen with a title, a line, an emblem and one button. The dim takes
// the pointer while the card is up, so a press there is no shot.
template <class Panel, class Press>
Panel* AddEndPanel(const std::string& name, SceneObject& canvas, const std::string& title,
                   Color titleColour, const std::string& line,
                   std::shared_ptr<const engine::Sprite> emblem, Color emblemColour,
                   const std::string& action, Color actionColour, Press press) {
    auto* panel = AddPanel<Panel>(name, canvas, false);
    SceneObject& root = panel->Owner();
    root.AddComponent<engine::Image>()->SetColour(Dim);
    const Vector2 cardSize{880, 820};
    SceneObject* card = Ui("Card", root, At(0.5f, 0.5f, {0, 60}, cardSize));
    AddImage(*card, Rounded(cardSize, 60), Card);
    AddText(*Ui("Title", *card, At(0.5f, 1.0f, {0, -120}, {840, 140})), title, 110, titleColour);
    AddText(*Ui("Line", *card, At(0.5f, 1.0f, {0, -225}, {800, 70})), line, 44, Pale, false);
    SceneObject* badge = Ui("Emblem", *card, At(0.5f, 0.5f, {0, -10}, {200, 200}));
    AddImage(*badge, engine::SpriteFactory::Circle(100), emblemColour);
    AddImage(*Ui("Mark", *badge, At(0.5f, 0.5f, {}, {120, 120})), std::move(emblem), White);
    const engine::Ref<Panel> self = panel;
    SceneObject* button = AddButton(action, *card, At(0.5f, 0.0f, {0, 140}, {600, 160}),
                                    actionColour, 80, [self, press] {
                                        if (self)
                                            press(*self.Get());
                                    });
    AddText(*Ui("Label", *button, Fill()), action, 64, White);
    return panel;
}

// The circle: a round hole in a dark cover. The hole is the shape the transition shrinks;
// the cover is its four sides and, inside its square, the corners outside the circle.
Kel::Managers::Menu::LoadingPanel* AddLoadingPanel(SceneObject& canvas) {
    using Kel::Managers::Menu::LoadingPanel;
    auto* panel = AddPanel<LoadingPanel>("Loading Panel", canvas, true);
    panel->appearTime = CircleTime;
    panel->disappearTime = CircleTime;
    // The cover never takes the pointer, closed or open.
    panel->Owner().GetComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);

    SceneObject* frame = Ui("Circle Frame", panel->Owner(), Fill());
    frame->AddComponent<CoverWindow>()->openSize = OpenCircle;
    SceneObject* hole = Ui("Circle", *frame, At(0.5f, 0.5f, {}, {OpenCircle, OpenCircle}));
    hole->AddComponent<RoundShape>();
    // The corners' ring is drawn in a square √2 times the hole's side, its inner edge on the
    // hole's circle.
    const float half = std::sqrt(2.0f) / 2.0f;
    AddImage(
        *Ui("Corners", *hole,
            {{0.5f - half, 0.5f - half}, {0.5f + half, 0.5f + half}, {}, {0, 0}, {0.5f, 0.5f}}),
        engine::SpriteFactory::Ring(256, 256 * std::sqrt(2.0f)), Night);
    const float far = 6000.0f;
    AddImage(*Ui("Above", *hole, {{0, 1}, {1, 1}, {}, {2 * far, far}, {0.5f, 0}}), nullptr, Night);
    AddImage(*Ui("Below", *hole, {{0, 0}, {1, 0}, {}, {2 * far, far}, {0.5f, 1}}), nullptr, Night);
    AddImage(*Ui("Left", *hole, {{0, 0}, {0, 1}, {}, {far, 0}, {1, 0.5f}}), nullptr, Night);
    AddImage(*Ui("Right", *hole, {{1, 0}, {1, 1}, {}, {far, 0}, {0, 0.5f}}), nullptr, Night);

    auto* circle = panel->Owner().AddComponent<LooneyToonsScript>();
    circle->looneyToonsTransition = hole->GetComponent<engine::RectTransform>();
    panel->looneyToons = circle;
    return panel;
}

// The hint before a level starts, and the first-time hints of the hold input in its place.
void AddHints(SceneObject& canvas, Kel::Managers::MenuManager& menu) {
    const UiBox where = At(0.5f, 0.38f, {}, {1000, 110});
    SceneObject* hint = AddLabel("Hold To Aim", canvas, where, "HOLD TO AIM", 84)->Owner().Parent();
    AddText(*Ui("Release", *hint, At(0.5f, 0.0f, {0, -40}, {1000, 70})), "release to shoot", 48,
            Pale, false);
    menu.tutorial = hint;

    SceneObject* input = Ui("Hold Input", canvas, Fill());
    auto* listener = input->AddComponent<Kel::Bowline::InputListener>();
    SceneObject* hold =
        AddLabel("Hold To Play", *input, where, "HOLD TO AIM", 84)->Owner().Parent();
    SceneObject* release =
        AddLabel("Release To Play", *input, where, "RELEASE TO SHOOT", 84)->Owner().Parent();
    hold->SetActive(false);
    release->SetActive(false);
    listener->holdToPlay = hold;
    listener->releaseToPlay = release;
    menu.InputListener = listener;
}

// The column of taken skills down the left edge, under the restart button: beside the field
// rather than over the row where the enemies come in. A plate per slot, the symbol, and over
// it the same symbol darkened by its cooldown, a pie that shrinks as the skill recharges.
Kel::Bowline::SkillPanel* AddSkillColumn(SceneObject& gamePanel) {
    constexpr float Slot = 110.0f;
    constexpr float Gap = 16.0f;
    const float height = SkillSymbolSlotCount * Slot + (SkillSymbolSlotCount - 1) * Gap;
    SceneObject* row =
        Ui("Skill Panel", gamePanel, {{0, 1}, {0, 1}, {100, -360}, {Slot, height}, {0.5f, 1.0f}});
    auto* panel = row->AddComponent<Kel::Bowline::SkillPanel>();
    const auto plate = engine::SpriteFactory::Circle(Slot / 2);
    for (int i = 0; i < SkillSymbolSlotCount; ++i) {
        const float y = height / 2 - Slot / 2 - static_cast<float>(i) * (Slot + Gap);
        SceneObject* slot =
            Ui("Skill Symbol " + std::to_string(i + 1), *row, At(0.5f, 0.5f, {0, y}, {Slot, Slot}));
        auto* symbol = slot->AddComponent<Kel::Bowline::SkillSymbol>();
        AddImage(*Ui("Plate", *slot, Fill()), plate, Plate);
        const UiBox inner = At(0.5f, 0.5f, {}, {Slot - 16, Slot - 16});
        symbol->SkillSymbolImage = AddImage(*Ui("Symbol", *slot, inner), nullptr, White);
        engine::Image* cooldown = AddImage(*Ui("Cooldown", *slot, inner), nullptr, Shadow);
        cooldown->SetColour({0.05f, 0.06f, 0.1f, 0.72f});
        cooldown->SetType(engine::Image::Type::Filled);
        cooldown->SetFillMethod(engine::Image::FillMethod::Radial360);
        cooldown->SetFillOrigin(engine::Image::FillOrigin::Top);
        cooldown->SetFillAmount(0.0f);
        symbol->SkillProgressImage = cooldown;
        panel->SkillSymbols.emplace_back(symbol);
        slot->SetActive(false);
    }
    return panel;
}

// One card: its level in a badge, the picture, the name, a line of description and the two
// values with what taking the card adds. The whole card is the button.
template <class Press>
Kel::Bowline::SkillCard* AddSkillCard(const std::string& name, SceneObject& panel, float x,
                                      Press press) {
    const Vector2 size{540, 900};
    SceneObject* object = AddButton(name, panel, At(0.5f, 0.5f, {x, -60}, size), Card, 56, press);
    // Cards rest at 0.85 and pop to full size when pressed.
    object->GetTransform().SetLocalScale(engine::Vector3::One() * 0.85f);
    auto* card = object->AddComponent<Kel::Bowline::SkillCard>();
    AddImage(*Ui("Frame", *object, At(0.5f, 1.0f, {0, -230}, {300, 300})),
             engine::SpriteFactory::Circle(150), Plate);
    card->CardImage =
        AddImage(*Ui("Picture", *object, At(0.5f, 1.0f, {0, -230}, {260, 260})), nullptr, White);
    SceneObject* badge = Ui("Level", *object, At(0.0f, 1.0f, {86, -86}, {120, 120}));
    AddImage(*badge, engine::SpriteFactory::Circle(60), Gold);
    AddText(*Ui("Caption", *badge, At(0.5f, 1.0f, {0, -28}, {120, 30})), "LV", 24, Ink);
    card->SkillLevelText =
        AddText(*Ui("Number", *badge, At(0.5f, 0.5f, {0, -12}, {120, 70})), "1", 56, Ink);
    card->SkillName =
        AddText(*Ui("Name", *object, At(0.5f, 1.0f, {0, -440}, {520, 80})), "", 54, White);
    card->GeneralInfo = AddText(*Ui("Description", *object, At(0.5f, 1.0f, {0, -515}, {520, 60})),
                                "", 30, Pale, false);
    const auto valueRow = [&](const char* rowName, float y, engine::Ref<engine::Text>& label,
                              engine::Ref<engine::Text>& increment) {
        SceneObject* row = Ui(rowName, *object, At(0.5f, 0.0f, {0, y}, {480, 96}));
        AddImage(*row, Rounded({480, 96}, 30), Plate);
        engine::Text* text =
            AddText(*Ui("Value", *row, At(0.0f, 0.5f, {175, 0}, {320, 80})), "", 34, White, false);
        text->SetAlignment(engine::Text::Alignment::MiddleLeft);
        label = text;
        engine::Text* more =
            AddText(*Ui("Increment", *row, At(1.0f, 0.5f, {-80, 0}, {140, 80})), "", 38, Go);
        more->SetAlignment(engine::Text::Alignment::MiddleRight);
        increment = more;
    };
    valueRow("First Value", 290, card->SkillInfo1, card->SkillInfo1UpdateValue);
    valueRow("Second Value", 180, card->SkillInfo2, card->SkillInfo2UpdateValue);
    AddText(*Ui("Take", *object, At(0.5f, 0.0f, {0, 70}, {480, 60})), "TAP TO TAKE", 34, Gold);
    return card;
}

// The level-up choice: a dim that takes the pointer while the cards are up, a title and the
// two cards. Hidden until a level-up calls it.
Kel::Bowline::CardPanel* AddCardPanel(SceneObject& canvas, engine::CanvasGroup& gamePanelGroup) {
    SceneObject* object = Ui("Card Panel", canvas, Fill());
    AddGroup(*object, false);
    object->AddComponent<engine::Image>()->SetColour(Dim);
    auto* panel = object->AddComponent<Kel::Bowline::CardPanel>();
    panel->gamePanelCanvasGroup = &gamePanelGroup;
    AddLabel("Title", *object, At(0.5f, 0.5f, {0, 560}, {1000, 140}), "LEVEL UP!", 110, Gold);
    AddText(*Ui("Line", *object, At(0.5f, 0.5f, {0, 465}, {1000, 70})), "Choose a skill", 48, Pale,
            false);
    const engine::Ref<Kel::Bowline::CardPanel> self = panel;
    panel->leftSkillCard = AddSkillCard("Left Card", *object, -265, [self] {
        if (self)
            self->LeftCardSelect();
    });
    panel->rightSkillCard = AddSkillCard("Right Card", *object, 265, [self] {
        if (self)
            self->RightCardSelect();
    });
    return panel;
}

} // namespace

Kel::Managers::MenuManager* BuildMenu(engine::Scene& scene) {
    using namespace Kel::Managers::Menu;
    // The heads-up display sits under the money rewards' canvas (5), the end panels over it,
    // and the circle over everything.
    SceneObject* hud = AddCanvas(scene, "Menu Canvas", 1);
    auto* menu = hud->AddComponent<Kel::Managers::MenuManager>();
    GamePanel* game = AddGamePanel(*hud);
    menu->gamePanel = game;
    menu->LevelInfoPanel = AddLevelInfo(game->Owner());
    menu->SkillPanel = AddSkillColumn(game->Owner());
    AddHints(*hud, *menu);

    // Over the money rewards, under the end panels.
    SceneObject* cards = AddCanvas(scene, "Card Canvas", 15);
    menu->CardPanel = AddCardPanel(*cards, *game->Owner().GetComponent<engine::CanvasGroup>());

    SceneObject* ends = AddCanvas(scene, "Panel Canvas", 20);
    menu->successPanel =
        AddEndPanel<WinPanel>("Win Panel", *ends, "VICTORY!", Gold, "Every wave is down",
                              engine::SpriteFactory::CheckMark(120), Go, "NEXT LEVEL", Go,
                              [](WinPanel& panel) { panel.HandleNextLevel(); });
    menu->failPanel =
        AddEndPanel<FailPanel>("Fail Panel", *ends, "DEFEAT", Loss, "The enemies broke through",
                               engine::SpriteFactory::Cross(120), Loss, "TRY AGAIN", Retry,
                               [](FailPanel& panel) { panel.HandleRestartButton(); });

    menu->loadingPanel = AddLoadingPanel(*AddCanvas(scene, "Loading Canvas", 100));
    return menu;
}

} // namespace content
