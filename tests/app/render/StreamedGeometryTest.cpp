/*
 * Checks the vertices, indices and batches that StreamedGeometry builds from trails, lines,
 * particles and sprites. A test makes a renderer through the fixture's helpers, adds it to the
 * fixture's one geometry and reads the arrays back. What is added piles up until Clear, so a check
 * that counts from vertex 0 has to start from a cleared geometry. Renderers are handed over one by
 * one, not looked up in the scene, so objects left from an earlier case do not get in. Bands and
 * discs are built for a given view, while a sprite is added without one.
 */
#include "app/render/StreamedGeometry.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;
using Vertex = StreamedGeometry::Vertex;

Vector3 PositionOf(const Vertex& vertex) {
    return {vertex.position[0], vertex.position[1], vertex.position[2]};
}

Color ColourOf(const Vertex& vertex) {
    return {vertex.colour[0], vertex.colour[1], vertex.colour[2], vertex.colour[3]};
}

class StreamedGeometryTest : public ::testing::Test {
protected:
    /// An arrow flying one unit along x a quarter-second frame, ten units in front of the
    /// camera, with a trail whose points live a second.
    engine::TrailRenderer* Arrow(int frames) {
        SceneObject* arrow = engine::CreateObject("arrow");
        arrow->GetTransform().SetPosition({0, 0, 10});
        auto* trail = arrow->AddComponent<engine::TrailRenderer>();
        trail->SetTime(1.0f);
        trail->SetWidth(0.2f);
        trail->SetMinVertexDistance(0.0f);
        trail->SetColour(TrailColour);
        for (int i = 0; i < frames; ++i) {
            // The move comes before the step, so point i lies at x = i + 1 and the last point is
            // where the object stands: four frames give x = 1, 2, 3, 4.
            arrow->GetTransform().Translate({1, 0, 0});
            runtime.Step(0.25f);
        }
        return trail;
    }

    engine::LineRenderer* Line(std::vector<Vector3> points, float width) {
        auto* line = engine::CreateObject("line")->AddComponent<engine::LineRenderer>();
        line->SetPositions(std::move(points));
        line->SetWidth(width);
        return line;
    }

    engine::SpriteRenderer* Sprite(std::shared_ptr<const engine::Texture> picture,
                                   engine::Rect rect = {0, 0, 4, 2}) {
        SceneObject* object = engine::CreateObject("sprite");
        object->GetTransform().SetPosition({0, 0, 5});
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        // The pivot in the middle and the fixed size of 2 by 1 put the corners at x ±1 and y ±0.5,
        // whatever part of the picture is shown.
        sprite->SetSprite(std::make_shared<engine::Sprite>("part", std::move(picture), rect,
                                                           engine::Vector2{0.5f, 0.5f}));
        sprite->SetSize({2, 1});
        return sprite;
    }

    /// Every pair of band vertices straddles its point square to the line and to the way
    /// to the camera, `width` apart.
    void ExpectBandFacing(const SceneView& seen, const std::vector<Vector3>& points, float width,
                          const std::string& what) {
        // Reads the geometry from vertex 0 on, so it must hold this band and nothing else: vertex
        // 2i on one side of point i and 2i + 1 on the other.
        const auto& vertices = geometry.Vertices();
        ASSERT_EQ(vertices.size(), 2 * points.size()) << what;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector3 left = PositionOf(vertices[2 * i]);
            const Vector3 right = PositionOf(vertices[2 * i + 1]);
            const Vector3 across = right - left;
            // The line's direction at a point runs from the point before to the one after, and an
            // end uses itself for the missing neighbour. For (-1, 0, 5), (0, 0.5, 5), (1, 0, 5)
            // the direction at the middle is (2, 0, 0), so the bend is split evenly. At least two
            // points are needed, or there is no direction to measure against.
            const Vector3 along =
                (points[i + 1 < points.size() ? i + 1 : i] - points[i == 0 ? 0 : i - 1])
                    .Normalized();
            EXPECT_TRUE(Vector3::ApproxEqual((left + right) * 0.5f, points[i], 1e-5f))
                << what << " " << i;
            EXPECT_NEAR(across.Magnitude(), width, 1e-5f) << what << " " << i;
            EXPECT_NEAR(Vector3::Dot(across, along), 0.0f, 1e-5f) << what << " " << i;
            EXPECT_NEAR(Vector3::Dot(across, (seen.position - points[i]).Normalized()), 0.0f, 1e-5f)
                << what << " " << i;
        }
    }

    // An alpha below 1 shows whether fading multiplies the colour's own alpha or replaces it.
    static constexpr Color TrailColour{1.0f, 0.5f, 0.0f, 0.8f};
    engine::Runtime runtime;
    SceneView view; // at the origin, looking down +z
    StreamedGeometry geometry;
    std::shared_ptr<const engine::Texture> picture =
        std::make_shared<engine::Texture>("picture", 8, 4);
    std::shared_ptr<const engine::Texture> otherPicture =
        std::make_shared<engine::Texture>("other", 8, 4);
};

