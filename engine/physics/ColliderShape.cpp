/*
 * Builds box, sphere and capsule shapes and answers geometric questions about them: bounds,
 * overlap, containment and ray hits. Spheres and capsules are both treated as a segment with a
 * radius, a sphere's segment having no length, so one set of routines serves both. Tests against a
 * box first move the other shape into the box's own coordinates, where its faces line up with the
 * axes. Overlap and containment compare squared distances or projections, and touching counts as
 * contact.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float Huge = std::numeric_limits<float>::max();

Vector3 AxisVector(int axis) {
    return axis == 0 ? Vector3::Right() : (axis == 1 ? Vector3::Up() : Vector3::Forward());
}

float At(Vector3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}

struct Frame {
    Vector3 axis[3];
};

// The directions in which the box's own x, y and z axes point once turned.
Frame FrameOf(Quaternion rotation) {
    return {{rotation * Vector3::Right(), rotation * Vector3::Up(), rotation * Vector3::Forward()}};
}

// The inverse of a unit rotation.
Quaternion Conjugate(Quaternion q) {
    // Holds for unit quaternions only, which is why Box, Capsule and Placed normalise the rotation
    // they store.
    return {-q.x, -q.y, -q.z, q.w};
}

// The box's own coordinates of a world point.
Vector3 ToBox(const ColliderShape& box, Vector3 point) {
    return Conjugate(box.Rotation()) * (point - box.Centre());
}

float PointBoxDistanceSq(Vector3 local, Vector3 half) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        const float p = At(local, i);
        const float h = At(half, i);
        // How far the point lies beyond the nearer face on this axis, zero between the faces. With
        // h = 1, p = 3 gives 2 and adds 4 to the sum.
        const float outside = p < -h ? p + h : (p > h ? p - h : 0.0f);
        sum += outside * outside;
    }
    return sum;
}

// Squared distance from the segment start + t * delta (t in 0..1) to the box |x_i| <= half_i,
// all in box coordinates. Between the points where the segment crosses a face plane the
// distance squared is one quadratic in t, so each such piece is minimised exactly.
float SegmentBoxDistanceSq(Vector3 start, Vector3 delta, Vector3 half) {
    // Room for the two ends and at most two face crossings on each of three axes.
    float cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        const float d = At(delta, i);
        // A segment parallel to this pair of faces never crosses them, and the division below
        // would fail.
        if (d == 0)
            continue;
        for (float face : {-At(half, i), At(half, i)}) {
            // For start -3, delta 6 and half 1 the crossings are at t = 1/3 and t = 2/3.
            const float t = (face - At(start, i)) / d;
            if (t > 0 && t < 1)
                cuts[count++] = t;
        }
    }
    // At most eight cuts: a plain insertion sort.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j)
            std::swap(cuts[j], cuts[j - 1]);
    float best = Huge;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its middle tells which faces the whole piece
        // lies outside.
        const float middle = 0.5f * (t0 + t1);
        float a = 0;
        float b = 0;
        for (int i = 0; i < 3; ++i) {
            const float s = At(start, i);
            const float d = At(delta, i);
            const float h = At(half, i);
            const float p = s + middle * d;
            if (p < -h || p > h) {
                // Outside a face the distance on this axis is offset + t * d. Its square adds d *
                // d to the t squared term and 2 * offset * d to the t term; the constant does not
                // move the minimum and is left out.
                const float offset = p < -h ? s + h : s - h;
                a += d * d;
                b += 2 * offset * d;
            }
        }
        // The quadratic is lowest at -b / (2a), held to this piece. When a is zero the distance
        // does not change along the piece, so its start will do.
        const float t = a > 0 ? std::clamp(-b / (2 * a), t0, t1) : t0;
        // Measured afresh at the chosen point rather than from the expanded quadratic, which
        // loses precision far from the box.
        best = std::min(best, PointBoxDistanceSq(start + delta * t, half));
    }
    return best;
}

// Finds the closest points p1 + s * d1 and p2 + t * d2, with s and t in 0..1. Segments of almost
// no length are handled as points first, since a and e are divisors below.
float SegmentSegmentDistanceSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
    const Vector3 d1 = q1 - p1;
    const Vector3 d2 = q2 - p2;
    const Vector3 r = p1 - p2;
    const float a = Vector3::Dot(d1, d1);
    const float e = Vector3::Dot(d2, d2);
    const float f = Vector3::Dot(d2, r);
    constexpr float tiny = 1e-12f;
    float s = 0;
    float t = 0;
    if (a <= tiny && e <= tiny)
        return Vector3::Dot(r, r);
    if (a <= tiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= tiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            // Equals a * e times the squared sine of the angle between the segments, so it nears
            // zero as they become parallel.
            const float denominator = a * e - b * b;
            // Nearly parallel segments: any start point works, the clamps below find the pair.
            s = denominator > 1e-6f * a * e ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f)
                                            : 0.0f;
            // The best t for the chosen s. If it falls outside 0..1 it is pinned to that end, and
            // s is worked out again for the pinned point.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vector3 gap = (p1 + d1 * s) - (p2 + d2 * t);
    return Vector3::Dot(gap, gap);
}

Vector3 ClosestOnSegment(Vector3 point, Vector3 start, Vector3 end) {
    const Vector3 delta = end - start;
    // This is the squared length, so the dot product divided by it is the fraction of the way
    // along the segment.
    const float length = Vector3::Dot(delta, delta);
    if (length <= 0)
        return start;
    return start + delta * std::clamp(Vector3::Dot(point - start, delta) / length, 0.0f, 1.0f);
}

// Separating axis test of two oriented boxes: the 3 + 3 face normals and the 9 edge crossings.
bool BoxesOverlap(const ColliderShape& a, const ColliderShape& b) {
    const Frame fa = FrameOf(a.Rotation());
    const Frame fb = FrameOf(b.Rotation());
    const float ea[3] = {a.HalfExtents().x, a.HalfExtents().y, a.HalfExtents().z};
    const float eb[3] = {b.HalfExtents().x, b.HalfExtents().y, b.HalfExtents().z};
    float r[3][3];
    float absR[3][3];
    // The epsilon keeps near-parallel edges from making a false separating axis.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r holds b's axes expressed in a's axes, and t below holds the offset between centres
            // in the same terms, so the tests can work without world vectors.
            r[i][j] = Vector3::Dot(fa.axis[i], fb.axis[j]);
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    const Vector3 d = b.Centre() - a.Centre();
    const float t[3] = {Vector3::Dot(d, fa.axis[0]), Vector3::Dot(d, fa.axis[1]),
                        Vector3::Dot(d, fa.axis[2])};
    for (int i = 0; i < 3; ++i) {
        // The reach of b along a's axis i. Two unturned boxes with half extents of 1 and centres 3
        // apart on x are separated there, as 3 exceeds 1 + 1.
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre offset is projected on b's axis j by way of a's axes.
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j])
            return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The axis tried is the cross product of a's axis i and b's axis j. It is
            // perpendicular to both, so those two extents add nothing and only the other two of
            // each box count.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb)
                return false;
        }
    }
    return true;
}

bool BoxRoundOverlap(const ColliderShape& box, const ColliderShape& round) {
    // A sphere gives equal ends and so a zero delta, which SegmentBoxDistanceSq handles as a
    // single point.
    const Vector3 start = ToBox(box, round.SegmentStart());
    const Vector3 end = ToBox(box, round.SegmentEnd());
    const float distanceSq = SegmentBoxDistanceSq(start, end - start, box.HalfExtents());
    return distanceSq <= round.Radius() * round.Radius();
}

bool RoundsOverlap(const ColliderShape& a, const ColliderShape& b) {
    const float reach = a.Radius() + b.Radius();
    return SegmentSegmentDistanceSq(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(),
                                    b.SegmentEnd()) <= reach * reach;
}

// Entry distance of a ray into a sphere whose surface the origin is outside of.
bool RaySphere(Vector3 origin, Vector3 direction, Vector3 centre, float radius, float& distance) {
    const Vector3 offset = origin - centre;
    // The direction must have unit length: the quadratic for t is solved with a leading
    // coefficient of 1.
    const float b = Vector3::Dot(offset, direction);
    const float c = Vector3::Dot(offset, offset) - radius * radius;
    const float discriminant = b * b - c;
    if (discriminant < 0)
        return false;
    // The smaller root is where the ray enters; a negative one lies behind the origin.
    const float t = -b - std::sqrt(discriminant);
    if (t < 0)
        return false;
    distance = t;
    return true;
}

} // namespace

ColliderShape ColliderShape::Box(Vector3 centre, Quaternion rotation, Vector3 halfExtents) {
    ColliderShape shape;
    shape.kind_ = Kind::Box;
    shape.centre_ = centre;
    shape.rotation_ = rotation.Normalized();
    shape.halfExtents_ = halfExtents;
    return shape;
}

ColliderShape ColliderShape::Sphere(Vector3 centre, float radius) {
    ColliderShape shape;
    shape.kind_ = Kind::Sphere;
    shape.centre_ = centre;
    shape.radius_ = radius;
    return shape;
}

ColliderShape ColliderShape::Capsule(Vector3 centre, Quaternion rotation, int axis, float radius,
                                     float halfSegment) {
    ColliderShape shape;
    shape.kind_ = Kind::Capsule;
    shape.centre_ = centre;
    shape.rotation_ = rotation.Normalized();
    // Keeps axis_ to a value AxisVector tells apart: 0, 1 or 2.
    shape.axis_ = std::clamp(axis, 0, 2);
    shape.radius_ = radius;
    shape.halfSegment_ = halfSegment;
    return shape;
}

Vector3 ColliderShape::SegmentStart() const {
    if (kind_ != Kind::Capsule)
        return centre_;
    return centre_ - rotation_ * (AxisVector(axis_) * halfSegment_);
}

Vector3 ColliderShape::SegmentEnd() const {
    if (kind_ != Kind::Capsule)
        return centre_;
    return centre_ + rotation_ * (AxisVector(axis_) * halfSegment_);
}

ColliderShape ColliderShape::Placed(Vector3 position, Quaternion rotation) const {
    ColliderShape shape = *this;
    // The shape's own offset is turned with the object before being moved. No scale is applied
    // here, so sizes must be scaled beforehand.
    shape.centre_ = position + rotation * centre_;
    shape.rotation_ = (rotation * rotation_).Normalized();
    return shape;
}

void ColliderShape::Bounds(Vector3& min, Vector3& max) const {
    if (kind_ == Kind::Box) {
        const Frame frame = FrameOf(rotation_);
        Vector3 reach;
        for (int i = 0; i < 3; ++i) {
            const Vector3 a = frame.axis[i] * At(halfExtents_, i);
            // Each turned half edge adds its absolute share on every world axis. A box with half
            // extents of 1 turned 45 degrees about z reaches about 1.41 in x and y, and 1 in z.
            reach += Vector3{std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)};
        }
        min = centre_ - reach;
        max = centre_ + reach;
        return;
    }
    const Vector3 start = SegmentStart();
    const Vector3 end = SegmentEnd();
    const Vector3 round{radius_, radius_, radius_};
    min = Vector3::Min(start, end) - round;
    max = Vector3::Max(start, end) + round;
}

bool ColliderShape::Overlap(const ColliderShape& a, const ColliderShape& b) {
    const bool boxA = a.kind_ == Kind::Box;
    const bool boxB = b.kind_ == Kind::Box;
    if (boxA && boxB)
        return BoxesOverlap(a, b);
    if (boxA)
        return BoxRoundOverlap(a, b);
    // Overlap is symmetric, so swapping the arguments to put the box first does not change the
    // answer.
    if (boxB)
        return BoxRoundOverlap(b, a);
    return RoundsOverlap(a, b);
}

bool ColliderShape::Contains(Vector3 point) const {
    // The distance is exactly zero inside the box and on its faces.
    if (kind_ == Kind::Box)
        return PointBoxDistanceSq(ToBox(*this, point), halfExtents_) <= 0;
    const Vector3 gap = point - ClosestOnSegment(point, SegmentStart(), SegmentEnd());
    return Vector3::Dot(gap, gap) <= radius_ * radius_;
}

// The direction must have unit length. When false is returned, distance and normal are left as
// they were.
bool ColliderShape::Raycast(Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                            Vector3& normal) const {
    // A ray that starts inside or on the shape reports no hit, so the code below looks for entry
    // points only.
    if (Contains(origin))
        return false;
    float best = Huge;
    if (kind_ == Kind::Box) {
        // Turning and moving keep lengths, so a distance found in box coordinates is also the
        // distance in the world.
        const Vector3 o = ToBox(*this, origin);
        const Vector3 d = Conjugate(rotation_) * direction;
        float enter = -Huge;
        float exit = Huge;
        int enterAxis = -1;
        for (int i = 0; i < 3; ++i) {
            const float oi = At(o, i);
            const float di = At(d, i);
            const float h = At(halfExtents_, i);
            // A ray running parallel to a pair of faces must already lie between them; such an
            // axis then sets no limit on the ray.
            if (std::fabs(di) < 1e-12f) {
                if (oi < -h || oi > h)
                    return false;
                continue;
            }
            float t0 = (-h - oi) / di;
            float t1 = (h - oi) / di;
            // A ray heading the negative way meets the +h face first, so the two distances are put
            // in order.
            if (t0 > t1)
                std::swap(t0, t1);
            // The ray is inside the box only when it is between all three pairs of faces, from the
            // latest entry to the earliest exit. From x = -5 heading along +x at a half extent of
            // 1, this axis gives 4 and 6.
            if (t0 > enter) {
                enter = t0;
                enterAxis = i;
            }
            exit = std::min(exit, t1);
        }
        // No axis is set for a zero direction, enter > exit means the ray slips past, and a
        // negative enter puts the entry behind the origin.
        if (enterAxis < 0 || enter > exit || enter < 0 || enter > maxDistance)
            return false;
        distance = enter;
        // The normal faces against the ray: moving along +x it strikes the -x face.
        normal = rotation_ * (AxisVector(enterAxis) * (At(d, enterAxis) > 0 ? -1.0f : 1.0f));
        return true;
    }
    const Vector3 start = SegmentStart();
    const Vector3 end = SegmentEnd();
    float t = 0;
    if (RaySphere(origin, direction, start, radius_, t))
        best = std::min(best, t);
    if (RaySphere(origin, direction, end, radius_, t))
        best = std::min(best, t);
    const Vector3 axis = end - start;
    const float length = axis.Magnitude();
    if (length > 0) {
        // The side of the capsule: the infinite cylinder around the segment, cut to its length.
        const Vector3 u = axis / length;
        const Vector3 offset = origin - start;
        // Taking out the parts along u leaves a circle problem in the plane across the capsule.
        // The shortened d no longer has unit length, hence the full quadratic with a.
        const Vector3 o = offset - u * Vector3::Dot(offset, u);
        const Vector3 d = direction - u * Vector3::Dot(direction, u);
        const float a = Vector3::Dot(d, d);
        // A ray running along the segment can meet only the round caps, which are already tested.
        if (a > 1e-12f) {
            const float b = Vector3::Dot(o, d);
            const float c = Vector3::Dot(o, o) - radius_ * radius_;
            const float discriminant = b * b - a * c;
            if (discriminant >= 0) {
                const float side = (-b - std::sqrt(discriminant)) / a;
                // A hit on the cylinder beyond either end of the segment is not on the capsule;
                // there the cap spheres decide.
                const float along = Vector3::Dot(offset + direction * side, u);
                if (side >= 0 && along >= 0 && along <= length)
                    best = std::min(best, side);
            }
        }
    }
    if (best > maxDistance)
        return false;
    distance = best;
    const Vector3 point = origin + direction * best;
    // Points from the nearest point of the segment to the hit: straight out on the side, and away
    // from the end's centre on a cap or a sphere.
    normal = (point - ClosestOnSegment(point, start, end)).Normalized();
    return true;
}

} // namespace engine
