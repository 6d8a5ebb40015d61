/*
 * Exercises the per-kind operations for tween targets: writing a value, reading it back, measuring
 * a distance and interpolating. The first test walks a table of cases; for each one it builds a
 * record, writes through the kind, clears the record's start value, reads it back, and compares
 * both that and what the target itself reports. Kinds that work on a transform share the fixture's
 * one transform, which carries its state from case to case, while custom kinds go through a local
 * value behind the record's setter and getter. The second test checks interpolation alone, without
 * a record.
 */
#include "engine/tweens/detail/TweenTargets.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

using Codec = TweenValueCodec;

// Every kind writes a value and reads the same value back, and the write shows through the
// transform's own accessor of that kind. The transform sits under a moved, turned and scaled
// parent, so that a row that mixes up world and local space fails.
class TweenTargetsTest : public ::testing::Test {
protected:
    TweenTargetsTest() {
        Transform& rig = parent->GetTransform();
        rig.SetPosition({3.0f, -2.0f, 1.0f});
        rig.SetRotation(Quaternion::Euler(0.0f, 40.0f, 10.0f));
        // The scale is equal on all axes, so the turned child is not sheared, yet world and local
        // numbers still differ: a local offset of 0.5 along one axis is 1 unit long in the world.
        rig.SetLocalScale({2.0f, 2.0f, 2.0f});
        transform.SetParent(&rig, false);
        transform.SetLocalPosition({0.5f, 0.25f, -1.0f});
    }

    // Members are built in this order: the runtime exists before the objects are created and is
    // destroyed last, and the reference at the end needs child to be set already.
    Runtime runtime;
    SceneObject* parent = CreateObject("Rig");
    SceneObject* child = CreateObject("Bow");
    Transform& transform = child->GetTransform();
};

struct Case {
    std::string name;
    TweenTarget target;
    TweenValue value;
    // The value of this kind as the transform itself reports it; empty for custom kinds.
    std::function<TweenValue(const Transform&)> observed;
    float distanceFromZero; // from all zeros (identity for rotations) to `value`
};

