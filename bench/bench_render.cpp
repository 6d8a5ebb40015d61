// Frame time of the window program at 540×960 with a busy scene: animated low-poly figures,
// arrows with trails, particles and a full-screen UI. Needs a display (run it under xvfb-run;
// with LIBGL_ALWAYS_SOFTWARE=1 it measures Mesa's software renderer).
#include "app/Window.h"
#include "app/render/GlRenderer.h"
#include "app/render/PngFile.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <time.h>

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

constexpr int Width = 540;
constexpr int Height = 960;

/// Which parts of the busy scene a run draws.
struct Parts {
    // The captures at the end fill these by position, so a new or reordered field changes what
    // their lists mean.
    bool figures = true;
    bool arrows = true;
    bool particles = true;
    bool ui = true;
    float renderScale = 1.0f;
};

/// Sways and turns a figure as an idle or walking animation would.
class Sway final : public engine::Component {
public:
    // Set by BuildScene after the component is added; the figure sways about this point and never
    // drifts from it.
    Vector3 home;
    float phase = 0;

protected:
    void OnFrame() override {
        // The pose depends on game time alone, with nothing added up from frame to frame, so the
        // same step count gives the same picture in each run.
        const float t = static_cast<float>(engine::Runtime::Current().GetTime().GameTime()) + phase;
        // Bobs 0.1 up and down and moves 1 back and forth along z. The child parts follow, so one
        // figure moves four meshes.
        GetTransform().SetPosition(home + Vector3{0.0f, 0.1f * std::sin(t * 3.0f), std::sin(t)});
        GetTransform().SetLocalEulerAngles({0.0f, 30.0f * std::sin(t * 0.7f), 0.0f});
    }
};

/// Flies an arrow along a ballistic arc down the field, again and again.
class Flight final : public engine::Component {
public:
    Vector3 from;
    float phase = 0;

protected:
    void OnFrame() override {
        const float cycle = 1.2f;
        // Time since this arrow's last launch, from 0 up to 1.2 s. With a phase of 0.5 and a game
        // time of 1.0, 1.5 wraps to 0.3.
        const float t = std::fmod(
            static_cast<float>(engine::Runtime::Current().GetTime().GameTime()) + phase, cycle);
        const Vector3 velocity{0.0f, 7.0f, 14.0f};
        // Height is 7t - 5.5t² above the start: it peaks near 2.2 at t = 0.64 and is still 0.48 at
        // t = 1.2, when the arrow jumps back to its start.
        const Vector3 position = from + velocity * t + Vector3{0.0f, -0.5f * 11.0f * t * t, 0.0f};
        // The arc's velocity at t, so the arrow points along its path: level at t = 0.64, nose
        // down after. The z part stays 14, so the length is never zero when normalised.
        const Vector3 heading = (velocity + Vector3{0.0f, -11.0f * t, 0.0f}).Normalized();
        GetTransform().SetPosition(position);
        GetTransform().LookAt(position + heading);
    }
};

// Makes a new material at each call, so callers that want objects to share one keep the result and
// pass it on.
std::shared_ptr<engine::Material> Flat(Color colour) {
    return std::make_shared<engine::Material>("flat", colour);
}

// Mesh and material are shared pointers, so many objects can draw the same ones. `local` is
// relative to the parent when one is given.
SceneObject* Solid(const std::string& name, std::shared_ptr<const engine::Mesh> mesh,
                   std::shared_ptr<engine::Material> material, Vector3 local,
                   engine::Transform* parent = nullptr) {
    SceneObject* object = engine::CreateObject(name, parent);
    object->GetTransform().SetLocalPosition(local);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return object;
}

// Anchors are fractions of the parent's rectangle. With anchors from {0, 0} to {1, 1} and zero
// position and size, the box covers its parent, as the tint does.
SceneObject* UiBox(const std::string& name, SceneObject* parent, Vector2 anchorMin,
                   Vector2 anchorMax, Vector2 position, Vector2 size) {
    SceneObject* object = engine::CreateObject(name, &parent->GetTransform());
    auto* layout = object->AddComponent<engine::RectTransform>();
    layout->SetAnchors(anchorMin, anchorMax);
    layout->SetAnchoredPosition(position);
    layout->SetSizeDelta(size);
    return object;
}

