/*
 * Drives SceneDrawList with small scenes built in a live runtime and checks which renderers it
 * keeps, in what order and with what drawing data. A test creates objects through the fixture's
 * helpers, steps the runtime where trails or particles need time, then calls OpaqueXs or
 * SeeThroughOrder, which gather from the shared registry through the fixture's view and boil the
 * result down to numbers or names. Both gather afresh into the one list, so a test that reads the
 * list directly sees the latest gathering. FindBackground and IsGradient are checked without a
 * gathering.
 */
#include "app/render/SceneDrawList.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::SceneObject;
using engine::Vector3;

std::shared_ptr<Material> Flat(Color colour) {
    return std::make_shared<Material>("flat", colour);
}

std::shared_ptr<Material> Glass(int queue = Material::TransparentQueue) {
    auto glass = Flat({0.2f, 0.4f, 1.0f, 0.5f});
    glass->SetTransparent(true);
    glass->SetRenderQueue(queue);
    return glass;
}

std::shared_ptr<Material> Sky() {
    auto sky = std::make_shared<Material>("sky");
    sky->SetColour("_TopColor", {0.1f, 0.2f, 0.9f, 1.0f});
    sky->SetColour("_BottomColor", {0.9f, 0.5f, 0.1f, 1.0f});
    return sky;
}

/// A camera at `eye` looking along `forward` (level, up is up) through a lens wide enough to
/// see every test scene whole.
SceneView WideView(Vector3 eye, Vector3 forward) {
    SceneView view;
    view.position = eye;
    view.forward = forward;
    view.right = Vector3::Cross(Vector3::Up(), forward);
    view.up = Vector3::Up();
    // Half of 150° is 75° to a side, so at a distance of 5 the view reaches 5 tan 75°, about 18.7
    // units, from its middle. LookAt acts on a point first, then the projection.
    view.worldToClip = engine::Matrix4x4::Perspective(150.0f, 1.0f, 0.1f, 1000.0f) *
                       engine::Matrix4x4::LookAt(eye, eye + forward);
    return view;
}

/// Where a mesh draw is placed: the translation of its model matrix.
Vector3 PlaceOf(const SceneDrawList::MeshDraw& draw) {
    return {draw.model.m[12], draw.model.m[13], draw.model.m[14]};
}

class SceneDrawListTest : public ::testing::Test {
protected:
    // Hands the renderer back so that a test can disable it, scale it or destroy its owner. Mesh
    // and material may both be null: a missing material is expected to draw white in the opaque
    // queue, a missing mesh to draw nothing.
    engine::MeshRenderer* Solid(const std::string& name, std::shared_ptr<const Mesh> mesh,
                                std::shared_ptr<Material> material, Vector3 position) {
        SceneObject* object = engine::CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(std::move(mesh));
        renderer->SetMaterial(std::move(material));
        return renderer;
    }

    engine::SpriteRenderer* Picture(const std::string& name, Vector3 position, int order) {
        SceneObject* object = engine::CreateObject(name);
        object->GetTransform().SetPosition(position);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(std::make_shared<engine::Sprite>(name, texture));
        sprite->SetSortingOrder(order);
        return sprite;
    }

    const SceneDrawList& Gather() {
        list.Gather(engine::RenderRegistry::Shared(), view);
        return list;
    }

    /// The x of every opaque draw, in drawing order.
    std::vector<float> OpaqueXs() {
        std::vector<float> xs;
        for (const auto& draw : Gather().Opaque())
            xs.push_back(PlaceOf(draw).x);
        return xs;
    }

    /// What the see-through pass draws, in order: meshes by their place's z, the rest by the
    /// name of their object.
    std::vector<std::string> SeeThroughOrder() {
        std::vector<std::string> names;
        for (const auto& item : Gather().SeeThrough())
            names.push_back(std::visit(
                [](const auto& what) -> std::string {
                    // A mesh draw is handled apart from the other kinds, which are reached through
                    // pointers and named by their owner. Its z is cut to a whole number, so 9.0
                    // reads "mesh 9".
                    if constexpr (std::is_same_v<std::decay_t<decltype(what)>,
                                                 SceneDrawList::MeshDraw>)
                        return "mesh " + std::to_string(static_cast<int>(PlaceOf(what).z));
                    else
                        return what->Owner().Name();
                },
                item));
        return names;
    }

    engine::Runtime runtime;
    SceneView view = WideView({0, 0, 0}, {0, 0, 1});
    SceneDrawList list;
    std::shared_ptr<const Mesh> box = Mesh::Box({1, 1, 1});
    std::shared_ptr<const Mesh> ball = Mesh::Sphere(0.5f, 6);
    std::shared_ptr<const engine::Texture> texture = std::make_shared<engine::Texture>("dot", 4, 4);
};

