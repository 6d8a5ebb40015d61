#include "WindowFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::Image;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using testing::Near;

// The light travels along the camera's view, so a face turned to the camera gets all of it.
const Color Ambient{0.2f, 0.2f, 0.2f, 1.0f};
const Color Top{0.1f, 0.2f, 0.9f, 1.0f};
const Color Bottom{0.9f, 0.5f, 0.1f, 1.0f};
const Color BoxColour{0.5f, 0.25f, 0.1f, 1.0f};
const Color Yellow{0.8f, 0.8f, 0.0f, 1.0f};
const Color SeeThroughBlue{0.0f, 0.0f, 1.0f, 0.5f};
const Color Green{0.1f, 0.6f, 0.1f, 1.0f};
const Color DotColour{1.0f, 0.0f, 1.0f, 1.0f};

/// Lit by the ambient light and the full directional light.
Color FacingLight(Color colour) {
    return {colour.r * (Ambient.r + 1.0f), colour.g * (Ambient.g + 1.0f),
            colour.b * (Ambient.b + 1.0f), colour.a};
}

Color Blend(Color over, Color under, float alpha) {
    return {over.r * alpha + under.r * (1 - alpha), over.g * alpha + under.g * (1 - alpha),
            over.b * alpha + under.b * (1 - alpha), 1.0f};
}

Color Clamped(Color c) {
    auto clamp = [](float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); };
    return {clamp(c.r), clamp(c.g), clamp(c.b), c.a};
}