TEST_F(StreamedGeometryTest, ATrailIsABandOfTwoVerticesAPointFadingWithAge) {
    engine::TrailRenderer* trail = Arrow(4);
    ASSERT_EQ(trail->Points().size(), 4u);
    const double now = runtime.GetTime().GameTime();

    // The object has not moved since its last point, so no further pair is added at its place and
    // four points give eight vertices.
    geometry.AddTrail(view, *trail, now);
    std::vector<Vector3> points;
    for (const auto& point : trail->Points())
        points.push_back(point.position);
    ExpectBandFacing(view, points, 0.2f, "trail");
    EXPECT_EQ(geometry.Indices().size(), 6u * 3);
    ASSERT_EQ(geometry.Batches().size(), 1u);
    EXPECT_EQ(geometry.Batches()[0].count, 18u);
    EXPECT_EQ(geometry.Batches()[0].texture, nullptr);

    // Points a quarter, a half, three quarters and a whole second old, of a second's life.
    const auto alphas = [&](double at) {
        geometry.Clear();
        geometry.AddTrail(view, *trail, at);
        std::vector<float> out;
        for (std::size_t i = 0; i < geometry.Vertices().size(); i += 2) {
            const Color left = ColourOf(geometry.Vertices()[i]);
            EXPECT_EQ(left, ColourOf(geometry.Vertices()[i + 1]));
            EXPECT_EQ((Color{left.r, left.g, left.b, TrailColour.a}), TrailColour);
            out.push_back(left.a);
        }
        return out;
    };
    const std::vector<float> fresh = alphas(now);
    const std::vector<float> later = alphas(now + 0.5);
    // Alpha is 0.8 times the share of life left. The points were recorded 0.75, 0.5, 0.25 and 0
    // seconds before now, leaving 0.25, 0.5, 0.75 and 1 of it, hence 0.2 up to 0.8. Half a second
    // on, the oldest is 1.25 seconds old and stays at 0 rather than going negative, while the
    // third gives 0.8 × 0.25 = 0.2.
    const std::vector<float> expectedFresh = {0.2f, 0.4f, 0.6f, 0.8f};
    const std::vector<float> expectedLater = {0.0f, 0.0f, 0.2f, 0.4f};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(fresh[i], expectedFresh[i], 1e-5f) << i;
        EXPECT_NEAR(later[i], expectedLater[i], 1e-5f) << "half a second on, " << i;
    }
}

TEST_F(StreamedGeometryTest, AnEmittingTrailReachesOnToItsObject) {
    engine::TrailRenderer* trail = Arrow(3);
    trail->GetTransform().Translate({0.5f, 0, 0}); // moved since the last point was recorded
    geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
    ASSERT_EQ(geometry.Vertices().size(), 2u * 4);
    // The recorded points stand at x = 1, 2, 3, so the fourth pair, vertices 6 and 7, is the one
    // added at the object, now at 3.5. It has no age yet and keeps the full colour.
    const Vertex& head = geometry.Vertices()[6];
    EXPECT_TRUE(Vector3::ApproxEqual((PositionOf(head) + PositionOf(geometry.Vertices()[7])) * 0.5f,
                                     {3.5f, 0, 10}, 1e-5f));
    EXPECT_EQ(ColourOf(head), TrailColour);

    trail->SetEmitting(false);
    geometry.Clear();
    geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
    EXPECT_EQ(geometry.Vertices().size(), 2u * 3) << "not emitting, it ends at its last point";
}