TEST_F(TweenTargetsTest, EveryKindWritesAndReadsBackItsValue) {
    const Quaternion turn = Quaternion::Euler(20.0f, 70.0f, -15.0f);
    const Vector3 euler{10.0f, 20.0f, 30.0f};
    // The last number is worked out from the value: (2, 3, 6) is sqrt(4 + 9 + 36) = 7 long, and
    // four colour halves give sqrt(4 * 0.25) = 1, so alpha counts like the other channels.
    // Rotations expect the angle from identity instead of a length.
    const Case cases[] = {
        {"Float", TweenTarget::Float, Codec::Encode(2.5f), {}, 2.5f},
        {"Vector2", TweenTarget::Vector2, Codec::Encode(Vector2{3.0f, 4.0f}), {}, 5.0f},
        {"Vector3", TweenTarget::Vector3, Codec::Encode(Vector3{2.0f, 3.0f, 6.0f}), {}, 7.0f},
        {"Color", TweenTarget::Color, Codec::Encode(Color{0.5f, 0.5f, 0.5f, 0.5f}), {}, 1.0f},
        {"FloatVariable", TweenTarget::FloatVariable, Codec::Encode(-1.5f), {}, 1.5f},
        {"Position", TweenTarget::Position, Codec::Encode(Vector3{1.0f, 2.0f, 2.0f}),
         [](const Transform& t) { return Codec::Encode(t.Position()); }, 3.0f},
        {"LocalPosition", TweenTarget::LocalPosition, Codec::Encode(Vector3{0.0f, 3.0f, 4.0f}),
         [](const Transform& t) { return Codec::Encode(t.LocalPosition()); }, 5.0f},
        {"PositionX", TweenTarget::PositionX, Codec::Encode(-4.0f),
         [](const Transform& t) { return Codec::Encode(t.Position().x); }, 4.0f},
        {"PositionY", TweenTarget::PositionY, Codec::Encode(6.0f),
         [](const Transform& t) { return Codec::Encode(t.Position().y); }, 6.0f},
        {"PositionZ", TweenTarget::PositionZ, Codec::Encode(-7.0f),
         [](const Transform& t) { return Codec::Encode(t.Position().z); }, 7.0f},
        {"Rotation", TweenTarget::Rotation, Codec::Encode(turn),
         [](const Transform& t) { return Codec::Encode(t.Rotation()); },
         Quaternion::Angle(Quaternion::Identity(), turn)},
        {"LocalRotation", TweenTarget::LocalRotation, Codec::Encode(turn),
         [](const Transform& t) { return Codec::Encode(t.LocalRotation()); },
         Quaternion::Angle(Quaternion::Identity(), turn)},
        {"EulerAngles", TweenTarget::EulerAngles, Codec::Encode(euler),
         [](const Transform& t) { return Codec::Encode(t.EulerAngles()); }, euler.Magnitude()},
        {"LocalEulerAngles", TweenTarget::LocalEulerAngles, Codec::Encode(euler),
         [](const Transform& t) { return Codec::Encode(t.LocalEulerAngles()); }, euler.Magnitude()},
        {"LocalScale", TweenTarget::LocalScale, Codec::Encode(Vector3{1.0f, 2.0f, 2.0f}),
         [](const Transform& t) { return Codec::Encode(t.LocalScale()); }, 3.0f},
    };

    std::set<TweenTarget> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        covered.insert(c.target);
        const TweenTargets::Kind& kind = TweenTargets::Of(c.target);
        // A transform kind must have an observer and a custom kind must not, because the choice
        // between the transform and the local storage below rests on this. A mismatch ends the
        // whole test, not just this case.
        ASSERT_EQ(kind.onTransform, static_cast<bool>(c.observed));

        // A custom kind's storage: whatever its setter writes, its getter reads.
        TweenValue stored{};
        TweenRecord record(c.target);
        TweenExtras extras;
        record.extras = &extras;
        record.shape = kind.spherical ? TweenShape::Slerp : TweenShape::Lerp;
        // The transform goes into others only when the record does not hold a float; the Float
        // case fills floats.set instead.
        if (!record.HoldsFloat())
            record.others.transform = Ref<Transform>(&transform);
        switch (c.target) {
        case TweenTarget::Float:
            // The setters and getters capture stored by reference. It is declared before the
            // record and the extras, so it outlives both in each round.
            record.floats.set = [&](float v) { stored = Codec::Encode(v); };
            extras.getter = std::function<float()>([&] { return Codec::Decode<float>(stored); });
            break;
        case TweenTarget::Vector2:
            record.setter =
                std::function<void(Vector2)>([&](Vector2 v) { stored = Codec::Encode(v); });
            extras.getter =
                std::function<Vector2()>([&] { return Codec::Decode<Vector2>(stored); });
            break;
        case TweenTarget::Vector3:
            record.setter =
                std::function<void(Vector3)>([&](Vector3 v) { stored = Codec::Encode(v); });
            extras.getter =
                std::function<Vector3()>([&] { return Codec::Decode<Vector3>(stored); });
            break;
        case TweenTarget::Color:
            record.setter = std::function<void(Color)>([&](Color v) { stored = Codec::Encode(v); });
            extras.getter = std::function<Color()>([&] { return Codec::Decode<Color>(stored); });
            break;
        case TweenTarget::FloatVariable:
            // This kind has no callbacks: the record points straight at the first number of
            // stored, so a write lands there directly.
            record.variable.value = &stored[0];
            break;
        default:
            break;
        }
        // Taken anew in each round, since earlier cases have already moved the shared transform.
        const Vector3 before = transform.Position();

        // Custom kinds get a null transform here, so they can only reach their value through the
        // record.
        kind.write(record, kind.onTransform ? &transform : nullptr, c.value);
        // Clears the start value first, so that the numbers compared below can only come from the
        // read and not from something left by the write.
        record.SetFrom({});
        kind.read(record, kind.onTransform ? &transform : nullptr);

        const TweenValue seen = c.observed ? c.observed(transform) : stored;
        for (int i = 0; i < kind.components; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Numbers are compared one by one, so an encoded quaternion that came back with all
            // its signs flipped would fail although it stands for the same rotation.
            EXPECT_NEAR(record.From()[k], c.value[k], 1e-3f) << "read back, number " << i;
            EXPECT_NEAR(seen[k], c.value[k], 1e-3f) << "as the target reports it, number " << i;
        }
        if (c.target == TweenTarget::PositionX || c.target == TweenTarget::PositionY ||
            c.target == TweenTarget::PositionZ) {
            // One axis only: the other two stay where they were.
            const Vector3 after = transform.Position();
            if (c.target != TweenTarget::PositionX) {
                EXPECT_NEAR(after.x, before.x, 1e-4f);
            }
            if (c.target != TweenTarget::PositionY) {
                EXPECT_NEAR(after.y, before.y, 1e-4f);
            }
            if (c.target != TweenTarget::PositionZ) {
                EXPECT_NEAR(after.z, before.z, 1e-4f);
            }
        }

        // Four zeros are not a rotation, so spherical kinds measure from identity, whose angle to
        // the value is defined.
        const TweenValue zero =
            kind.spherical ? Codec::Encode(Quaternion::Identity()) : TweenValue{};
        EXPECT_NEAR(TweenTargets::Distance(c.target, zero, c.value), c.distanceFromZero, 1e-3f);
    }
    // Makes a newly added kind fail until it gets a case above. The bound leaves out the last
    // index below KindCount, so that one is not asked for.
    for (std::size_t k = 0; k + 1 < TweenTargets::KindCount; ++k)
        EXPECT_TRUE(covered.count(static_cast<TweenTarget>(k)))
            << "target kind " << k << " has no case";
}

// Half of a 90 degree turn has to be 45 degrees and still of unit length; averaging the four
// numbers straight would give a length of about 0.924. The other kinds go number by number, and a
// factor of 1.25 between 0 and 2 has to give 2.5, so the factor must not be clamped to 1.
TEST_F(TweenTargetsTest, RotationsInterpolateAlongTheShorterArcAndTheRestStraight) {
    const Quaternion from = Quaternion::Identity();
    const Quaternion to = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    const Quaternion half = Codec::Decode<Quaternion>(TweenTargets::Interpolate(
        TweenTarget::Rotation, Codec::Encode(from), Codec::Encode(to), 0.5f));
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 1e-2f);
    EXPECT_NEAR(std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z + half.w * half.w),
                1.0f, 1e-5f)
        << "a rotation stays a unit quaternion half way";

    const TweenValue mid = TweenTargets::Interpolate(TweenTarget::Color, {0.0f, 0.0f, 0.0f, 0.0f},
                                                     {1.0f, 0.5f, 0.25f, 1.0f}, 0.5f);
    // Exact comparison works because these halves are all exact in binary floating point.
    EXPECT_EQ(mid, (TweenValue{0.5f, 0.25f, 0.125f, 0.5f}));
    // Past the end for overshooting eases.
    EXPECT_FLOAT_EQ(TweenTargets::Interpolate(TweenTarget::Float, {0.0f}, {2.0f}, 1.25f)[0], 2.5f);
}

} // namespace
} // namespace engine