/// The known test scene: a camera at the origin looking down +z over the gradient, an opaque
/// box, a see-through box in front of a yellow one, a box slid sideways by its blend shape, a
/// dotted line, and a UI with a half radial fill, a text on a black panel and a faded group.
class RenderTest : public testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        engine::RenderSettings& settings = engine::RenderSettings::Current();
        settings.SetAmbientColour(Ambient);
        settings.SetLightColour(Color::White());
        settings.SetLightDirection(Vector3::Forward());
        settings.SetClearColour(Color::Black());

        SceneObject* cameraObject = engine::CreateObject("camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60.0f);

        auto sky = std::make_shared<engine::Material>("sky");
        sky->SetColour("_TopColor", Top);
        sky->SetColour("_BottomColor", Bottom);
        sky->SetRenderQueue(engine::Material::BackgroundQueue);
        Solid("sky", engine::Mesh::Plane({1, 1}), sky, {0, 0, 50});

        Solid("box", engine::Mesh::Box({1.2f, 1.2f, 1.2f}), Flat(BoxColour), {-1.2f, 2.5f, 8});
        Solid("yellow", engine::Mesh::Box({1.5f, 1.5f, 1.5f}), Flat(Yellow), {1.2f, 2.5f, 9});
        auto glass = Flat(SeeThroughBlue);
        glass->SetTransparent(true);
        glass->SetRenderQueue(engine::Material::TransparentQueue);
        Solid("glass", engine::Mesh::Box({1, 1, 1}), glass, {1.2f, 2.5f, 7});

        auto sliding = std::make_shared<engine::Mesh>(*engine::Mesh::Box({1, 1, 1}));
        sliding->AddBlendShape("Slide", std::vector<Vector3>(sliding->VertexCount(), {2.4f, 0, 0}));
        SceneObject* skinnedObject = engine::CreateObject("skinned");
        skinnedObject->GetTransform().SetPosition({-1.2f, 0.8f, 8});
        skinned = skinnedObject->AddComponent<engine::SkinnedMeshRenderer>();
        skinned->SetMesh(sliding);
        skinned->SetMaterial(Flat(Green));

        SceneObject* lineObject = engine::CreateObject("line");
        line = lineObject->AddComponent<engine::LineRenderer>();
        line->SetPositions({{-2, -0.5f, 8}, {2, -0.5f, 8}});
        line->SetDotted(true);
        line->SetDotSpacing(0.6f);
        line->SetWidth(0.25f);
        line->SetColour(DotColour);

        // The canvas's reference size is the window's, so a canvas unit is one pixel.
        SceneObject* canvasObject = engine::CreateObject("canvas");
        canvasObject->AddComponent<engine::RectTransform>();
        canvasObject->AddComponent<engine::Canvas>()->SetReferenceResolution(
            {static_cast<float>(Width), static_cast<float>(Height)});

        radial = Box("radial", canvasObject, {30, 20, 100, 100})->AddComponent<Image>();
        radial->SetType(Image::Type::Filled);
        radial->SetFillMethod(Image::FillMethod::Radial360);
        radial->SetFillOrigin(Image::FillOrigin::Bottom);
        radial->SetFillClockwise(true);
        radial->SetFillAmount(0.5f);

        SceneObject* panel = Box("panel", canvasObject, {160, 20, 180, 100});
        panel->AddComponent<Image>()->SetColour(Color::Black());
        SceneObject* label = Box("label", panel, {10, 20, 160, 60});
        text = label->AddComponent<engine::Text>();
        text->SetString("Bowline");
        text->SetFontSize(32);
        text->SetColour(Color::White());

        Box("under group", canvasObject, {20, 130, 120, 80})
            ->AddComponent<Image>()
            ->SetColour(Color::Black());
        SceneObject* group = Box("group", canvasObject, {30, 140, 100, 60});
        group->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
        Box("faded", group, {0, 0, 100, 60})->AddComponent<Image>();
    }

    static std::shared_ptr<engine::Material> Flat(Color colour) {
        return std::make_shared<engine::Material>("flat", colour);
    }

    static void Solid(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                      std::shared_ptr<engine::Material> material, Vector3 position) {
        SceneObject* object = engine::CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(std::move(mesh));
        renderer->SetMaterial(std::move(material));
    }

    /// A UI object whose rect is `rect` from its parent's bottom-left corner.
    static SceneObject* Box(const std::string& name, SceneObject* parent, Rect rect) {
        SceneObject* object = engine::CreateObject(name, &parent->GetTransform());
        auto* layout = object->AddComponent<engine::RectTransform>();
        layout->SetAnchors(Vector2::Zero(), Vector2::Zero());
        layout->SetPivot(Vector2::Zero());
        layout->SetAnchoredPosition({rect.x, rect.y});
        layout->SetSizeDelta({rect.width, rect.height});
        return object;
    }

    /// The window pixel a world point lands on.
    Vector2 PixelOf(Vector3 world) const {
        const Vector3 screen = camera->WorldToScreen(world, {Width, Height});
        return {screen.x, screen.y};
    }
    static FrameImage::Pixel At(const FrameImage& image, Vector2 pixel) {
        return image.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    }
    /// The window pixel of a point given as 0..1 of a canvas rect from its bottom-left corner.
    static Vector2 PixelIn(Rect canvasRect, Vector2 normalized) {
        return {canvasRect.x + normalized.x * canvasRect.width,
                Height - (canvasRect.y + normalized.y * canvasRect.height)};
    }
    /// The gradient's colour at a window row.
    static Color GradientAt(float row) {
        const float up = 1.0f - (row + 0.5f) / Height;
        return Color::Lerp(Bottom, Top, up);
    }

    engine::Camera* camera = nullptr;
    engine::SkinnedMeshRenderer* skinned = nullptr;
    engine::LineRenderer* line = nullptr;
    Image* radial = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(RenderTest, DrawsTheBackgroundGradientBehindTheScene) {
    const FrameImage image = StepAndCapture();
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    EXPECT_TRUE(renderer->LastStats().scene.background);
    EXPECT_TRUE(Near(image.At(5, 0), GradientAt(0)));
    EXPECT_TRUE(Near(image.At(5, Height / 2), GradientAt(Height / 2.0f)));
    EXPECT_TRUE(Near(image.At(5, Height - 1), GradientAt(Height - 1)));
}

TEST_F(RenderTest, LitBoxShowsItsCameraFacingSide) {
    const FrameImage image = StepAndCapture();
    // The face towards the camera takes the whole light; the far face would get only ambient,
    // so a wrong winding or a wrong normal shows here.
    EXPECT_TRUE(Near(At(image, PixelOf({-1.2f, 2.5f, 8})), Clamped(FacingLight(BoxColour))));
    // Beside it, the background.
    const Vector2 beside = PixelOf({-1.2f, 4.0f, 8});
    EXPECT_TRUE(Near(At(image, beside), GradientAt(beside.y)));
}