// Centres the text box on its parent, then shifts it by `position`. The box is one and a half
// times the font size high, 96 for a size of 64. The text is returned for further styling.
engine::Text* Label(SceneObject* parent, const std::string& text, float size, Vector2 position) {
    SceneObject* object =
        UiBox("label", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {900.0f, size * 1.5f});
    auto* label = object->AddComponent<engine::Text>();
    label->SetString(text);
    label->SetFontSize(size);
    label->SetRaycastTarget(false);
    return label;
}

// Builds into the current runtime, so one must exist first. `counter` is written only when the UI
// is built; the caller sets it to null beforehand and tests it later.
void BuildScene(const Parts& parts, engine::Text*& counter) {
    SceneObject* cameraObject = engine::CreateObject("camera");
    cameraObject->GetTransform().SetPosition({0.0f, 9.0f, -8.0f});
    cameraObject->GetTransform().LookAt({0.0f, 0.0f, 8.0f});
    cameraObject->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);

    auto sky = std::make_shared<engine::Material>("sky");
    sky->SetColour("_TopColor", {0.2f, 0.45f, 0.85f, 1.0f});
    sky->SetColour("_BottomColor", {0.95f, 0.8f, 0.4f, 1.0f});
    Solid("sky", engine::Mesh::Plane({1, 1}), sky, {0, -100, 0});
    // Half of the 0.3 thickness lies below the centre, so the top is at y = 0, where the figures
    // stand. It reaches from z = -4 to 22, past the figures' 5 to 21 with their sway.
    Solid("field", engine::Mesh::Box({10, 0.3f, 26}), Flat({0.4f, 0.7f, 0.3f, 1}), {0, -0.15f, 9});

    // One fixed seed gives the same layout in each run. Figures draw first, three numbers each, so
    // leaving them out shifts the sequence by 600 and places the arrows differently.
    engine::Random random(42);
    if (parts.figures) {
        // Meshes and materials are made once and shared: the 200 figures add 800 mesh renderers
        // but just four meshes and three materials.
        const auto body = engine::Mesh::Capsule(0.25f, 1.0f, 8);
        const auto head = engine::Mesh::Sphere(0.2f, 8);
        const auto bow = engine::Mesh::Box({0.05f, 0.7f, 0.1f});
        const auto base = engine::Mesh::Box({0.6f, 0.1f, 0.6f});
        const auto cloth = Flat({0.8f, 0.2f, 0.2f, 1});
        const auto skin = Flat({0.95f, 0.75f, 0.6f, 1});
        const auto wood = Flat({0.5f, 0.3f, 0.1f, 1});
        for (int i = 0; i < 200; ++i) {
            SceneObject* figure = engine::CreateObject("figure");
            auto* sway = figure->AddComponent<Sway>();
            sway->home = {random.Range(-4.5f, 4.5f), 0.0f, random.Range(6.0f, 20.0f)};
            sway->phase = random.Range(0.0f, 6.0f);
            Solid("body", body, cloth, {0, 0.6f, 0}, &figure->GetTransform());
            Solid("head", head, skin, {0, 1.3f, 0}, &figure->GetTransform());
            Solid("bow", bow, wood, {0.3f, 0.8f, 0.1f}, &figure->GetTransform());
            Solid("base", base, wood, {0, 0.05f, 0}, &figure->GetTransform());
        }
    }
    if (parts.arrows) {
        const auto shaft = engine::Mesh::Box({0.04f, 0.04f, 0.6f});
        const auto metal = Flat({0.8f, 0.8f, 0.85f, 1});
        for (int i = 0; i < 500; ++i) {
            // No start position is needed, since Flight places the arrow on each frame.
            SceneObject* arrow = Solid("arrow", shaft, metal, {});
            auto* flight = arrow->AddComponent<Flight>();
            flight->from = {random.Range(-4.0f, 4.0f), 1.0f, random.Range(-1.0f, 2.0f)};
            // The range matches the 1.2 s cycle in Flight, which spreads the arrows over the whole
            // arc. Change the two together.
            flight->phase = random.Range(0.0f, 1.2f);
            auto* trail = arrow->AddComponent<engine::TrailRenderer>();
            trail->SetTime(0.25f);
            trail->SetWidth(0.06f);
            trail->SetColour({1, 1, 1, 0.6f});
        }
    }
    if (parts.particles) {
        for (int i = 0; i < 2; ++i) {
            SceneObject* emitter = engine::CreateObject("sparks");
            emitter->GetTransform().SetPosition({i == 0 ? -2.0f : 2.0f, 0.5f, 10.0f});
            // The target is worked out from the emitter's own position, so the position has to be
            // set first.
            emitter->GetTransform().LookAt(emitter->GetTransform().Position() + Vector3::Up());
            auto* system = emitter->AddComponent<engine::ParticleSystem>();
            engine::ParticleSystem::Settings settings;
            settings.startLifetime = 1.0f;
            settings.startSpeed = {2.0f, 4.0f};
            settings.startSize = {0.15f, 0.35f};
            settings.startColour = {1.0f, 0.6f, 0.1f, 1.0f};
            settings.endColour = Color{1.0f, 0.1f, 0.0f, 0.0f};
            settings.gravity = 3.0f;
            // 150 a second living one second each comes to 150, exactly the cap. The burst of 150
            // at time 0 asks for the full number at once.
            settings.emissionRate = 150.0f;
            settings.maxParticles = 150;
            settings.bursts = {{0.0f, 150}};
            system->SetSettings(settings);
        }
    }
    if (parts.ui) {
        SceneObject* canvasObject = engine::CreateObject("canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>();
        // A full-screen tint under a top bar, a level panel and a row of buttons.
        UiBox("tint", canvasObject, {0, 0}, {1, 1}, {}, {})
            ->AddComponent<engine::Image>()
            ->SetColour({0, 0, 0, 0.15f});
        // The offset of -90 is half the height of 180, which puts the bar against the top edge.
        SceneObject* bar = UiBox("bar", canvasObject, {0, 1}, {1, 1}, {0, -90}, {0, 180});
        bar->AddComponent<engine::Image>()->SetColour({0.1f, 0.1f, 0.2f, 0.8f});
        // The text RenderFrame rewrites while measuring. The scene owns it, so the pointer must
        // not be used after the runtime is gone.
        counter = Label(bar, "0", 64, {300, 0});
        Label(bar, "Level 12", 56, {-250, 0})->SetBold(true);
        const auto rounded = engine::SpriteFactory::RoundedRect(256, 96, 32);
        const auto ring = engine::SpriteFactory::Ring(40, 56);
        for (int i = 0; i < 4; ++i) {
            // Centres fall at -390, -130, 130 and 390: a row centred on the canvas with gaps of 20
            // between buttons 240 wide.
            SceneObject* button = UiBox("button", canvasObject, {0.5f, 0}, {0.5f, 0},
                                        {-390.0f + 260.0f * i, 160}, {240, 120});
            auto* image = button->AddComponent<engine::Image>();
            image->SetSprite(rounded);
            image->SetColour({0.2f, 0.6f, 1.0f, 1});
            Label(button, "Upgrade " + std::to_string(i + 1), 34, {0, 0});
        }
        SceneObject* timer =
            UiBox("timer", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {220, 220});
        auto* timerRing = timer->AddComponent<engine::Image>();
        timerRing->SetSprite(ring);
        timerRing->SetType(engine::Image::Type::Filled);
        timerRing->SetFillAmount(0.7f);
        SceneObject* panel =
            UiBox("panel", canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {800, 300});
        panel->AddComponent<engine::CanvasGroup>()->SetAlpha(0.8f);
        panel->AddComponent<engine::Image>()->SetColour({1, 1, 1, 0.9f});
        auto* title = Label(panel, "<b>Wave 3</b> of <color=#FF8800>5</color>", 60, {0, 60});
        title->SetColour({0.1f, 0.1f, 0.1f, 1});
        // Zero size leaves the anchors to set it: 0.8 of the panel's 800 by 0.1 of its 300, so 640
        // by 30.
        auto* bar2 = UiBox("wave bar", panel, {0.1f, 0.2f}, {0.9f, 0.3f}, {}, {})
                         ->AddComponent<engine::Image>();
        bar2->SetType(engine::Image::Type::Filled);
        bar2->SetFillMethod(engine::Image::FillMethod::Horizontal);
        bar2->SetFillOrigin(engine::Image::FillOrigin::Left);
        bar2->SetFillAmount(0.6f);
        bar2->SetColour({0.9f, 0.2f, 0.2f, 1});
    }
}

