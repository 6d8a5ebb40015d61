#pragma once

#include "content/GameScenes.h"

#include "engine/input/PointerInput.h"
#include "engine/math/Vector2.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/archery/ArrowController.h"
#include "game/archery/GameClassesReferences.h"
#include "game/enemies/EnemyBase.h"
#include "game/skills/CardPanel.h"
#include "game/skills/SkillCard.h"

#include <functional>
#include <string>
#include <vector>

namespace content::Testing {

/// The whole game from its data files, played headless in 1/60 s frames with a finger on an
/// empty part of the screen.
class PlayedGame {
public:
    static constexpr float Frame = 1.0f / 60.0f;
    /// Over the field, clear of the panels' buttons (the screen is 540 by 960 pixels).
    static constexpr engine::Vector2 FieldPoint{270.0f, 560.0f};

    PlayedGame() { RegisterGameScenes(runtime.Scenes(), game); }

    void Step() { runtime.Step(Frame); }
    void Run(float seconds) {
        for (float passed = 0.0f; passed + Frame * 0.5f < seconds; passed += Frame)
            Step();
    }

    /// Starts the game and plays until the first level shows.
    bool Start() {
        StartGame(runtime.Scenes());
        return PlayUntilTheLevelShows();
    }
    /// Plays until a level change has settled: the loader scene came and went.
    bool PlayUntilTheLevelShows(int frames = 600) {
        bool loaderSeen = false;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            const bool loader = runtime.Scenes().Find("LevelLoaderScene") != nullptr;
            loaderSeen = loaderSeen || loader;
            if (loaderSeen && !loader)
                return true;
        }
        return false;
    }

    void Press(engine::Vector2 at = FieldPoint) {
        runtime.Pointer().Push({engine::PointerPhase::Down, at, 0});
    }
    void Release(engine::Vector2 at = FieldPoint) {
        runtime.Pointer().Push({engine::PointerPhase::Up, at, 0});
    }
    /// A press and its release on the next frame, each followed by a frame.
    void Tap(engine::Vector2 at) {
        Press(at);
        Step();
        Release(at);
        Step();
    }
    static engine::Vector2 CentreOf(const engine::SceneObject& object) {
        return object.GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }

    /// Taps the button of the panel `Panel` every quarter second, as a player does once it
    /// shows, until `taken` (at most ten seconds); false if it never was.
    template <class Panel>
    bool TapTheButtonOf(const std::function<bool()>& taken) {
        for (int tap = 0; tap < 40; ++tap) {
            Run(0.25f);
            auto* panel = runtime.Scenes().FindFirst<Panel>();
            engine::Button* button =
                panel ? panel->Owner().template GetComponentInChildren<engine::Button>() : nullptr;
            if (!button)
                continue;
            Tap(CentreOf(button->Owner()));
            if (taken())
                return true;
        }
        return false;
    }

    /// When the level-up cards are up: waits until they are fully shown and taps the left one,
    /// as a player would. False when no choice is open.
    bool TakeAnOfferedCard() {
        auto* panel = runtime.Scenes().FindFirst<Kel::Bowline::CardPanel>();
        if (!panel || !panel->cardSelectOpen || !panel->leftSkillCard)
            return false;
        for (int frame = 0; frame < 60 && panel->alpha < 1.0f; ++frame)
            Step();
        Tap(CentreOf(panel->leftSkillCard->Owner()));
        ++cardsTaken;
        return true;
    }

    Kel::Bowline::GameClassesReferences* Registry() {
        return Kel::Bowline::GameClassesReferences::Instance.Get();
    }
    /// The names of the loaded scenes, in load order.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (engine::Scene* scene : runtime.Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }
    /// The enemies out of their pools and still alive.
    std::vector<Kel::Bowline::EnemyBase*> LiveEnemies() {
        std::vector<Kel::Bowline::EnemyBase*> live;
        for (Kel::Bowline::EnemyBase* enemy : runtime.Scenes().FindAll<Kel::Bowline::EnemyBase>())
            if (enemy->Live)
                live.push_back(enemy);
        return live;
    }
    /// The arrows out of their pool.
    std::size_t FlyingArrows() {
        return runtime.Scenes().FindAll<Kel::Bowline::ArrowController>().size();
    }

    engine::Runtime runtime;
    GameContent game = LoadGameContent();
    /// Cards taken by TakeAnOfferedCard.
    int cardsTaken = 0;
};

} // namespace content::Testing