TEST_F(RenderTest, ARoundedMeshIsLitAcrossEveryPixel) {
    // A small card facing the camera whose normal turns from 45° aside on its left edge to
    // straight at the camera on its right: the light must follow it pixel by pixel, not take
    // one corner's light a triangle as a faceted mesh may.
    const Vector3 aside = Vector3{-1, 0, -1}.Normalized();
    const Vector3 facing{0, 0, -1};
    auto card = std::make_shared<engine::Mesh>("card");
    ASSERT_TRUE(
        card->SetGeometry({{-0.4f, -0.2f, 0}, {-0.4f, 0.2f, 0}, {0.4f, 0.2f, 0}, {0.4f, -0.2f, 0}},
                          {aside, aside, facing, facing}, {0, 1, 2, 0, 2, 3}));
    const Color white{0.8f, 0.8f, 0.8f, 1.0f};
    const Vector3 centre{0, 1.1f, 5};
    Solid("card", card, Flat(white), centre);
    const FrameImage image = StepAndCapture();
    for (const float across : {0.1f, 0.25f, 0.4f, 0.6f, 0.75f, 0.9f}) {
        const Vector3 normal = (aside * (1.0f - across) + facing * across).Normalized();
        const float light = Ambient.r + Vector3::Dot(normal, -Vector3::Forward());
        const Color expected{white.r * light, white.g * light, white.b * light, 1.0f};
        const Vector3 point = centre + Vector3{-0.4f + 0.8f * across, 0.05f, 0};
        EXPECT_TRUE(Near(At(image, PixelOf(point)), Clamped(expected))) << across;
    }
}

TEST_F(RenderTest, SeeThroughSurfacesBlendOverWhatIsBehindThem) {
    const FrameImage image = StepAndCapture();
    const Color behind = Clamped(FacingLight(Yellow));
    const Color glass = Clamped(FacingLight(SeeThroughBlue));
    EXPECT_TRUE(Near(At(image, PixelOf({1.2f, 2.5f, 7})), Blend(glass, behind, 0.5f), 6));
}

TEST_F(RenderTest, BlendShapeMovesTheSkinnedMesh) {
    const Vector3 modelled{-1.2f, 0.8f, 8};
    const Vector3 slid{1.2f, 0.8f, 8};
    FrameImage image = StepAndCapture();
    EXPECT_TRUE(Near(At(image, PixelOf(modelled)), Clamped(FacingLight(Green))));

    skinned->SetBlendShapeWeight("Slide", 100.0f);
    image = StepAndCapture();
    EXPECT_TRUE(Near(At(image, PixelOf(slid)), Clamped(FacingLight(Green))));
    const Vector2 left = PixelOf(modelled);
    EXPECT_TRUE(Near(At(image, left), GradientAt(left.y)));
}

TEST_F(RenderTest, DottedLineDrawsDotsWithGapsBetween) {
    const FrameImage image = StepAndCapture();
    const std::vector<Vector3> dots = line->DotPositions();
    ASSERT_GE(dots.size(), 3u);
    for (std::size_t i = 0; i + 1 < dots.size(); ++i) {
        EXPECT_TRUE(Near(At(image, PixelOf(dots[i])), DotColour)) << "dot " << i;
        const Vector2 gap = PixelOf((dots[i] + dots[i + 1]) * 0.5f);
        EXPECT_TRUE(Near(At(image, gap), GradientAt(gap.y))) << "gap after dot " << i;
    }
}