TEST_F(SceneDrawListTest, LeavesOutRenderersThatShowNothing) {
    // The one mesh expected to come through. The others stand at an x of their own, so one that
    // slips in shows up by its number in the failing list.
    Solid("live", box, Flat(Color::White()), {0, 0, 5});
    Solid("disabled", box, nullptr, {1, 0, 5})->SetEnabled(false);
    Solid("sleeping", box, nullptr, {2, 0, 5})->Owner().SetActive(false);
    Solid("no mesh", nullptr, nullptr, {3, 0, 5});
    Solid("no triangles", std::make_shared<Mesh>(), nullptr, {4, 0, 5});
    // This box has triangles and is left out for its gradient material: such a mesh counts as the
    // background, not as an opaque draw.
    Solid("sky", box, Sky(), {5, 0, 5});
    Solid("empty glass", std::make_shared<Mesh>(), Glass(), {6, 0, 5});
    engine::DestroyNow(&Solid("destroyed", box, nullptr, {7, 0, 5})->Owner());
    engine::CreateObject("skinned")->AddComponent<engine::SkinnedMeshRenderer>();

    engine::CreateObject("no points")->AddComponent<engine::LineRenderer>();
    engine::CreateObject("no trail")->AddComponent<engine::TrailRenderer>()->SetEmitting(false);
    engine::CreateObject("no particles")->AddComponent<engine::ParticleSystem>()->Stop(true);
    engine::CreateObject("no sprite")->AddComponent<engine::SpriteRenderer>();
    engine::CreateObject("no picture")
        ->AddComponent<engine::SpriteRenderer>()
        ->SetSprite(std::make_shared<engine::Sprite>("blank", nullptr));
    Picture("hidden sprite", {0, 0, 3}, 0)->Owner().SetActive(false);
    Picture("sprite", {0, 0, 3}, 0);
    // The step gives trails and particle systems a frame in which to make something, so the lists
    // below show that the silent ones stayed empty.
    runtime.Step(0.1f);

    EXPECT_EQ(OpaqueXs(), (std::vector<float>{0}));
    EXPECT_EQ(SeeThroughOrder(), (std::vector<std::string>{"sprite"}));
}

TEST_F(SceneDrawListTest, OpaqueMeshesGoByQueueThenMeshWithTheirPlaceAndColour) {
    const Color red{1, 0, 0, 1};
    // Each call to Flat makes a new material, yet the red boxes are expected side by side: what
    // brings them together is the mesh, not the material object.
    Solid("box", box, Flat(red), {0, 0, 5});
    Solid("ball", ball, nullptr, {1, 0, 5});
    Solid("box", box, Flat(red), {2, 0, 5});
    auto early = Flat(red);
    early->SetRenderQueue(Material::BackgroundQueue);
    Solid("early ball", ball, early, {3, 0, 5});
    // A negative scale on one axis reverses the triangles' winding, so this box is kept apart from
    // the unmirrored ones. It went live before the last box but is expected after it.
    Solid("mirrored box", box, Flat(red), {4, 0, 5})->GetTransform().SetLocalScale({-1, 1, 1});
    Solid("box", box, Flat(red), {5, 0, 5});

    const std::vector<float> xs = OpaqueXs();
    ASSERT_EQ(xs.size(), 6u);
    EXPECT_EQ(xs.front(), 3) << "a lower queue is drawn first";
    // The boxes come together, as they went live, the mirrored one after them.
    const auto at = [&](float x) { return std::find(xs.begin(), xs.end(), x) - xs.begin(); };
    // The ball at x = 1 may fall before or after the boxes, and offsets from the first box leave
    // that open. With the ball last the list reads 3, 0, 2, 5, 4, 1.
    EXPECT_EQ(at(2), at(0) + 1);
    EXPECT_EQ(at(5), at(0) + 2);
    EXPECT_EQ(at(4), at(0) + 3);

    for (const auto& draw : list.Opaque()) {
        const float x = PlaceOf(draw).x;
        EXPECT_EQ(draw.mesh, x == 1 || x == 3 ? ball : box) << x;
        EXPECT_EQ(draw.mirrored, x == 4) << x;
        EXPECT_EQ(draw.queue, x == 3 ? Material::BackgroundQueue : Material::OpaqueQueue) << x;
        EXPECT_EQ(draw.colour, x == 1 ? Color::White() : red) << x;
        EXPECT_EQ(draw.deformedBy, nullptr);
    }
}

