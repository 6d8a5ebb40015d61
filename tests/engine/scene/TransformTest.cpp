#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace engine {
namespace {

constexpr float Tolerance = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
    EXPECT_NEAR(actual.z, expected.z, Tolerance);
}

class TransformTest : public ::testing::Test {
protected:
    Runtime runtime;
    SceneObject* parent = CreateObject("parent");
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
};

TEST_F(TransformTest, WorldPlacementFollowsTheParent) {
    p.SetPosition({10, 0, 0});
    p.SetRotation(Quaternion::Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), {12, 0, 0}); // forward of a parent turned right, scaled by 2
    ExpectNear(c.Forward(), {1, 0, 0});
    ExpectNear(c.LossyScale(), {2, 2, 2});

    p.SetPosition({0, 5, 0}); // the cached world placement of the child must follow
    ExpectNear(c.Position(), {2, 5, 0});
    ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0});
    ExpectNear(p.InverseTransformPoint({2, 5, 0}), {0, 0, 1});
}

// The lossy scale is kept with the world placement: every change above a transform, read or
// not in between, reaches it, exactly as the product of the local scales from the root down.
TEST_F(TransformTest, LossyScaleFollowsEveryScaleAndParentChangeAbove) {
    SceneObject* grandchild = CreateObject("grandchild", &c);
    Transform& g = grandchild->GetTransform();
    g.SetLocalScale({0.5f, 3, 1});
    c.SetLocalScale({1.5f, 1, 0.25f});
    const struct {
        const char* change;
        std::function<void()> make;
        Vector3 expected;
    } cases[] = {
        {"as built", [] {}, {0.75f, 3, 0.25f}},
        {"the parent scaled",
         [&] {
             p.SetLocalScale({2, 2, 2});
         },
         {1.5f, 6, 0.5f}},
        {"read, then scaled again",
         [&] {
             p.SetLocalScale({4, 1, 1});
         },
         {3, 3, 0.25f}},
        {"its parent scaled",
         [&] {
             c.SetLocalScale({1, 1, 1});
         },
         {2, 3, 1}},
        {"taken out to the root, kept in place", [&] { g.SetParent(nullptr, true); }, {2, 3, 1}},
        {"put under the parent, kept in place", [&] { g.SetParent(&p, true); }, {2, 3, 1}},
        {"put under the child as it stands", [&] { g.SetParent(&c, false); }, {2, 3, 1}},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.change);
        step.make();
        ExpectNear(g.LossyScale(), step.expected);
        const Vector3 product = Vector3::Scale(
            Vector3::Scale(Vector3::Scale(Vector3::One(), g.Parent() && g.Parent()->Parent()
                                                              ? g.Parent()->Parent()->LocalScale()
                                                              : Vector3::One()),
                           g.Parent() ? g.Parent()->LocalScale() : Vector3::One()),
            g.LocalScale());
        EXPECT_EQ(g.LossyScale(), product);
    }
}

TEST_F(TransformTest, SettingTheWorldPositionOfAChildWorksThroughTheParent) {
    p.SetPosition({1, 2, 3});
    p.SetRotation(Quaternion::Euler(30, 60, 0));
    c.SetPosition({4, 4, 4});
    ExpectNear(c.Position(), {4, 4, 4});
    c.SetRotation(Quaternion::Euler(0, 45, 0));
    ExpectNear(c.Forward(), Quaternion::Euler(0, 45, 0) * Vector3::Forward());
}

