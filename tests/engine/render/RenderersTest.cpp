/*
 * Puts the render components, their registry, materials and render settings through their setters
 * and checks what they then report, with nothing drawn. Objects are made while a Runtime exists,
 * and Runtime::Step is called where ageing or end-of-frame destruction matters. The registry and
 * the settings are shared between tests: the registry has to be empty again when a runtime ends,
 * and the settings test resets them at its start and before its last checks. Trail and dot
 * distances are mostly exact binary fractions, so positions and expiry come out without rounding.
 */
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// The runtime must exist before anything calls CreateObject. Fixtures derived from this one create
// objects in their member initialisers, which run after this base is built.
class RenderersTest : public ::testing::Test {
protected:
    Runtime runtime;
    // One registry serves the whole process, so the absolute counts below hold only because the
    // previous test's runtime emptied it.
    RenderRegistry& registry = RenderRegistry::Shared();
};

TEST_F(RenderersTest, RegistryListsOnlyLiveRenderersInTheOrderTheyWentLive) {
    SceneObject* a = CreateObject("a");
    SceneObject* b = CreateObject("b");
    SceneObject* sleeping = CreateObject("sleeping");
    sleeping->SetActive(false);
    auto* first = a->AddComponent<MeshRenderer>();
    auto* second = b->AddComponent<MeshRenderer>();
    auto* third = a->AddComponent<MeshRenderer>();
    // Its object is inactive, so this renderer is never live: the total below is three meshes and
    // one sprite, not five.
    sleeping->AddComponent<MeshRenderer>();
    a->AddComponent<SpriteRenderer>();
    // Read afresh after each change: a leaver's place is closed on the next read.
    const auto meshes = [this] { return registry.All<MeshRenderer>(); };
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{first, second, third}));
    EXPECT_EQ(registry.All<SpriteRenderer>().size(), 1u);
    EXPECT_EQ(registry.Count(), 4u);

    first->SetEnabled(false);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{second, third}));
    first->SetEnabled(true); // back at the end
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{second, third, first}));

    // Turning the object off takes its renderer out just as disabling the renderer does, so second
    // goes and the other two close up.
    b->SetActive(false);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{third, first}));
    Destroy(third); // still listed until the end of the frame
    EXPECT_EQ(meshes().size(), 2u);
    // Destroy waits for the end of a frame, and this step supplies one. DestroyNow below needs no
    // step, and takes the sprite on the same object with it.
    runtime.Step(0.02f);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{first}));
    DestroyNow(a);
    EXPECT_TRUE(meshes().empty());
    EXPECT_TRUE(registry.All<SpriteRenderer>().empty());
}

TEST_F(RenderersTest, RenderersLeavingBetweenReadsKeepTheOthersInOrder) {
    std::vector<MeshRenderer*> r;
    for (int i = 0; i < 5; ++i)
        r.push_back(CreateObject("r")->AddComponent<MeshRenderer>());
    const auto meshes = [this] { return registry.All<MeshRenderer>(); };

    // Two leave and one comes back before anything reads the list.
    r[1]->SetEnabled(false);
    // Places 1 and 3 are now both vacated. When r[1] returns it must join at the end, behind r[4],
    // and not slip back into its old place.
    r[3]->SetEnabled(false);
    r[1]->SetEnabled(true);
    EXPECT_EQ(registry.Count(), 4u);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{r[0], r[2], r[4], r[1]}));

    // After the places have moved up, each leaver still takes out only itself.
    r[2]->SetEnabled(false);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{r[0], r[4], r[1]}));
    r[1]->SetEnabled(false);
    // From r[0], r[4], r[1] the last and then the first leave, so r[4] stands alone when r[3]
    // joins behind it.
    r[0]->SetEnabled(false);
    r[3]->SetEnabled(true);
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{r[4], r[3]}));
    EXPECT_EQ(registry.Count(), 2u);

    // Unread, as when nothing draws: the list is kept to what is live, not to every arrival.
    for (int i = 0; i < 1000; ++i) {
        r[4]->SetEnabled(false);
        r[4]->SetEnabled(true);
    }
    EXPECT_EQ(meshes(), (std::vector<MeshRenderer*>{r[3], r[4]}));
    // The lambda returns a copy of the vector, whose capacity would say nothing about growth, so
    // the registry is asked directly. Two renderers are live; a place kept for each of the 1000
    // returns would go far past 64.
    EXPECT_LE(registry.All<MeshRenderer>().capacity(), 64u);
}