// The streamed buffers keep their storage from frame to frame: a frame with fewer dots, moved,
// shows none of the ones before, and one with more than ever shows them all.
TEST_F(RenderTest, EachFrameShowsItsOwnDotsAfterBusierAndQuieterFrames) {
    auto dotsShown = [&](float y, float right) {
        line->SetPositions({{-2, y, 8}, {right, y, 8}});
        const FrameImage image = StepAndCapture();
        const std::vector<Vector3> dots = line->DotPositions();
        for (std::size_t i = 0; i < dots.size(); ++i)
            EXPECT_TRUE(Near(At(image, PixelOf(dots[i])), DotColour)) << right << ", dot " << i;
        return image;
    };
    dotsShown(-0.5f, 0.4f);
    const std::vector<Vector3> before = line->DotPositions();
    const FrameImage fewer = dotsShown(-1.1f, -1.4f);
    ASSERT_LT(line->DotPositions().size(), before.size());
    for (const Vector3& gone : before) {
        const Vector2 pixel = PixelOf(gone);
        EXPECT_TRUE(Near(At(fewer, pixel), GradientAt(pixel.y))) << "old dot at " << gone.x;
    }
    // Half as many again as the busiest frame so far: more than the kept storage holds.
    dotsShown(-0.5f, 2.4f);
    EXPECT_GT(line->DotPositions().size(), before.size() * 3 / 2);
}

TEST_F(RenderTest, TrailStreaksBehindItsObjectAndFadesWithAge) {
    SceneObject* arrow = engine::CreateObject("arrow");
    arrow->GetTransform().SetPosition({-1.5f, -1.3f, 8});
    auto* trail = arrow->AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.5f);
    trail->SetWidth(0.3f);
    trail->SetColour(Color::White());
    FrameImage image;
    for (int frame = 0; frame <= 10; ++frame) {
        arrow->GetTransform().SetPosition({-1.5f + 0.3f * frame, -1.3f, 8});
        image = StepAndCapture();
    }
    auto brightness = [](FrameImage::Pixel p) { return p.r + p.g + p.b; };
    const Vector2 head = PixelOf({1.3f, -1.3f, 8});
    const Vector2 tail = PixelOf({-1.4f, -1.3f, 8});
    const Vector2 ahead = PixelOf({2.0f, -1.3f, 8});
    EXPECT_TRUE(Near(At(image, head), Color::White(), 12));
    // The oldest part has lived a third of the trail's time: two thirds of the way to white.
    const Color under = GradientAt(tail.y);
    EXPECT_TRUE(
        Near(At(image, tail), Blend(Color::White(), under, 1.0f - (10.0f / 60) / 0.5f), 14));
    EXPECT_LT(brightness(At(image, tail)), brightness(At(image, head)));
    EXPECT_TRUE(Near(At(image, ahead), GradientAt(ahead.y)));
}

TEST_F(RenderTest, ParticlesDrawAsDiscsWhereTheyAre) {
    SceneObject* emitter = engine::CreateObject("sparks");
    emitter->GetTransform().SetPosition({0, 4.0f, 8});
    auto* particles = emitter->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings settings;
    settings.playOnEnable = false;
    settings.startSpeed = 0.0f;
    settings.startLifetime = 10.0f;
    settings.startSize = 0.6f;
    settings.startColour = {0.0f, 0.9f, 0.9f, 1.0f};
    settings.shape.radius = 0.0f;
    ASSERT_TRUE(particles->SetSettings(settings));
    particles->Emit(1);
    const FrameImage image = StepAndCapture();
    EXPECT_TRUE(Near(At(image, PixelOf({0, 4.0f, 8})), {0.0f, 0.9f, 0.9f, 1.0f}));
    // A disc, not a square: the corner of its quad shows the background.
    const Vector2 corner = PixelOf({0.27f, 4.27f, 8});
    EXPECT_TRUE(Near(At(image, corner), GradientAt(corner.y)));
}

TEST_F(RenderTest, RadialFillShowsOnlyItsFilledHalf) {
    const FrameImage image = StepAndCapture();
    const Rect rect{30, 20, 100, 100};
    const Vector2 left{0.25f, 0.5f};
    const Vector2 right{0.75f, 0.5f};
    // The engine's own rule says which half is filled; the picture must agree with it.
    const bool leftCovered = radial->Covers(left);
    ASSERT_NE(leftCovered, radial->Covers(right));
    const Vector2 filled = PixelIn(rect, leftCovered ? left : right);
    const Vector2 empty = PixelIn(rect, leftCovered ? right : left);
    EXPECT_TRUE(Near(At(image, filled), Color::White()));
    EXPECT_TRUE(Near(At(image, empty), GradientAt(empty.y)));
}