/// Processor seconds used by all threads of this process so far.
double ProcessSeconds() {
    // Time adds up across threads, so four threads busy for 10 ms count as 40 ms and the result
    // can outrun the wall clock. Only the difference between two calls is of use.
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/// With BOWLINE_BENCH_FRAME set to a folder, the frame after the warm-up (the same every run)
/// is drawn again and written there as NAME.png, so that a change to the drawing can be
/// compared picture to picture.
void SaveFrame(const char* name, app::GlRenderer& renderer, double gameTime) {
    const char* folder = std::getenv("BOWLINE_BENCH_FRAME");
    // Unset and empty both mean no picture, and then nothing extra is drawn.
    if (!folder || !*folder)
        return;
    // Draws directly instead of stepping the runtime, so game time stands still and the measured
    // frames start from the same state with or without a picture.
    renderer.Render(Width, Height, gameTime);
    const std::string file = std::string(folder) + "/" + name + ".png";
    std::string error;
    // A failed write is reported on stderr and the benchmark carries on.
    if (!app::PngFile::Write(file, renderer.ReadFrame(Width, Height), error))
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
}

// Lifetimes nest: the window opens first, then the renderer, then the runtime with its scene, and
// they go in reverse. If the window or renderer can't be made, the run is skipped with a message.
void RenderFrame(benchmark::State& state, Parts parts, const char* name) {
    app::Window::OpenResult opened = app::Window::Open({Width, Height, false, "Bowline bench"});
    if (!opened.window) {
        state.SkipWithError(("needs a display (run under xvfb-run): " + opened.error).c_str());
        return;
    }
    std::string error;
    auto renderer = app::GlRenderer::Create(error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Stops Present from waiting for the display's refresh, which at 60 Hz would hide any frame
    // time under 16.7 ms.
    opened.window->SetSwapInterval(0);
    engine::Screen::SetSize(Width, Height);
    // The settings outlast a run, so they are reset before the scale is set; otherwise one
    // capture's settings could reach the next.
    engine::RenderSettings::Reset();
    engine::RenderSettings::Current().SetRenderScale(parts.renderScale);
    {
        engine::Runtime runtime;
        engine::Text* counter = nullptr;
        // The sparks draw from the shared generator: the same sparks in every run.
        engine::Random::Shared().Seed(engine::Random::DefaultSeed);
        BuildScene(parts, counter);
        // Where the time goes: the game's own frame, handing the frame to GL, and waiting for
        // the rasteriser (for the software renderer, its threads drawing the pixels).
        using Clock = std::chrono::steady_clock;
        Clock::duration drawing{};
        Clock::duration waiting{};
        // The callback runs inside Step, so its time is also part of the step's; game_ms relies on
        // that when it subtracts. It holds references to locals of this block.
        runtime.SetRenderer([&] {
            const auto start = Clock::now();
            renderer->Render(Width, Height, runtime.GetTime().GameTime());
            drawing += Clock::now() - start;
        });
        // Let trails and particles fill up before measuring.
        for (int i = 0; i < 60; ++i) {
            // Sixty steps make one second of game time, as long as a particle lives and four times
            // the trails' 0.25 s.
            runtime.Step(1.0f / 60.0f);
            opened.window->Present();
        }
        // Waits until GL has finished the warm-up frames, so their work isn't charged to the first
        // measured one.
        glFinish();
        SaveFrame(name, *renderer, runtime.GetTime().GameTime());
        // Clears what the warm-up added, after the picture is saved and before both clocks are
        // read.
        drawing = waiting = {};
        const double cpuStarted = ProcessSeconds();
        const auto started = Clock::now();
        // Divided by three below, so the label reads 1000 for frames 0 to 2 and 1001 for 3 to 5.
        int frame = 0;
        for (auto _ : state) {
            // A counter that changes every frame, as the money display does while it counts.
            if (counter)
                counter->SetString(std::to_string(1000 + frame++ / 3));
            runtime.Step(1.0f / 60.0f);
            const auto shown = Clock::now();
            opened.window->Present();
            // Blocks until the frame is fully drawn. Without it GL could queue the work and its
            // cost would show up in a later frame.
            glFinish();
            waiting += Clock::now() - shown;
        }
        const double frames = static_cast<double>(state.iterations());
        auto perFrame = [frames](Clock::duration total) {
            return std::chrono::duration<double, std::milli>(total).count() / frames;
        };
        state.counters["draw_ms"] = perFrame(drawing);
        state.counters["finish_ms"] = perFrame(waiting);
        // What is left of the wall time: 20 ms a frame with 5 drawing and 12 waiting gives 3. It
        // includes the counter's text update.
        state.counters["game_ms"] = perFrame(Clock::now() - started - drawing - waiting);
        // The processor time of every thread, the rasteriser's included: the work a frame
        // takes, which on a busy machine swings far less than the time it waits.
        state.counters["cpu_ms"] = (ProcessSeconds() - cpuStarted) * 1000.0 / frames;
        // Figures of the last frame drawn, not averages over the run.
        const auto& stats = renderer->LastStats();
        state.counters["draws"] = stats.scene.drawCalls + stats.uiDrawCalls;
        state.counters["meshes"] = stats.scene.meshInstances;
        state.counters["mesh_vertices"] = stats.scene.meshVertices;
        state.counters["outside_view"] = stats.scene.outsideView;
        state.counters["streamed"] = stats.scene.streamVertices;
        // Names the driver beside the result, since times from a software renderer and a graphics
        // card don't compare.
        state.SetLabel(app::GlRenderer::DriverName());
        // The callback refers to `drawing`, which is destroyed before the runtime, so it is taken
        // out while both still exist.
        runtime.SetRenderer({});
    }
    renderer.reset();
}

// Real time sets the iteration count and the reported time, as the main thread's processor time
// would miss the rasteriser's threads.
BENCHMARK_CAPTURE(RenderFrame, everything, Parts{}, "everything")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Differs from `everything` in the render scale alone, so the gap between the two is what the
// scale saves.
BENCHMARK_CAPTURE(RenderFrame, everything_at_half_scale, Parts{true, true, true, true, 0.5f},
                  "everything_at_half_scale")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Sky and field are built whatever the parts say, so this is the base cost contained in the
// captures below.
BENCHMARK_CAPTURE(RenderFrame, background_only, Parts{false, false, false, false, 1.0f},
                  "background_only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderFrame, figures_only, Parts{true, false, false, false, 1.0f}, "figures_only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderFrame, arrows_only, Parts{false, true, false, false, 1.0f}, "arrows_only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(RenderFrame, particles_only, Parts{false, false, true, false, 1.0f},
                  "particles_only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Of the single-part captures, the one where the counter exists and its text is updated.
BENCHMARK_CAPTURE(RenderFrame, ui_only, Parts{false, false, false, true, 1.0f}, "ui_only")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