// Uses no fixture, because the runtime has to end inside the test. Nothing is destroyed by hand:
// closing the scope alone must take out all seven entries, the camera's included.
TEST(RenderRegistryTest, EmptiesWhenTheRuntimeEnds) {
    {
        Runtime runtime;
        SceneObject* object = CreateObject("everything");
        object->AddComponent<Camera>();
        object->AddComponent<MeshRenderer>();
        object->AddComponent<SkinnedMeshRenderer>();
        object->AddComponent<LineRenderer>();
        object->AddComponent<TrailRenderer>();
        object->AddComponent<SpriteRenderer>();
        object->AddComponent<ParticleSystem>();
        EXPECT_EQ(RenderRegistry::Shared().Count(), 7u);
    }
    EXPECT_EQ(RenderRegistry::Shared().Count(), 0u);
}

// An arrow with a trail that keeps half a second of points. The arrow and trail members are
// initialised in that order before the constructor body runs, so the body can already set up the
// trail.
class TrailTest : public RenderersTest {
protected:
    TrailTest() {
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.0f);
    }

    /// Moves the arrow one unit along x, then runs a quarter-second frame.
    void Fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Moving comes before the step, so the frame records the new place: the first point is
            // at x = 1, not 0.
            arrow->GetTransform().Translate({1, 0, 0});
            runtime.Step(0.25f);
        }
    }

    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& point : trail->Points())
            xs.push_back(point.position.x);
        return xs;
    }

    SceneObject* arrow = CreateObject("arrow");
    TrailRenderer* trail = arrow->AddComponent<TrailRenderer>();
};

TEST_F(TrailTest, RecordsWhereTheObjectWentAndDropsPointsAsTheyAge) {
    Fly(1);
    EXPECT_EQ(Xs(), (std::vector<float>{1}));
    Fly(1);
    EXPECT_EQ(Xs(), (std::vector<float>{1, 2}));
    Fly(3); // points live half a second: two frames' worth
    // After five frames the clock stands at 1.25. The point at x = 3 was taken at 0.75 and is
    // exactly 0.5 old, which already counts as expired, so 4 and 5 remain.
    EXPECT_EQ(Xs(), (std::vector<float>{4, 5}));
    EXPECT_DOUBLE_EQ(trail->Points().back().time, runtime.GetTime().GameTime());
}

TEST_F(TrailTest, NotEmittingLetsTheTrailFadeOut) {
    Fly(2);
    trail->SetEmitting(false);
    Fly(1);
    // At 0.75 the point from 0.25 has reached its half second while the one from 0.5 has not. The
    // next frame ends that one too.
    EXPECT_EQ(Xs(), (std::vector<float>{2}));
    Fly(1);
    EXPECT_TRUE(Xs().empty());
}

TEST_F(TrailTest, TimeZeroShowsNoTrail) {
    Fly(2);
    // Lowering the time acts on points already recorded as well as on new ones: the two from the
    // first flight must go too.
    trail->SetTime(0);
    Fly(2);
    EXPECT_TRUE(Xs().empty());
}

TEST_F(TrailTest, StandingStillAddsNoPoints) {
    trail->SetMinVertexDistance(0.1f);
    Fly(1);
    // Both still frames add only 0.2 s, under the half-second life, so the single point left is
    // the original and not a later replacement.
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(Xs(), (std::vector<float>{1}));
}

TEST_F(TrailTest, ClearedWhenDisabledSoAPooledArrowDoesNotStreak) {
    Fly(2);
    arrow->SetActive(false);
    arrow->GetTransform().SetPosition({-50, 0, 0});
    arrow->SetActive(true);
    Fly(1);
    // Without the clearing, the point at x = 2 would be just 0.25 s old here and the list would
    // read 2, -49: a streak across the gap.
    EXPECT_EQ(Xs(), (std::vector<float>{-49}));
    trail->Clear();
    EXPECT_TRUE(Xs().empty());
}