TEST_F(TransformTest, WorldPlacementThroughAParentFollowsEveryChangeAbove) {
    // Setting world positions goes through the parent's inverse, which is kept between
    // calls: each change above must be seen by the next call, not the one after.
    SceneObject* grandchild = CreateObject("grandchild", &c);
    Transform& g = grandchild->GetTransform();
    g.SetPosition({1, 1, 1});
    ExpectNear(g.Position(), {1, 1, 1});

    p.SetPosition({5, 0, 0});
    g.SetPosition({1, 1, 1});
    ExpectNear(g.LocalPosition(), {-4, 1, 1});

    c.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    g.SetPosition({1, 1, 1});
    ExpectNear(g.Position(), {1, 1, 1});
    ExpectNear(g.LocalPosition(), {-1, 1, -4});

    p.SetLocalScale({2, 2, 2});
    g.SetPosition({1, 1, 1});
    ExpectNear(g.Position(), {1, 1, 1});
    ExpectNear(c.InverseTransformPoint({1, 1, 1}), g.LocalPosition());

    SceneObject* other = CreateObject("other");
    other->GetTransform().SetPosition({0, 0, 10});
    c.SetParent(&other->GetTransform(), false);
    g.SetPosition({1, 1, 1});
    ExpectNear(g.Position(), {1, 1, 1});
    ExpectNear(c.InverseTransformPoint({1, 1, 1}), g.LocalPosition());
}

// Readers such as the physics skip a transform whose change count stayed the same, so every
// change of the world placement, made on it or anywhere above, must raise it, even when the
// transform was already waiting for its world placement to be worked out again.
TEST_F(TransformTest, TheChangeCountRisesWithEveryChangeOnItOrAbove) {
    SceneObject* grandchild = CreateObject("grandchild", &c);
    Transform& g = grandchild->GetTransform();
    SceneObject* other = CreateObject("other");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool raises;
    };
    const Case cases[] = {
        {"reading it", [&] { (void)g.LocalToWorld(); }, false},
        {"reading above it",
         [&] {
             (void)p.Position();
             (void)c.Rotation();
         },
         false},
        {"its own position",
         [&] {
             g.SetLocalPosition({1, 0, 0});
         },
         true},
        {"its parent's rotation", [&] { c.SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"its grandparent's scale",
         [&] {
             p.SetLocalScale({2, 2, 2});
         },
         true},
        {"its grandparent's world position",
         [&] {
             p.SetPosition({0, 3, 0});
         },
         true},
        {"a new parent above", [&] { c.SetParent(&other->GetTransform(), true); }, true},
        {"its old grandparent moving",
         [&] {
             p.SetPosition({9, 9, 9});
         },
         false},
    };
    for (const Case& change : cases) {
        (void)g.LocalToWorld(); // looked at, as a reader does before keeping the count
        const std::uint32_t before = g.ChangeCount();
        change.change();
        EXPECT_EQ(g.ChangeCount() != before, change.raises) << change.what;
    }
    // Two changes before the next look raise it still.
    const std::uint32_t before = g.ChangeCount();
    other->GetTransform().SetPosition({1, 2, 3});
    other->GetTransform().SetPosition({1, 2, 3});
    EXPECT_NE(g.ChangeCount(), before);
}

// A child placed exactly on its parent (as an arrow's trigger) takes the parent's world
// placement as it is, and leaves that shortcut as soon as it moves off it.
TEST_F(TransformTest, AChildExactlyOnItsParentFollowsItAndLeavesItWhenMoved) {
    p.SetPosition({1, 2, 3});
    p.SetRotation(Quaternion::Euler(10, 20, 30));
    p.SetLocalScale({1, 2, 3});
    EXPECT_EQ(c.LocalToWorld(), p.LocalToWorld());
    EXPECT_EQ(c.Rotation(), p.Rotation());
    EXPECT_EQ(c.LossyScale(), p.LossyScale());

    p.SetPosition({-4, 0, 1}); // the child's cached placement must follow
    EXPECT_EQ(c.LocalToWorld(), p.LocalToWorld());
    ExpectNear(c.Position(), {-4, 0, 1});

    c.SetLocalPosition({0, 0, 1});
    ExpectNear(c.Position(), p.TransformPoint({0, 0, 1}));
    c.SetLocalPosition(Vector3::Zero());
    c.SetLocalScale({2, 2, 2});
    ExpectNear(c.LossyScale(), {2, 4, 6});
    ExpectNear(c.TransformPoint({1, 0, 0}), p.TransformPoint({2, 0, 0}));

    // Back on its parent, what it worked out while off it is never read again: neither by
    // itself nor by an object below it.
    c.SetLocalScale(Vector3::One());
    Transform& g = CreateObject("grandchild", &c)->GetTransform();
    g.SetLocalPosition({0, 1, 0});
    p.SetPosition({5, 5, 5});
    ExpectNear(g.Position(), p.TransformPoint({0, 1, 0}));
    EXPECT_EQ(c.LocalToWorld(), p.LocalToWorld());
    EXPECT_EQ(c.WorldToLocal(), p.WorldToLocal());
    EXPECT_EQ(g.Rotation(), p.Rotation());
    p.SetLocalScale({2, 2, 2});
    ExpectNear(g.LossyScale(), {2, 2, 2});
}

