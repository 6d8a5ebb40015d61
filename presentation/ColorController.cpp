/*
 * Eases a background gradient between neighbouring sets of a shuffled palette copy and hands out
 * block colours on request. nextColor() advances the background pair, Retarget() turns the pair
 * into target colours, and OnFrame() moves the shown colours towards them. The pair advances on
 * the timed routine, on a loaded level, when the bottom colour arrives and when BlockColor()
 * wraps. Block and background blends share the field time, so asking for block colours also shifts
 * the background targets.
 */
#include "presentation/ColorController.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"

#include <utility>

namespace {

// Below this squared distance the bottom colour counts as arrived.
constexpr float ArrivedDistance = 9.9999994e-11f;

float SquaredDistance(engine::Color a, engine::Color b) {
    const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b, al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al;
}

engine::Color Toward(engine::Color from, engine::Color to, float k) {
    return from + (to + from * -1.0f) * k;
}

} // namespace

void ColorController::OnCreate() {
    // A copy of its own: the authored palette stays as it is.
    colors = colorPalette ? ColorPalette(*colorPalette).colors : std::vector<ColorBP>{};
    if (Usable())
        Reset();
}

void ColorController::OnEnable() {
    // Routines end with the object's activity, so the cycle starts again with it.
    cycling_ = colors.size() >= ColorPalette::MinimumEntries;
    if (cycling_)
        StartRoutine(changeBGColor());
}

void ColorController::OnDisable() {
    cycling_ = false;
}

void ColorController::UsePalette(std::shared_ptr<const ColorPalette> palette) {
    // Compares pointers, so a different object with equal colours still counts as a new palette.
    if (palette == colorPalette)
        return;
    // Colours were shown only if the old palette was usable; otherwise start on the new one.
    const bool showing = colors.size() >= ColorPalette::MinimumEntries;
    colorPalette = std::move(palette);
    colors = colorPalette ? ColorPalette(*colorPalette).colors : std::vector<ColorBP>{};
    // Lets an unusable new palette be logged once in its own right.
    complained_ = false;
    if (!Usable())
        return;
    // Reset() overwrites the shown colours with the first set of the new copy, so they are kept
    // here and put back afterwards.
    const engine::Color top = bgTopColor;
    const engine::Color bottom = bgBottomColor;
    Reset();
    if (showing) {
        bgTopColor = top;
        bgBottomColor = bottom;
    }
    // A cycle that already runs carries on with the new colours; a second routine beside it would
    // advance the pair twice as often.
    if (!cycling_ && IsActiveAndEnabled()) {
        cycling_ = true;
        StartRoutine(changeBGColor());
    }
}

void ColorController::OnStart() {
    if (!nextColorEachLevel)
        return;
    Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    if (Kel::Managers::Events::EventManager* events = main ? main->EventManager() : nullptr)
        events->Register(EventTypes::LevelLoaded,
                         Kel::Managers::Events::Callback::Of<&ColorController::LevelLoaded>(*this));
    else
        engine::Log::Error("ColorController: no event bus to hear of loaded levels from");
}

void ColorController::LevelLoaded(const Kel::Managers::Events::EventArgs*) {
    nextColor();
}

bool ColorController::Usable() {
    if (colors.size() >= ColorPalette::MinimumEntries)
        return true;
    if (!complained_)
        engine::Log::Error("ColorController: the palette needs at least two colour sets; the "
                           "background keeps its colours");
    complained_ = true;
    return false;
}

int ColorController::Next(int index) const {
    return (index + 1) % static_cast<int>(colors.size());
}

void ColorController::Shuffle() {
    // Every entry changes place: j never reaches i.
    for (int i = static_cast<int>(colors.size()) - 1; i >= 1; --i) {
        // With two sets the only swap is entry 1 with entry 0, so their order flips on every
        // shuffle.
        const int j = random.Range(0, i);
        std::swap(colors[static_cast<std::size_t>(i)], colors[static_cast<std::size_t>(j)]);
    }
}

void ColorController::Reset() {
    if (!Usable())
        return;
    Shuffle();
    // Cancels the first step of BlockColor(), which therefore starts at blend 0 and returns the
    // block colour of set 0.
    time = -delta;
    // Sets the targets before the indices are put back below. Starting from index 0 they come from
    // set 1, so the background opens on set 0 and eases towards set 1. The modulo in Next() also
    // brings an index left from a longer palette back into range.
    nextColor();
    blockIndexFrom = 0;
    blockIndexTo = 1;
    bgIndexFrom = 0;
    bgIndexTo = 1;
    bgTopColor = colors[0].TopColor;
    bgBottomColor = colors[0].BottomColor;
}

void ColorController::Retarget() {
    // Right after Reset() time is negative, and the clamp makes that blend 0. At 0.25 the target
    // lies a quarter of the way from the first set of the pair to the second.
    const float t = engine::math::Clamp01(time);
    const ColorBP& from = colors[static_cast<std::size_t>(bgIndexFrom)];
    const ColorBP& to = colors[static_cast<std::size_t>(bgIndexTo)];
    topBGTo = engine::Color::Lerp(from.TopColor, to.TopColor, t);
    bottomBGTo = engine::Color::Lerp(from.BottomColor, to.BottomColor, t);
}

void ColorController::nextColor() {
    if (!Usable())
        return;
    // With three sets, a start index of 1 moves to 2 and the end index wraps to 0.
    bgIndexFrom = Next(bgIndexFrom);
    bgIndexTo = Next(bgIndexFrom);
    Retarget();
}

engine::Color ColorController::BlockColor() {
    if (!Usable())
        return engine::Color::White();
    time += delta;
    // Blend 1 shows the end set of the pair, and blend 0 of the next pair shows that same set, so
    // the block colours wrap without a jump.
    if (time > 1.0f) {
        time = 0.0f;
        blockIndexFrom = Next(blockIndexFrom);
        blockIndexTo = Next(blockIndexFrom);
        bgIndexFrom = Next(bgIndexFrom);
        bgIndexTo = Next(bgIndexFrom);
    }
    Retarget();
    return engine::Color::Lerp(colors[static_cast<std::size_t>(blockIndexFrom)].blockColor,
                               colors[static_cast<std::size_t>(blockIndexTo)].blockColor,
                               engine::math::Clamp01(time));
}

engine::Routine ColorController::changeBGColor() {
    while (true) {
        co_await engine::WaitSeconds{CycleSeconds};
        nextColor();
    }
}

void ColorController::OnFrame() {
    if (colors.size() < ColorPalette::MinimumEntries)
        return;
    // A frame of 0.02 s at speed 0.5 closes 1% of the gap; the clamp keeps a long frame from
    // overshooting the target.
    const float k =
        engine::math::Clamp01(engine::Runtime::Current().GetTime().Delta() * bgTransitionSpeed);
    bgTopColor = Toward(bgTopColor, topBGTo, k);
    bgBottomColor = Toward(bgBottomColor, bottomBGTo, k);
    // Each step closes only a fraction of the gap, so arrival is tested with a tolerance. The top
    // colour is not tested and may still be on its way when the pair advances.
    if (SquaredDistance(bgBottomColor, bottomBGTo) < ArrivedDistance)
        nextColor();
    if (backgroundMat) {
        backgroundMat->SetColour("_TopColor", bgTopColor);
        backgroundMat->SetColour("_BottomColor", bgBottomColor);
    }
}