// A long trail outgrows the ring held in the renderer; the points must stay oldest first
// however far round the ring the oldest one sits when it grows.
TEST_F(TrailTest, ALongTrailKeepsItsPointsInOrderAsItGrowsAndWraps) {
    // Both ends are included, so Range(14, 23) holds ten values, matching ten frames of life.
    const auto Range = [](int from, int to) {
        std::vector<float> xs;
        for (int x = from; x <= to; ++x)
            xs.push_back(static_cast<float>(x));
        return xs;
    };
    trail->SetTime(2.5f); // ten quarter-second frames
    Fly(23);
    EXPECT_EQ(Xs(), Range(14, 23)) << "wrapped round the held ring";
    trail->SetTime(20.0f);
    Fly(40); // grows past the held ring with the oldest point part-way round
    // Twenty seconds is 80 frames, so nothing expires during these 40: the ten points held before
    // and the 40 new ones make 50. Index 49 counts from the oldest point, wherever the ring
    // starts.
    EXPECT_EQ(Xs(), Range(14, 63));
    EXPECT_EQ(trail->Points().size(), 50u);
    EXPECT_FLOAT_EQ(trail->Points().front().position.x, 14.0f);
    EXPECT_FLOAT_EQ(trail->Points()[49].position.x, 63.0f);
    trail->SetTime(2.5f);
    Fly(37);
    // The arrow is at x = 100 after 37 more frames. Shortening the time must drop the whole
    // backlog, leaving the last ten points.
    EXPECT_EQ(Xs(), Range(91, 100));

    arrow->SetActive(false);
    arrow->SetActive(true);
    Fly(1);
    EXPECT_EQ(Xs(), Range(101, 101)) << "a grown trail empties like any other";
}

// The spacing is measured from the newest point and the expiry from the oldest, whichever
// ring holds them and however they got there: after a grown ring, a clear and an emptying.
TEST_F(TrailTest, SpacingAndExpiryFollowTheNewestAndOldestPoints) {
    trail->SetTime(20.0f);
    Fly(20); // past the held ring
    trail->SetMinVertexDistance(1.5f);
    Fly(1); // one unit from the newest point: too close
    EXPECT_EQ(trail->Points().size(), 20u);
    // The arrow is at 22 and the newest point at 20. The place skipped at 21 must not become the
    // new measuring mark, or this point would be refused as well.
    Fly(1); // two units from it
    EXPECT_EQ(trail->Points().size(), 21u);
    EXPECT_FLOAT_EQ(trail->Points().back().position.x, 22.0f);

    trail->Clear();
    arrow->GetTransform().SetPosition({0, 0, 0});
    runtime.Step(0.25f); // an empty trail takes a point wherever it is
    Fly(1);
    EXPECT_EQ(Xs(), (std::vector<float>{0}));
    Fly(1);
    EXPECT_EQ(Xs(), (std::vector<float>{0, 2}));

    trail->SetTime(0.5f); // the oldest expires first, then the one after it
    // The arrow reaches 3, one unit from the point at 2, so nothing is added while the point at 0
    // expires. In the next two frames 2 expires and 4 is taken, then 5 is too close.
    Fly(1);
    EXPECT_EQ(Xs(), (std::vector<float>{2}));
    Fly(2);
    EXPECT_EQ(Xs(), (std::vector<float>{4}));
    trail->SetEmitting(false);
    Fly(2);
    EXPECT_TRUE(Xs().empty());
    trail->SetEmitting(true);
    Fly(1); // emptied by age, not cleared: the next point is taken at once
    EXPECT_EQ(Xs(), (std::vector<float>{8}));
}