TEST_F(StreamedGeometryTest, ALineIsABandTurnedToFaceTheCamera) {
    const std::vector<Vector3> points = {{-1, 0, 5}, {0, 0.5f, 5}, {1, 0, 5}};
    SceneView above;
    above.position = {0, 10, 5};
    above.forward = {0, -1, 0};
    // Looking straight down, the view's up cannot be the world's up, which is parallel to forward,
    // so it is set to +z.
    above.up = {0, 0, 1};
    SceneView aside;
    aside.position = {3, 2, -4};
    aside.forward = (Vector3{0, 0, 5} - aside.position).Normalized();
    const struct {
        const char* name;
        SceneView seen;
    } cases[] = {{"from the front", view}, {"from above", above}, {"from aside", aside}};
    for (const auto& c : cases) {
        geometry.Clear();
        geometry.AddLine(c.seen, *Line(points, 0.3f));
        ExpectBandFacing(c.seen, points, 0.3f, c.name);
        EXPECT_EQ(geometry.Indices().size(), 12u) << c.name;
        for (const Vertex& vertex : geometry.Vertices())
            EXPECT_EQ(vertex.shape, StreamedGeometry::Solid) << c.name;
    }
}

TEST_F(StreamedGeometryTest, ALineSeenEndOnLiesAcrossTheView) {
    SceneView endOn;
    endOn.position = {0, 0, -5};
    // The line points straight at the camera, so the product of the two directions is zero and
    // gives no way across. The band falls back on the view's right, set to +y here so that the
    // offset of 0.4 along y can be told from one along x.
    endOn.right = {0, 1, 0};
    geometry.AddLine(endOn, *Line({{0, 0, 5}, {0, 0, 6}}, 0.4f));
    ASSERT_EQ(geometry.Vertices().size(), 4u);
    EXPECT_TRUE(Vector3::ApproxEqual(PositionOf(geometry.Vertices()[1]) -
                                         PositionOf(geometry.Vertices()[0]),
                                     {0, 0.4f, 0}, 1e-5f));
}

TEST_F(StreamedGeometryTest, DotsAndParticlesAreOneCameraFacingDiscEach) {
    engine::LineRenderer* dotted = Line({{0, 0, 5}, {1, 0, 5}}, 0.2f);
    dotted->SetDotted(true);
    // One unit of line at a spacing of 0.5 gives dots at x = 0, 0.5 and 1, both ends included.
    dotted->SetDotSpacing(0.5f);
    dotted->SetColour({1, 0, 1, 1});
    geometry.AddLine(view, *dotted);
    EXPECT_EQ(geometry.Vertices().size(), 4u * 3);

    SceneObject* sparks = engine::CreateObject("sparks");
    sparks->GetTransform().SetPosition({0, 0, 10});
    auto* system = sparks->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings settings;
    settings.startLifetime = 10.0f;
    settings.startSpeed = 0.0f;
    // Sizes from a range and places in a sphere make the particles differ, so a mix-up of their
    // order or data would show. No speed, no emission and a long life keep the six as they were
    // emitted.
    settings.startSize = {0.2f, 0.6f};
    settings.startColour = {0.5f, 1.0f, 0.5f, 1.0f};
    settings.emissionRate = 0.0f;
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 3.0f;
    ASSERT_TRUE(system->SetSettings(settings));
    const Color tint{1, 1, 1, 0.5f};
    system->SetMaterial(std::make_shared<engine::Material>("tint", tint));
    system->Emit(6);
    runtime.Step(0.1f);
    // Added without clearing, so the three dots stay in front as quads 0 to 2 and the particles
    // follow as quads 3 to 8.
    geometry.AddParticles(view, *system);

    const auto& vertices = geometry.Vertices();
    ASSERT_EQ(vertices.size(), 4u * (3 + 6));
    EXPECT_EQ(geometry.Indices().size(), 6u * (3 + 6));
    ASSERT_EQ(geometry.Batches().size(), 1u) << "dots and particles share one batch";
    // The coordinates run from -1 to 1 across the quad, with 0 at the disc's centre, and go round
    // from the lower left corner by the lower right.
    const float us[4] = {-1, 1, 1, -1};
    const float vs[4] = {-1, -1, 1, 1};
    float farthest = INFINITY;
    for (std::size_t quad = 0; quad < 9; ++quad) {
        const Vertex* corner = &vertices[4 * quad];
        const Vector3 centre = (PositionOf(corner[0]) + PositionOf(corner[2])) * 0.5f;
        const Vector3 side = PositionOf(corner[1]) - PositionOf(corner[0]);
        const Vector3 rise = PositionOf(corner[3]) - PositionOf(corner[0]);
        // Square to the view: along the camera's right and up.
        EXPECT_NEAR(Vector3::Dot(side, view.forward), 0.0f, 1e-5f) << quad;
        EXPECT_NEAR(Vector3::Dot(rise, view.forward), 0.0f, 1e-5f) << quad;
        EXPECT_NEAR(side.Magnitude(), rise.Magnitude(), 1e-5f) << quad;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(corner[i].shape, StreamedGeometry::SoftDisc);
            EXPECT_EQ(corner[i].uv[0], us[i]);
            EXPECT_EQ(corner[i].uv[1], vs[i]);
        }
        if (quad < 3) {
            EXPECT_NEAR(side.Magnitude(), 0.2f, 1e-5f) << "a dot is as wide as the line";
            EXPECT_TRUE(Vector3::ApproxEqual(centre, {0.5f * static_cast<float>(quad), 0, 5}));
            EXPECT_EQ(ColourOf(corner[0]), (Color{1, 0, 1, 1}));
            continue;
        }
        // Particles come farthest first, each as wide as it is big, tinted by the material.
        const float depth = view.DepthOf(centre);
        EXPECT_LE(depth, farthest) << quad;
        farthest = depth;
        // Sorting by depth breaks the link between quad number and particle number, so the
        // particle is looked up by its place. If none were found, the size and colour checks would
        // not run, which is why a match is demanded afterwards.
        bool matched = false;
        for (const auto& particle : system->Particles())
            if (Vector3::ApproxEqual(system->WorldPosition(particle), centre, 1e-4f)) {
                matched = true;
                EXPECT_NEAR(side.Magnitude(), particle.size, 1e-5f) << quad;
                EXPECT_EQ(ColourOf(corner[0]), system->ColourOf(particle) * tint);
            }
        EXPECT_TRUE(matched) << "quad " << quad << " sits on a particle";
    }
}

