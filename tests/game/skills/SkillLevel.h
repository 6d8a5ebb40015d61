/*
 * Builds the scene that the card and arrow skill tests share: a menu with its skill row, game
 * panel and card panel, and a level with its registry, skill manager and arrow skills controller.
 * The menu lives as long as the fixture, while the level can be destroyed and built again, which
 * lets tests follow menu state from one level to the next. Skills are added under the level's
 * manager and so end with it. Time moves only when a test calls Step.
 */
#pragma once

#include "services/MainManagerHarness.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/GameClassesReferences.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillCard.h"
#include "game/skills/SkillManager.h"
#include "game/skills/SkillPanel.h"
#include "game/skills/SkillSymbol.h"
#include "game/skills/Skills.h"
#include "ui/MenuManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

/// A skill that counts what the framework asks of it; its level is its only value.
class CountingSkill : public Skills {
public:
    int updates = 0;
    int specificStarts = 0;

    // Raises SkillLevel itself, as this override does nothing else to move the skill on. The card
    // tests read updates to see how often a skill was taken.
    void SkillUpdate() override {
        ++updates;
        ++SkillLevel;
    }
    void SpecificSkillActive() override { ++specificStarts; }
};

/// The menu's skill row and card panel, and a level with its registry, skill manager and
/// arrow skills controller, all built in code; skills are added by each test.
class SkillLevel {
public:
    static constexpr int Slots = 5;

    // The menu is built and wired first, then the level, and a single frame at the end lets the
    // components start with their references in place.
    SkillLevel() {
        engine::SceneObject* menuObject = engine::CreateObject("Menu");
        menu = menuObject->AddComponent<Managers::MenuManager>();
        harness.main->SetMenuManager(menu);

        engine::SceneObject* row = engine::CreateObject("Skill Panel", &menuObject->GetTransform());
        skillPanel = row->AddComponent<SkillPanel>();
        for (int i = 0; i < Slots; ++i) {
            engine::SceneObject* slot =
                engine::CreateObject("Slot " + std::to_string(i), &row->GetTransform());
            auto* symbol = slot->AddComponent<SkillSymbol>();
            symbol->SkillSymbolImage = engine::CreateObject("Symbol", &slot->GetTransform())
                                           ->AddComponent<engine::Image>();
            symbol->SkillProgressImage = engine::CreateObject("Cooldown", &slot->GetTransform())
                                             ->AddComponent<engine::Image>();
            // Slots begin hidden, so a visible one means that a skill has taken it.
            slot->SetActive(false);
            skillPanel->SkillSymbols.emplace_back(symbol);
        }
        menu->SkillPanel = skillPanel;

        gamePanel = engine::CreateObject("Game Panel", &menuObject->GetTransform())
                        ->AddComponent<engine::CanvasGroup>();
        engine::SceneObject* cards =
            engine::CreateObject("Card Panel", &menuObject->GetTransform());
        // Added before CardPanel on the same object, so the group is already there for the panel,
        // and invisible because the panel starts closed.
        cards->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
        cardPanel = cards->AddComponent<CardPanel>();
        cardPanel->gamePanelCanvasGroup = gamePanel;
        cardPanel->leftSkillCard = MakeCard("Left", *cards);
        cardPanel->rightSkillCard = MakeCard("Right", *cards);
        menu->CardPanel = cardPanel;

        BuildLevel();
        harness.Step();
    }

    /// A new level with an empty skill manager, after the old one (if any) was destroyed.
    void BuildLevel() {
        // Overwrites the level pointers without destroying what they pointed to, so the caller
        // destroys the old level first. No frame is run either; a test that rebuilds the level
        // steps afterwards.
        level = engine::CreateObject("Level");
        registry = level->AddComponent<GameClassesReferences>();
        manager = engine::CreateObject("Skill Manager", &level->GetTransform())
                      ->AddComponent<SkillManager>();
        registry->SkillManager = manager;
        arrows = engine::CreateObject("Arrow Skills", &level->GetTransform())
                     ->AddComponent<ArrowSkillsController>();
        registry->ArrowSkillsController = arrows;
    }

    /// A skill of type T on offer in the level, named `name`.
    template <class T>
    T* AddSkill(const std::string& name) {
        // Being a child of the manager ties the skill's life to the level, so the returned pointer
        // must not be used once the level is destroyed.
        auto* skill = engine::CreateObject(name, &manager->GetTransform())->AddComponent<T>();
        skill->Name = name;
        skill->skillManager = manager;
        // Puts the skill on the manager's list without taking it; a test does that through
        // SkillActive or a card.
        manager->AllSkills.emplace_back(*skill);
        return skill;
    }

    // The time is per frame, not in total: Step(0.02f, 20) advances 0.4 s.
    void Step(float seconds = 0.02f, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            harness.Step(seconds);
    }
    float TimeScale() { return harness.runtime.GetTime().TimeScale(); }
    // Reads the card's current target, so it changes as soon as a new call replaces the offer.
    Skills* Left() const { return cardPanel->leftSkillCard->TargetSkill.Get(); }
    Skills* Right() const { return cardPanel->rightSkillCard->TargetSkill.Get(); }

    // Written with Kel:: because Testing alone would mean the namespace this class is in. As the
    // first member it is built before the rest and destroyed after them.
    Kel::Testing::MainManagerHarness harness;
    Managers::MenuManager* menu = nullptr;
    SkillPanel* skillPanel = nullptr;
    CardPanel* cardPanel = nullptr;
    engine::CanvasGroup* gamePanel = nullptr;
    // This pointer and the three after it are replaced by BuildLevel, so copies kept by a test go
    // stale; the menu pointers above stay the same.
    engine::SceneObject* level = nullptr;
    GameClassesReferences* registry = nullptr;
    SkillManager* manager = nullptr;
    ArrowSkillsController* arrows = nullptr;

private:
    static SkillCard* MakeCard(const std::string& name, engine::SceneObject& parent) {
        engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
        auto* card = object->AddComponent<SkillCard>();
        // Captures object by reference, which is fine as the lambda is used only within this call.
        // Each text gets its own child object, named after the part.
        const auto text = [&](const char* part) {
            return engine::CreateObject(part, &object->GetTransform())
                ->AddComponent<engine::Text>();
        };
        card->CardImage =
            engine::CreateObject("Picture", &object->GetTransform())->AddComponent<engine::Image>();
        card->SkillLevelText = text("Level");
        card->SkillName = text("Name");
        card->GeneralInfo = text("General");
        card->SkillInfo1 = text("Info1");
        card->SkillInfo1UpdateValue = text("Info1Update");
        card->SkillInfo2 = text("Info2");
        card->SkillInfo2UpdateValue = text("Info2Update");
        return card;
    }
};

} // namespace Kel::Bowline::Testing