TEST_F(RenderersTest, DottedLinePlacesDotsEvenlyAlongItsBends) {
    SceneObject* object = CreateObject("arc");
    auto* line = object->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 1.5f, 0}});
    line->SetDotted(true);
    line->SetDotSpacing(0.375f); // the first dot past the bend is 0.125 up the second leg
    // The line is 2.5 long, so dots fall at 0, 0.375 and so on up to 2.25: seven of them. The
    // fourth, at 1.125, is past the corner at 1. The end of the line gets no dot, as 2.625 would
    // overshoot it.
    const std::vector<Vector3> expected = {{0, 0, 0},      {0.375f, 0, 0}, {0.75f, 0, 0},
                                           {1, 0.125f, 0}, {1, 0.5f, 0},   {1, 0.875f, 0},
                                           {1, 1.25f, 0}};
    const auto dots = line->DotPositions();
    // An assertion that ends the test, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(dots.size(), expected.size());
    for (std::size_t i = 0; i < dots.size(); ++i)
        EXPECT_TRUE(Vector3::ApproxEqual(dots[i], expected[i], 1e-5f)) << i << ": " << dots[i];

    // Kept in the object's space, the same line follows the object.
    object->GetTransform().SetPosition({0, 0, 3});
    // The stored positions do not change; they are now read as offsets from the object, so its z
    // of 3 is added to each result.
    line->SetUseWorldSpace(false);
    EXPECT_TRUE(Vector3::ApproxEqual(line->WorldPositions()[2], {1, 1.5f, 3}));
    EXPECT_TRUE(Vector3::ApproxEqual(line->DotPositions()[1], {0.375f, 0, 3}));
}

TEST_F(RenderersTest, DotsOnAVeryLongLineStopAtTheLimit) {
    auto* line = CreateObject("long")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1e7f, 0, 0}});
    line->SetDotSpacing(0.01f);
    // The spacing asks for about a billion dots (1e7 / 0.01), so the cap decides the count, not
    // the length.
    EXPECT_EQ(line->DotPositions().size(), LineRenderer::MaxDots);
}

TEST_F(RenderersTest, LinePointsOutOfRangeAreReported) {
    auto* line = CreateObject("line")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 5, 0});
    // Capturing starts after the valid calls. The two errors are then the write at index 2, one
    // past the end, and the read at index 7, which falls back to zero.
    LogCapture log;
    line->SetPosition(2, {1, 1, 1});
    EXPECT_EQ(line->GetPosition(7), Vector3::Zero());
    EXPECT_EQ(log.Errors().size(), 2u);
    // Point 0 was never set, so it shows that SetPositionCount fills new points with zero, and
    // that the refused write did not lengthen the line.
    EXPECT_EQ(line->Positions(), (std::vector<Vector3>{{0, 0, 0}, {0, 5, 0}}));
}

// A bow mesh with two blend shapes. Each shape gives all vertices the same offset, so a weight
// shifts the whole mesh and one vector describes the expected result.
class BowTest : public RenderersTest {
protected:
    BowTest() {
        auto mesh = Mesh::Box({0.1f, 1, 0.1f});
        mesh->AddBlendShape("draw", std::vector<Vector3>(mesh->VertexCount(), Vector3{0, 0, -1}));
        mesh->AddBlendShape("bend", std::vector<Vector3>(mesh->VertexCount(), Vector3{1, 0, 0}));
        bow->SetMesh(mesh);
    }

    SkinnedMeshRenderer* bow = CreateObject("bow")->AddComponent<SkinnedMeshRenderer>();
};

TEST_F(BowTest, BlendShapeWeightsAreClampedToTheirRange) {
    const struct {
        float set;
        float stored;
    } cases[] = {{50, 50}, {150, 100}, {-20, 0}, {INFINITY, 100}, {100, 100}, {0, 0}};
    for (const auto& c : cases) {
        // A literal 0 also converts to a null pointer, so the typed zero leaves no doubt that the
        // index overload is meant and not the one taking a name.
        bow->SetBlendShapeWeight(std::size_t{0}, c.set);
        EXPECT_EQ(bow->GetBlendShapeWeight(std::size_t{0}), c.stored) << c.set;
    }
    bow->SetBlendShapeWeight("bend", 30);
    EXPECT_EQ(bow->GetBlendShapeWeight(1), 30.0f);
    EXPECT_EQ(bow->Weights(), (std::vector<float>{0, 30}));
}

TEST_F(BowTest, DeformedPositionsFollowTheWeights) {
    bow->SetBlendShapeWeight("draw", 100);
    bow->SetBlendShapeWeight("bend", 50);
    const auto deformed = bow->DeformedPositions();
    const auto& rest = bow->GetMesh()->Positions();
    ASSERT_EQ(deformed.size(), rest.size());
    // Weights are percentages and the shapes add up: 100 of (0, 0, -1) plus 50 of (1, 0, 0) moves
    // each vertex by (0.5, 0, -1).
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_TRUE(Vector3::ApproxEqual(deformed[i], rest[i] + Vector3{0.5f, 0, -1}));
}

