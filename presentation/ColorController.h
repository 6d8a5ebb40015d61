#pragma once

#include "engine/math/Color.h"
#include "engine/math/Random.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "presentation/ColorBP.h"
#include "presentation/ColorPalette.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
}
namespace Kel::Managers::Events {
class EventArgs;
}

/// Eases the background gradient through a shuffled copy of the palette: a new target set
/// every 5 s of game time, or as soon as the bottom colour has arrived. Writes "_TopColor"
/// and "_BottomColor" of the background material every frame.
class ColorController : public engine::Component {
public:
    static constexpr float CycleSeconds = 5.0f;

    std::shared_ptr<const ColorPalette> colorPalette;
    std::vector<ColorBP> colors;
    float delta = 0.01f;
    float time = 0.0f;
    int blockIndexFrom = 0;
    int blockIndexTo = 1;
    std::shared_ptr<engine::Material> backgroundMat;
    float bgTransitionSpeed = 0.5f;
    engine::Color bgTopColor{};
    engine::Color bgBottomColor{};
    engine::Color topBGTo{};
    engine::Color bottomBGTo{};
    int bgIndexFrom = 0;
    int bgIndexTo = 1;
    /// Also move on to the next set whenever a level has loaded, so each level opens on a
    /// sky of its own (reached through the main manager's event bus).
    bool nextColorEachLevel = false;
    /// Its own numbers for the shuffle, so the look never changes what the game deals next.
    engine::Random random;

    void Reset();
    /// Cycles through another palette from now on (a chapter's sky): a fresh shuffled copy,
    /// eased into from the colours shown now, so the sky drifts rather than jumps. The same
    /// palette again changes nothing.
    void UsePalette(std::shared_ptr<const ColorPalette> palette);
    void LevelLoaded(const Kel::Managers::Events::EventArgs* args);
    void nextColor();
    /// The next block colour; moves the blend on by `delta`.
    engine::Color BlockColor();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    engine::Routine changeBGColor();
    void Shuffle();
    int Next(int index) const;
    void Retarget();
    /// False (and logged once) while the copy has fewer than two entries to blend.
    bool Usable();

    bool complained_ = false;
    /// The 5 s cycle runs (it needs two sets, and ends with the object's activity).
    bool cycling_ = false;
};
