#pragma once

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class SceneObject;

/// Placement of one scene object: local position, rotation and scale relative to its
/// parent, with the world placement derived (and cached until something above changes).
/// The hierarchy itself is owned by the scene objects; these calls forward to them.
class alignas(64) Transform final : public Object {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& Owner() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 position);
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion rotation);
    /// Degrees, each in [0, 360).
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale);

    Vector3 Position() const { return LocalToWorld().Translation(); }
    void SetPosition(Vector3 position);
    Quaternion Rotation() const { return World().worldRotation_; }
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);
    /// World scale, exact only without rotated non-uniform scale above.
    Vector3 LossyScale() const { return World().worldScale_; }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    /// Goes up whenever the world placement may have changed (its own or one above it), so
    /// a reader that kept the count from its last look can skip an unchanged transform.
    std::uint32_t ChangeCount() const {
        std::uint32_t count = changes_;
        for (const Transform* above = parent_; above; above = above->parent_)
            count += above->changes_;
        return count;
    }

    /// A point of this transform's space placed in the world, with the world rotation and
    /// the lossy scale.
    struct Placement {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    /// What LocalToWorld().MultiplyPoint(localPoint), Rotation() and LossyScale() give, from
    /// one look up the hierarchy instead of three: for readers that want all of them, as a
    /// collider following its object does.
    Placement WorldPlacement(Vector3 localPoint = Vector3::Zero()) const;

    const Matrix4x4& LocalToWorld() const { return World().world_; }
    /// The inverse of LocalToWorld, kept until the world placement changes.
    const Matrix4x4& WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const;

    /// Moves by an offset in world space (or in its own space when `local`).
    void Translate(Vector3 offset, bool local = false);
    /// Turns so that forward points at `target` (world space).
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());

    Transform* Parent() const { return parent_; }
    /// Moves under `parent` (nullptr: a root of its scene). With `keepWorldPlacement` the
    /// world position, rotation and scale stay as they were; otherwise the local ones do.
    /// Refused while objects are being activated, deactivated or destroyed.
    void SetParent(Transform* parent, bool keepWorldPlacement = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// A descendant by name, or by a path of names separated by "/"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class SceneObject;
    friend class Lifecycle;
    // Which parts of the local placement are exactly none, kept by the setters so that the
    // walks up the hierarchy read one byte instead of ten numbers.
    static constexpr std::uint8_t AtZero = 1, Unturned = 2, Unscaled = 4;
    static constexpr std::uint8_t Plain = AtZero | Unturned | Unscaled;
    void MarkWorldDirty();
    void SetPlain(std::uint8_t part, bool none) {
        plainParts_ = static_cast<std::uint8_t>(none ? plainParts_ | part : plainParts_ & ~part);
    }
    /// Placed exactly on its parent (an arrow's trigger and decorations).
    bool OnParent() const { return parent_ && plainParts_ == Plain; }
    /// The transform that holds this one's world placement: itself, or, while it sits
    /// exactly on its parent, the one that holds the parent's. Those on their parents keep
    /// no copy, so a move above writes one world placement rather than one for each.
    /// `count` comes in as this one's ChangeCount and leaves as the holder's.
    const Transform& Placing(std::uint32_t& count) const {
        const Transform* placing = this;
        while (placing->OnParent()) {
            count -= placing->changes_;
            placing = placing->parent_;
        }
        return *placing;
    }
    /// The holder of this one's world placement, brought up to date.
    const Transform& World() const {
        std::uint32_t count = ChangeCount();
        const Transform& placing = Placing(count);
        placing.UpdateWorld(count);
        return placing;
    }
    /// Only on a transform that is its own holder; `count` is its ChangeCount.
    void UpdateWorld(std::uint32_t count) const {
        if (worldDirty_ || count != worldCount_)
            RecomputeWorld(count);
    }
    void RecomputeWorld(std::uint32_t count) const;
    static std::vector<std::unique_ptr<SceneObject>>& Siblings(SceneObject& object);
    static void MoveToScene(SceneObject& object, Scene& scene);

    // Laid out by line (a transform starts one): the first holds what the walks up the
    // hierarchy and a setter touch, the second the rest of the local placement and the world
    // rotation and scale, the third the world matrix; the inverse, seldom read, comes last.
    SceneObject& owner_;
    Transform* parent_ = nullptr; // the owner's parent's, kept here for the world updates
    std::uint32_t changes_ = 0;   // its own changes; ChangeCount adds those above
    // The world placement holds while nothing changed here and the counts above add up to
    // what they did when it was worked out: a move marks only the transform it moves, not
    // every object below it.
    mutable std::uint32_t worldCount_ = 0; // ChangeCount when the world placement was taken
    mutable bool worldDirty_ = true;
    mutable bool inverseStale_ = true; // worldInverse_ predates world_
    std::uint8_t plainParts_ = Plain;
    Vector3 localPosition_ = Vector3::Zero(); // on the first line: moved on most steps
    alignas(64) Quaternion localRotation_ = Quaternion::Identity();
    Vector3 localScale_ = Vector3::One();
    mutable Quaternion worldRotation_ = Quaternion::Identity();
    mutable Vector3 worldScale_ = Vector3::One(); // the lossy scale, kept with the world
    alignas(64) mutable Matrix4x4 world_ = Matrix4x4::Identity();
    mutable Matrix4x4 worldInverse_ = Matrix4x4::Identity();
};

} // namespace engine