TEST_F(StreamedGeometryTest, ASpriteIsAQuadOfItsPartOfThePicture) {
    // The right half of an 8×4 picture, rows counted from the top.
    geometry.AddSprite(*Sprite(picture, {4, 0, 4, 4}));
    const auto& vertices = geometry.Vertices();
    ASSERT_EQ(vertices.size(), 4u);
    const Vector3 corners[4] = {{-1, -0.5f, 5}, {1, -0.5f, 5}, {1, 0.5f, 5}, {-1, 0.5f, 5}};
    // The part spans columns 4 to 8 of 8, so u runs from 0.5 to 1. With rows counted from the top,
    // the lower corners get v = 1 and the upper ones v = 0.
    const float us[4] = {0.5f, 1, 1, 0.5f};
    const float vs[4] = {1, 1, 0, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Vector3::ApproxEqual(PositionOf(vertices[i]), corners[i])) << i;
        EXPECT_FLOAT_EQ(vertices[i].uv[0], us[i]) << i;
        EXPECT_FLOAT_EQ(vertices[i].uv[1], vs[i]) << i;
        EXPECT_EQ(vertices[i].shape, StreamedGeometry::Picture);
    }
    EXPECT_EQ(geometry.Indices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(geometry.Batches().size(), 1u);
    EXPECT_EQ(geometry.Batches()[0].texture, picture);
}