TEST_F(BowTest, UnknownShapesAndBadWeightsChangeNothing) {
    bow->SetBlendShapeWeight("draw", 40);
    LogCapture log;
    bow->SetBlendShapeWeight(2, 10);
    bow->SetBlendShapeWeight("loose", 10);
    bow->SetBlendShapeWeight("draw", std::nanf(""));
    EXPECT_EQ(bow->GetBlendShapeWeight(5), 0.0f);
    EXPECT_EQ(bow->GetBlendShapeWeight("loose"), 0.0f);
    // Three refused writes and two refused reads, each logged once. Unlike infinity, which is
    // clamped to 100, NaN is rejected and the weight of 40 stays.
    EXPECT_EQ(log.Errors().size(), 5u);
    EXPECT_TRUE(log.Contains("'bow'", LogLevel::Error));
    EXPECT_EQ(bow->Weights(), (std::vector<float>{40, 0}));

    // Dropping the earlier errors makes sure the message looked for next comes from the renderer
    // without a mesh.
    log.Clear();
    auto* bare = CreateObject("bare")->AddComponent<SkinnedMeshRenderer>();
    bare->SetBlendShapeWeight(std::size_t{0}, 10);
    EXPECT_TRUE(log.Contains("no mesh", LogLevel::Error));
    EXPECT_TRUE(bare->DeformedPositions().empty());
}

TEST(MaterialTest, NamedColoursCanBeSetReadAndAreAbsentUntilSet) {
    Material background("Background");
    EXPECT_FALSE(background.GetColour("_TopColor").has_value());
    background.SetColour("_TopColor", Color::Blue());
    background.SetColour("_BottomColor", Color::Black());
    background.SetColour("_TopColor", Color::Red()); // replaces, keeps its place
    EXPECT_EQ(background.GetColour("_TopColor"), Color::Red());
    EXPECT_EQ(background.GetColour("_BottomColor"), Color::Black());
    ASSERT_EQ(background.Colours().size(), 2u);
    // The second write to _TopColor must overwrite its entry: appending would give three entries,
    // and removing and adding again would put _BottomColor first.
    EXPECT_EQ(background.Colours()[0].first, "_TopColor");
    EXPECT_EQ(background.Colour(), Color::White()); // the main colour is its own

    LogCapture log;
    background.SetColour("", Color::Green());
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(background.Colours().size(), 2u);
}

TEST(RenderSettingsTest, RenderScaleStaysWithinItsRangeAndResetRestoresDefaults) {
    RenderSettings::Reset();
    // This reference is used again after the later Reset, so Reset has to restore the values in
    // place and not swap in another object.
    RenderSettings& settings = RenderSettings::Current();
    const struct {
        float set;
        float stored;
    } cases[] = {{0.5f, 0.5f}, {0.1f, 0.25f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {-1.0f, 0.25f}};
    for (const auto& c : cases) {
        settings.SetRenderScale(c.set);
        EXPECT_EQ(settings.RenderScale(), c.stored) << c.set;
    }
    LogCapture log;
    settings.SetRenderScale(std::nanf(""));
    settings.SetLightDirection({0, 0, 0});
    EXPECT_EQ(log.Errors().size(), 2u);
    // The last case, -1, was stored as 0.25. NaN has no nearest value in the range, so it is
    // refused and that 0.25 stays.
    EXPECT_EQ(settings.RenderScale(), 0.25f);

    // Only the direction counts: a length of 3 is scaled to 1. The zero vector above has no
    // direction to scale, hence its error.
    settings.SetLightDirection({0, -3, 0});
    EXPECT_EQ(settings.LightDirection(), Vector3::Down());
    settings.SetClearColour(Color::Red());
    RenderSettings::Reset();
    EXPECT_EQ(settings.RenderScale(), 1.0f);
    EXPECT_EQ(settings.ClearColour(), Color::Black());
    EXPECT_NEAR(settings.LightDirection().Magnitude(), 1.0f, 1e-6f);
}

} // namespace
} // namespace engine