TEST_F(SceneDrawListTest, OnlyASkinnedMeshWhoseShapesAreAppliedIsDeformed) {
    auto sliding = std::make_shared<Mesh>(*Mesh::Box({1, 1, 1}));
    sliding->AddBlendShape("Slide", std::vector<Vector3>(sliding->VertexCount(), {1, 0, 0}));
    Solid("plain", sliding, nullptr, {0, 0, 5});
    auto skinned = [&](float x) {
        SceneObject* object = engine::CreateObject("skinned");
        object->GetTransform().SetPosition({x, 0, 5});
        auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
        renderer->SetMesh(sliding);
        return renderer;
    };
    // Another mesh goes live between the plain renderer and the resting skinned one, so it takes
    // grouping by mesh to make those two neighbours below.
    Solid("other", box, nullptr, {1, 0, 5});
    skinned(2);
    auto* drawn = skinned(3);
    drawn->SetBlendShapeWeight("Slide", 40.0f);

    const std::vector<float> xs = OpaqueXs();
    ASSERT_EQ(xs.size(), 4u);
    // At rest it shares the plain renderer's instances.
    const auto at = [&](float x) { return std::find(xs.begin(), xs.end(), x) - xs.begin(); };
    EXPECT_EQ(at(2), at(0) + 1);
    for (const auto& draw : list.Opaque())
        EXPECT_EQ(draw.deformedBy, PlaceOf(draw).x == 3 ? drawn : nullptr) << PlaceOf(draw).x;
}

TEST_F(SceneDrawListTest, SeeThroughComesBackToFrontByQueueThenSortingOrder) {
    // Each kind at its own depth; a line is as far as the middle of its points, wherever its
    // object stands.
    Solid("glass", box, Glass(), {0, 0, 9});
    Solid("glass", box, Glass(), {0, 0, 3});
    auto marked = Flat({1, 1, 1, 1});
    marked->SetRenderQueue(Material::TransparentQueue); // see-through by its queue alone
    Solid("marked", ball, marked, {0, 0, 6});
    Solid("late glass", box, Glass(Material::TransparentQueue + 100), {0, 0, 1});
    Solid("solid", box, nullptr, {0, 0, 4});

    SceneObject* lineObject = engine::CreateObject("line");
    // The middle of z 2 and z 12 is 7, which puts the line between the trail at 8 and the ball at
    // 6.
    lineObject->AddComponent<engine::LineRenderer>()->SetPositions({{-1, 0, 2}, {1, 0, 12}});

    SceneObject* trailObject = engine::CreateObject("trail");
    trailObject->GetTransform().SetPosition({0, 0, 8});
    trailObject->AddComponent<engine::TrailRenderer>()->SetTime(10.0f);

    SceneObject* sparks = engine::CreateObject("sparks");
    sparks->GetTransform().SetPosition({0, 0, 5});
    auto* system = sparks->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings settings;
    settings.startLifetime = 10.0f;
    settings.startSpeed = 0.0f;
    settings.emissionRate = 0.0f;
    ASSERT_TRUE(system->SetSettings(settings));
    system->Emit(3);

    Picture("sprite", {0, 0, 4}, 0);
    // From the origin these two sit at depths that contradict their sorting order, to show that
    // the order wins: the farthest is drawn late and the nearest first.
    Picture("on top", {0, 0, 20}, 1);
    Picture("underneath", {0, 0, 0.5f}, -1);
    runtime.Step(0.1f);

    // From z = 30 a thing's depth is 30 minus its z, so the glass at 3 lies 27 away and the one at
    // 9 lies 21, and the middle of the list turns round. The ends stay: "underneath" and "on top"
    // are held by their sorting order, and "mesh 1" comes last because its queue is 100 higher,
    // though at depth 29 it is farther than the other glass.
    const struct {
        const char* name;
        SceneView view;
        std::vector<std::string> order;
    } cases[] = {
        {"from the origin looking down +z",
         WideView({0, 0, 0}, {0, 0, 1}),
         {"underneath", "mesh 9", "trail", "line", "mesh 6", "sparks", "sprite", "mesh 3", "on top",
          "mesh 1"}},
        {"from beyond the scene looking back",
         WideView({0, 0, 30}, {0, 0, -1}),
         {"underneath", "mesh 3", "sprite", "sparks", "mesh 6", "line", "trail", "mesh 9", "on top",
          "mesh 1"}},
    };
    for (const auto& c : cases) {
        view = c.view;
        EXPECT_EQ(SeeThroughOrder(), c.order) << c.name;
        EXPECT_EQ(OpaqueXs(), (std::vector<float>{0})) << c.name << ": only the solid box";
    }
}