// Keeping its world placement under a scaled parent at the same spot leaves an object with
// no local move or turn but a local scale: it is not on that parent, and stays the size it was.
TEST_F(TransformTest, KeepingTheWorldPlacementUnderAScaledParentIsNotSittingOnIt) {
    SceneObject* big = CreateObject("big");
    Transform& b = big->GetTransform();
    b.SetLocalScale({2, 2, 2});
    c.SetParent(nullptr, false);
    c.SetParent(&b, true);
    EXPECT_EQ(c.LocalPosition(), Vector3::Zero());
    EXPECT_EQ(c.LocalRotation(), Quaternion::Identity());
    EXPECT_EQ(c.LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(c.LossyScale(), Vector3::One());
    EXPECT_EQ(c.TransformPoint({1, 0, 0}), (Vector3{1, 0, 0}));
}

TEST_F(TransformTest, ReparentingKeepsEitherTheWorldOrTheLocalPlacement) {
    SceneObject* other = CreateObject("other");
    Transform& o = other->GetTransform();
    o.SetPosition({0, 0, 10});
    o.SetRotation(Quaternion::Euler(0, 180, 0));
    p.SetPosition({3, 0, 0});
    c.SetLocalPosition({1, 0, 0});

    c.SetParent(&o, true);
    ExpectNear(c.Position(), {4, 0, 0});
    EXPECT_EQ(child->Parent(), other);

    c.SetParent(&p, false);
    c.SetLocalPosition({1, 0, 0});
    c.SetParent(&o, false);
    ExpectNear(c.LocalPosition(), {1, 0, 0});
    ExpectNear(c.Position(), {-1, 0, 10});
}

// Moved under a parent that has changed less often than the old one, an object's placement
// and those below it must still be worked out anew: the counts of the new line above must
// not add up to what the old one did.
TEST_F(TransformTest, ObjectsBelowAMovedOneFollowItToAParentThatChangedLessOften) {
    SceneObject* grandchild = CreateObject("grandchild", &c);
    Transform& g = grandchild->GetTransform();
    g.SetLocalPosition({0, 1, 0});
    SceneObject* other = CreateObject("other");
    Transform& o = other->GetTransform();
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f})
        p.SetPosition({x, 0, 0});
    for (float z : {5.0f, 6.0f, 7.0f})
        o.SetPosition({0, 0, z});
    ExpectNear(g.Position(), {4, 1, 0}); // read, so its placement is kept
    const std::uint32_t before = g.ChangeCount();

    c.SetParent(&o, false);
    EXPECT_NE(g.ChangeCount(), before);
    ExpectNear(c.Position(), {0, 0, 7});
    ExpectNear(g.Position(), {0, 1, 7});
}

// What every world read must give, worked out from the local placements alone: a child
// exactly on its parent shares the parent's placement, any other is its parent's times its own.
struct Reference {
    Matrix4x4 world;
    Quaternion rotation;
    Vector3 scale;
};