TEST_F(RenderTest, TextDrawsInsideItsRectOnly) {
    const FrameImage image = StepAndCapture();
    // The label's rect in window pixels, inside the black panel around it.
    const Rect label{170, Height - 100.0f, 160, 60};
    const Rect panel{160, Height - 120.0f, 180, 100};
    int lit = 0;
    int litOutside = 0;
    for (int y = static_cast<int>(panel.y); y < panel.y + panel.height; ++y)
        for (int x = static_cast<int>(panel.x); x < panel.x + panel.width; ++x) {
            const FrameImage::Pixel p = image.At(x, y);
            if (p.r + p.g + p.b < 3 * 128)
                continue;
            if (label.Contains({x + 0.5f, y + 0.5f}))
                ++lit;
            else
                ++litOutside;
        }
    EXPECT_GT(lit, 100) << "the glyphs of \"Bowline\" at 32 pixels cover far more pixels";
    EXPECT_EQ(litOutside, 0);

    text->SetString("");
    const FrameImage empty = StepAndCapture();
    const Vector2 centre = label.Center();
    for (int x = static_cast<int>(label.x); x < label.x + label.width; ++x)
        EXPECT_TRUE(Near(empty.At(x, static_cast<int>(centre.y)), Color::Black())) << x;
}

TEST_F(RenderTest, CanvasGroupAlphaFadesItsImages) {
    const FrameImage image = StepAndCapture();
    const Vector2 inside = PixelIn({30, 140, 100, 60}, {0.5f, 0.5f});
    EXPECT_TRUE(Near(At(image, inside), Blend(Color::White(), Color::Black(), 0.5f)));
}

// Smoothed, the slanted outlines of the lit box blend into what is behind them; the faces
// and the background stay as they were. Without samples nothing blends.
TEST_F(RenderTest, SmoothedEdgesBlendTheOutlinesAndLeaveTheRestAsItWas) {
    renderer->SetSamples(0);
    const FrameImage plain = StepAndCapture();
    renderer->SetSamples(GlRenderer::WantedSamples);
    if (renderer->Samples() == 0)
        GTEST_SKIP() << "the driver cannot draw with several samples a pixel";
    const FrameImage smoothed = StepAndCapture();
    const Vector2 face = PixelOf({-1.2f, 2.5f, 8});
    EXPECT_TRUE(Near(At(smoothed, face), Clamped(FacingLight(BoxColour))));
    EXPECT_TRUE(Near(smoothed.At(5, 5), GradientAt(5), 2));
    int changed = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const auto a = plain.At(x, y);
            const auto b = smoothed.At(x, y);
            changed += (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b)) > 12;
        }
    // Outlines only: some pixels, but far fewer than the picture's.
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, Width * Height / 20);
    EXPECT_TRUE(GlRenderer::IsSoftwareDriver("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(GlRenderer::IsSoftwareDriver("AMD Radeon RX 6600 (radeonsi)"));
}

TEST_F(RenderTest, RenderScaleDrawsTheSceneSmallerButTheSamePicture) {
    engine::RenderSettings::Current().SetRenderScale(0.5f);
    const FrameImage image = StepAndCapture();
    EXPECT_EQ(renderer->LastStats().sceneWidth, Width / 2);
    EXPECT_EQ(renderer->LastStats().sceneHeight, Height / 2);
    ASSERT_EQ(image.width, Width);
    EXPECT_TRUE(Near(At(image, PixelOf({-1.2f, 2.5f, 8})), Clamped(FacingLight(BoxColour))));
    EXPECT_TRUE(Near(image.At(5, 0), GradientAt(0), 8));
    // The UI is drawn at the window's own resolution on top.
    const Vector2 inside = PixelIn({30, 140, 100, 60}, {0.5f, 0.5f});
    EXPECT_TRUE(Near(At(image, inside), Blend(Color::White(), Color::Black(), 0.5f)));
}

} // namespace
} // namespace app