TEST_F(StreamedGeometryTest, BatchesSplitForAnotherShapeOrPictureOrWhenEnded) {
    const std::vector<Vector3> band = {{0, 0, 5}, {1, 0, 5}};
    geometry.AddSprite(*Sprite(picture));
    geometry.AddSprite(*Sprite(picture));
    geometry.AddLine(view, *Line(band, 0.1f)); // a solid band after pictures
    geometry.AddLine(view, *Line(band, 0.1f));
    engine::LineRenderer* dotted = Line(band, 0.1f);
    dotted->SetDotted(true);
    dotted->SetDotSpacing(1.0f);
    geometry.AddLine(view, *dotted); // two discs after bands
    geometry.AddSprite(*Sprite(otherPicture));
    geometry.AddSprite(*Sprite(picture)); // another picture
    // Ends the run by hand: the next sprite has the same picture and shape and would otherwise
    // join the batch.
    geometry.EndBatch();                  // a mesh drawn in between
    geometry.AddSprite(*Sprite(picture));

    const auto& batches = geometry.Batches();
    // Both first and count are measured in indices. A sprite, a two-point band and a disc come to
    // six each, so two sprites fill 0 to 11, two bands 12 to 23 and the two dots 24 to 35. Bands
    // and discs both have no texture and are split by shape alone, while the fourth and fifth
    // batches have one shape and are split by picture alone.
    const struct {
        std::size_t first;
        std::size_t count;
        std::shared_ptr<const engine::Texture> texture;
        float shape;
    } expected[] = {
        {0, 12, picture, StreamedGeometry::Picture},
        {12, 12, nullptr, StreamedGeometry::Solid},
        {24, 12, nullptr, StreamedGeometry::SoftDisc},
        {36, 6, otherPicture, StreamedGeometry::Picture},
        {42, 6, picture, StreamedGeometry::Picture},
        {48, 6, picture, StreamedGeometry::Picture},
    };
    ASSERT_EQ(batches.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(batches[i].first, expected[i].first) << i;
        EXPECT_EQ(batches[i].count, expected[i].count) << i;
        EXPECT_EQ(batches[i].texture, expected[i].texture) << i;
        EXPECT_EQ(batches[i].shape, expected[i].shape) << i;
        // The batch's shape is every one of its vertices' shape.
        for (std::size_t k = batches[i].first; k < batches[i].first + batches[i].count; ++k)
            EXPECT_EQ(geometry.Vertices()[geometry.Indices()[k]].shape, batches[i].shape) << i;
    }
    EXPECT_EQ(geometry.Indices().size(), 54u);

    geometry.Clear();
    EXPECT_TRUE(geometry.Vertices().empty());
    EXPECT_TRUE(geometry.Batches().empty());
    geometry.AddSprite(*Sprite(otherPicture));
    EXPECT_EQ(geometry.Batches().size(), 1u) << "a cleared frame starts afresh";
}

TEST_F(StreamedGeometryTest, RenderersWithNothingToShowMakeNothing) {
    // The work sits in functions so that a case builds its objects when its turn comes, just after
    // the clearing, and not while the table is filled.
    const struct {
        const char* name;
        std::function<void()> add;
    } cases[] = {
        {"a trail without points",
         [&] {
             // No step is run, so no point is recorded. The trail does emit, but the object's
             // place by itself makes no band.
             auto* trail = engine::CreateObject("still")->AddComponent<engine::TrailRenderer>();
             geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
         }},
        {"a trail of one point",
         [&] {
             engine::TrailRenderer* trail = Arrow(1);
             trail->SetEmitting(false);
             geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
         }},
        {"a trail whose time is 0",
         [&] {
             engine::TrailRenderer* trail = Arrow(3);
             // Set after the flight, when the points were recorded under a life of one second, so
             // the case is about the zero time and not about a trail that had no chance to record.
             trail->SetTime(0.0f);
             geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
         }},
        {"a trail of no width",
         [&] {
             engine::TrailRenderer* trail = Arrow(3);
             trail->SetWidth(0.0f);
             geometry.AddTrail(view, *trail, runtime.GetTime().GameTime());
         }},
        {"a line without points", [&] { geometry.AddLine(view, *Line({}, 0.1f)); }},
        {"a line of one point",
         [&] {
             geometry.AddLine(view, *Line({{0, 0, 5}}, 0.1f));
         }},
        {"a line of no width",
         [&] {
             geometry.AddLine(view, *Line({{0, 0, 5}, {1, 0, 5}}, 0.0f));
         }},
        {"a dotted line without points",
         [&] {
             engine::LineRenderer* line = Line({}, 0.1f);
             line->SetDotted(true);
             geometry.AddLine(view, *line);
         }},
        {"a particle system without particles",
         [&] {
             auto* system = engine::CreateObject("fx")->AddComponent<engine::ParticleSystem>();
             system->Stop(true);
             geometry.AddParticles(view, *system);
         }},
        {"a sprite without a sprite",
         [&] {
             geometry.AddSprite(
                 *engine::CreateObject("bare")->AddComponent<engine::SpriteRenderer>());
         }},
        {"a sprite without a picture", [&] { geometry.AddSprite(*Sprite(nullptr)); }},
    };
    for (const auto& c : cases) {
        geometry.Clear();
        c.add();
        EXPECT_TRUE(geometry.Vertices().empty()) << c.name;
        EXPECT_TRUE(geometry.Indices().empty()) << c.name;
        EXPECT_TRUE(geometry.Batches().empty()) << c.name;
    }
}

} // namespace
} // namespace app