Reference WorkedOut(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    const Transform* parent = t.Parent();
    if (!parent)
        return {local, t.LocalRotation(), t.LocalScale()};
    const Reference above = WorkedOut(*parent);
    if (t.LocalPosition() == Vector3::Zero() && t.LocalRotation() == Quaternion::Identity() &&
        t.LocalScale() == Vector3::One())
        return above;
    return {above.world * local, above.rotation * t.LocalRotation(),
            Vector3::Scale(above.scale, t.LocalScale())};
}

::testing::AssertionResult MatchesWorkedOut(const Transform& t, Vector3 point) {
    const Reference expected = WorkedOut(t);
    const Transform::Placement placement = t.WorldPlacement(point);
    if (t.LocalToWorld() != expected.world)
        return ::testing::AssertionFailure()
               << "world " << t.LocalToWorld() << " should be " << expected.world;
    if (t.Rotation() != expected.rotation || placement.rotation != expected.rotation)
        return ::testing::AssertionFailure()
               << "rotation " << t.Rotation() << " should be " << expected.rotation;
    if (t.LossyScale() != expected.scale || placement.scale != expected.scale)
        return ::testing::AssertionFailure()
               << "scale " << t.LossyScale() << " should be " << expected.scale;
    if (placement.position != expected.world.MultiplyPoint(point) ||
        t.Position() != expected.world.Translation())
        return ::testing::AssertionFailure() << "position " << placement.position << " should be "
                                             << expected.world.MultiplyPoint(point);
    return ::testing::AssertionSuccess();
}

// Kept world placements against ones worked out afresh, bit for bit, through a long run of
// moves, turns, scalings and re-parentings at every depth, with reads in between that keep
// placements part of the way up. Local parts go back to exactly nothing often, so objects
// keep stepping on and off their parents.
TEST_F(TransformTest, KeptWorldPlacementsMatchOnesWorkedOutAfresh) {
    std::vector<Transform*> all{&p, &c};
    for (const char* name : {"a", "b", "d", "e"})
        all.push_back(&CreateObject(name, all.back())->GetTransform());
    all.push_back(&CreateObject("f", &p)->GetTransform());
    all.push_back(&CreateObject("g")->GetTransform());

    std::mt19937 random(27);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    auto number = [&] { return static_cast<float>(static_cast<int>(pick(41)) - 20) * 0.25f; };
    auto vector = [&] { return Vector3{number(), number(), number()}; };
    for (int step = 0; step < 3000; ++step) {
        Transform& t = *all[pick(all.size())];
        const bool none = pick(3) == 0;
        switch (pick(6)) {
        case 0:
            t.SetLocalPosition(none ? Vector3::Zero() : vector());
            break;
        case 1:
            t.SetLocalRotation(none ? Quaternion::Identity() : Quaternion::Euler(vector() * 20.0f));
            break;
        case 2: {
            const Vector3 s = vector();
            t.SetLocalScale(none || s.x == 0 || s.y == 0 || s.z == 0 ? Vector3::One() : s);
            break;
        }
        case 3: {
            Transform* parent = pick(4) == 0 ? nullptr : all[pick(all.size())];
            if (parent != &t && (!parent || !parent->IsChildOf(t)))
                t.SetParent(parent, pick(2) == 0);
            break;
        }
        default: // a read part of the way up keeps some placements and not others
            ASSERT_TRUE(MatchesWorkedOut(t, vector())) << "step " << step << " read";
            break;
        }
        const Transform& checked = *all[pick(all.size())];
        ASSERT_TRUE(MatchesWorkedOut(checked, vector())) << "step " << step;
    }
}

TEST_F(TransformTest, SiblingOrder) {
    SceneObject* second = CreateObject("second", &p);
    SceneObject* third = CreateObject("third", &p);
    third->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &third->GetTransform());
    EXPECT_EQ(p.GetChild(1), &c);
    EXPECT_EQ(second->GetTransform().SiblingIndex(), 2u);
    EXPECT_TRUE(second->GetTransform().IsChildOf(p));
    EXPECT_FALSE(p.IsChildOf(c));
}

} // namespace
} // namespace engine