TEST_F(SceneDrawListTest, TheBackgroundIsTheFirstGradientMaterial) {
    EXPECT_EQ(SceneDrawList::FindBackground(engine::RenderRegistry::Shared()), nullptr);
    Solid("plain", box, Flat(Color::White()), {0, 0, 5});
    auto first = Sky();
    Solid("sky", box, first, {0, 0, 50});
    // Both skies qualify. The one that went live earlier is expected, compared by address because
    // the two materials are alike.
    Solid("second sky", box, Sky(), {0, 0, 60});
    EXPECT_EQ(SceneDrawList::FindBackground(engine::RenderRegistry::Shared()), first.get());

    const struct {
        bool top;
        bool bottom;
        bool gradient;
    } cases[] = {
        {false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        Material material("m");
        if (c.top)
            material.SetColour("_TopColor", Color::White());
        if (c.bottom)
            material.SetColour("_BottomColor", Color::Black());
        EXPECT_EQ(SceneDrawList::IsGradient(material), c.gradient) << c.top << c.bottom;
    }
}

// Whatever lies wholly outside the view goes no further, counted; what only reaches into it,
// by its band's width or by its blend shapes, stays.
TEST_F(SceneDrawListTest, LeavesOutWhatLiesWhollyOutsideTheView) {
    // The view's right side passes x = 5 tan 75° at z = 5.
    const float edge = 5.0f * std::tan(75.0f * 3.14159265f / 180.0f);
    Solid("ahead", box, nullptr, {0, 0, 5});
    Solid("aside", box, nullptr, {100, 0, 5});
    Solid("behind", box, nullptr, {0, 0, -10});
    Solid("glass aside", box, Glass(), {100, 0, 5});
    // Modelled far aside, slid into the view by its shape.
    auto sliding = std::make_shared<Mesh>(*Mesh::Box({1, 1, 1}));
    // The offset of -100 cancels the object's place at x = 100, so at full weight the box appears
    // at x = 0. Judged by its unshifted bounds it would be left out.
    sliding->AddBlendShape("Slide", std::vector<Vector3>(sliding->VertexCount(), {-100, 0, 0}));
    SceneObject* slid = engine::CreateObject("slid");
    slid->GetTransform().SetPosition({100, 0, 5});
    auto* skinned = slid->AddComponent<engine::SkinnedMeshRenderer>();
    skinned->SetMesh(sliding);
    skinned->SetBlendShapeWeight("Slide", 100.0f);

    auto line = [&](const std::string& name, float x, float width) {
        engine::LineRenderer* drawn =
            engine::CreateObject(name)->AddComponent<engine::LineRenderer>();
        drawn->SetPositions({{x, 0, 5}, {x, 1, 5}});
        drawn->SetWidth(width);
        return drawn;
    };
    // These lines run 0.6 past the edge. Half of width 2 brings a band 0.4 inside, while half of
    // width 0.2 leaves it 0.5 outside.
    line("wide band reaching in", edge + 0.6f, 2.0f);
    line("narrow band outside", edge + 0.6f, 0.2f);
    line("dots reaching in", edge + 0.6f, 2.0f)->SetDotted(true);
    SceneObject* trail = engine::CreateObject("trail aside");
    trail->GetTransform().SetPosition({100, 0, 8});
    trail->AddComponent<engine::TrailRenderer>()->SetTime(10.0f);
    runtime.Step(0.1f);
    // Moving the trail between two steps gives it a length, so that it is left out for where it
    // lies and not for being empty.
    trail->GetTransform().SetPosition({100, 1, 8});
    runtime.Step(0.1f);

    std::vector<float> xs = OpaqueXs();
    std::sort(xs.begin(), xs.end());
    // The 100 belongs to the slid box: its model matrix still holds the object's place, as the
    // blend shape moves vertices and not the matrix.
    EXPECT_EQ(xs, (std::vector<float>{0, 100})) << "the box ahead and the slid one";
    std::vector<std::string> seeThrough = SeeThroughOrder();
    std::sort(seeThrough.begin(), seeThrough.end());
    EXPECT_EQ(seeThrough, (std::vector<std::string>{"dots reaching in", "wide band reaching in"}));
    // The five are the box aside, the box behind, the glass aside, the narrow band and the trail.
    // Two gatherings have run by now, so 5 rather than 10 also shows that the count starts over
    // with each.
    EXPECT_EQ(list.OutsideView(), 5u);
}

} // namespace
} // namespace app
