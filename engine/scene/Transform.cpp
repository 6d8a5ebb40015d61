/*
 * Keeps local placements and derives world ones lazily: a setter raises the transform's own change
 * count, and the next world read compares the counts summed up the hierarchy with the sum its
 * cache was taken at. A transform exactly on its parent reads the cache of the nearest one above
 * that keeps its own. Reparenting and reordering move the owning pointers between sibling lists,
 * and are refused while the hierarchy is locked.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/detail/Lifecycle.h"

#include <algorithm>

namespace engine {

namespace {

// A zero parent scale has no inverse, so the world scale is kept as it is: 2 over 0 gives 2, not
// infinity.
float SafeDivide(float a, float b) {
    return b == 0 ? a : a / b;
}

} // namespace

std::vector<std::unique_ptr<SceneObject>>& Transform::Siblings(SceneObject& object) {
    return object.parent_ ? object.parent_->children_ : object.scene_->roots_;
}

void Transform::MoveToScene(SceneObject& object, Scene& scene) {
    object.scene_ = &scene;
    for (const auto& child : object.children_)
        MoveToScene(*child, scene);
}

void Transform::SetLocalPosition(Vector3 position) {
    localPosition_ = position;
    // Clearing any of the three bits makes this transform work out its own world placement; with
    // all three set and a parent, it uses the parent's.
    SetPlain(AtZero, position == Vector3::Zero());
    MarkWorldDirty();
}

void Transform::SetLocalRotation(Quaternion rotation) {
    localRotation_ = rotation.Normalized();
    // Compared after normalizing, so an identity of length 2 still counts as unturned.
    SetPlain(Unturned, localRotation_ == Quaternion::Identity());
    MarkWorldDirty();
}

void Transform::SetLocalScale(Vector3 scale) {
    localScale_ = scale;
    SetPlain(Unscaled, scale == Vector3::One());
    MarkWorldDirty();
}

void Transform::SetPosition(Vector3 position) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(Quaternion rotation) {
    Transform* parent = Parent();
    SetLocalRotation(parent ? parent->Rotation().Inverse() * rotation : rotation);
}

void Transform::SetPositionAndRotation(Vector3 position, Quaternion rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Transform::Placement Transform::WorldPlacement(Vector3 localPoint) const {
    const Transform& placing = World();
    return {placing.world_.MultiplyPoint(localPoint), placing.worldRotation_, placing.worldScale_};
}

const Matrix4x4& Transform::WorldToLocal() const {
    const Transform& placing = World();
    // Children placed in world space each frame (arrows under a pool parent) would otherwise
    // invert the same parent matrix once per child.
    if (placing.inverseStale_) {
        // Cached on the holder, so the transforms placed exactly on it share the one inverse.
        placing.worldInverse_ = placing.world_.Inverse();
        placing.inverseStale_ = false;
    }
    return placing.worldInverse_;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return WorldToLocal().MultiplyPoint(world);
}

Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return Rotation().Inverse() * world;
}

void Transform::Translate(Vector3 offset, bool local) {
    SetPosition(Position() + (local ? Rotation() * offset : offset));
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    const Vector3 forward = target - Position();
    // A target at this very position gives no direction, so the rotation stays.
    if (forward.SqrMagnitude() > 0)
        SetRotation(Quaternion::LookRotation(forward, up));
}

void Transform::MarkWorldDirty() {
    worldDirty_ = true;
    // Descendants are not touched: the count they sum includes this one, so their next world read
    // sees the change.
    ++changes_;
}

void Transform::RecomputeWorld(std::uint32_t count) const {
    worldDirty_ = false;
    worldCount_ = count;
    inverseStale_ = true;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // With 3 own changes, 2 on the parent and 1 above it, count is 6 and the parent starts from 3;
    // if the parent sits exactly on its own parent, Placing lowers that to 1.
    if (parent_) {
        // The count above is this one's less its own changes: no second walk up.
        std::uint32_t aboveCount = count - changes_;
        const Transform& above = parent_->Placing(aboveCount);
        above.UpdateWorld(aboveCount);
        world_ = above.world_ * local;
        worldRotation_ = above.worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(above.worldScale_, localScale_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
}

void Transform::SetParent(Transform* parent, bool keepWorldPlacement) {
    SceneObject& object = owner_;
    SceneObject* newParent = parent ? &parent->owner_ : nullptr;
    // Same parent: nothing moves, not even the place among the siblings.
    if (newParent == object.parent_)
        return;
    Runtime& runtime = Runtime::Current();
    ENGINE_REQUIRE(!runtime.HierarchyLocked(),
                   "cannot change the parent of '" + object.name_ +
                       "' while objects are being activated, deactivated or destroyed; "
                       "do it through Runtime::WhenHierarchyUnlocked");
    ENGINE_REQUIRE(!parent || (parent != this && !parent->IsChildOf(*this)),
                   "cannot make '" + object.name_ + "' a child of its own descendant '" +
                       (newParent ? newParent->name_ : std::string()) + "'");

    // Read before relinking, because afterwards they would be worked out from the new parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    // Suppose 3 own changes and 10 above give 13, and the new ancestors add up to 4: the own count
    // becomes 9, restoring 13, and marking it dirty makes 14. When the new ancestors hold more,
    // the unsigned subtraction wraps around and the sum still comes to 13.
    const std::uint32_t countBefore = ChangeCount();

    auto& from = Siblings(object);
    auto it = std::find_if(from.begin(), from.end(),
                           [&](const auto& sibling) { return sibling.get() == &object; });
    std::unique_ptr<SceneObject> owned = std::move(*it);
    from.erase(it);
    object.parent_ = newParent;
    parent_ = parent;
    if (newParent) {
        newParent->children_.push_back(std::move(owned));
        if (newParent->scene_ != object.scene_)
            MoveToScene(object, *newParent->scene_);
    } else {
        object.scene_->roots_.push_back(std::move(owned));
    }

    // The counts above are others now: this one and every one below must still go up, so
    // a reader that kept an old count never takes the new placement for the old.
    changes_ += countBefore - ChangeCount();
    MarkWorldDirty();
    if (keepWorldPlacement) {
        if (parent) {
            // World scale 2 under a parent of 4 becomes 0.5 local.
            const Vector3 parentScale = parent->LossyScale();
            localScale_ = {SafeDivide(scale.x, parentScale.x), SafeDivide(scale.y, parentScale.y),
                           SafeDivide(scale.z, parentScale.z)};
        } else {
            localScale_ = scale;
        }
        // The scale is written past its setter, so its bit has to be updated here; the world is
        // already marked dirty.
        SetPlain(Unscaled, localScale_ == Vector3::One());
        SetRotation(rotation);
        SetPosition(position);
    }

    // Only this object's own parent changed; the objects below it keep theirs. By index: a
    // handler may add components.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.destroyQueued_)
            GuardedCall(component, "OnParentChanged", [&] { component.OnParentChanged(); });
    }
    if (object.HandleIndex() == 0)
        return; // a handler destroyed it

    // Worked out after the handlers, which may have changed the flags; the two tests then skip an
    // object already in the right state.
    const bool shouldBeActive = object.activeSelf_ && Lifecycle::ParentActive(object);
    if (shouldBeActive && !object.activeInHierarchy_)
        Lifecycle::Activate(object);
    else if (!shouldBeActive && object.activeInHierarchy_)
        Lifecycle::Deactivate(object);
}

std::size_t Transform::ChildCount() const {
    return owner_.children_.size();
}

Transform* Transform::GetChild(std::size_t index) const {
    ENGINE_REQUIRE_OR(index < owner_.children_.size(),
                      "'" + owner_.name_ + "' has no child " + std::to_string(index), nullptr);
    return &owner_.children_[index]->transform_;
}

std::size_t Transform::SiblingIndex() const {
    const auto& siblings = Siblings(owner_);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &owner_)
            return i;
    return 0;
}

void Transform::SetSiblingIndex(std::size_t index) {
    ENGINE_REQUIRE(!Runtime::Current().HierarchyLocked(),
                   "cannot reorder '" + owner_.name_ +
                       "' while objects are being activated, deactivated or destroyed; "
                       "do it through Runtime::WhenHierarchyUnlocked");
    auto& siblings = Siblings(owner_);
    const std::size_t from = SiblingIndex();
    // The index is the final position: with A B C D, moving A to 2 leaves B C D after the erase
    // and B C A D after the insert. The object's own presence in the list keeps size() - 1 from
    // wrapping.
    index = std::min(index, siblings.size() - 1);
    std::unique_ptr<SceneObject> owned = std::move(siblings[from]);
    siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(from));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(Siblings(owner_).size() - 1);
}

// Each name is matched only against the direct children of the object reached so far, inactive
// ones too, and the first match is final: with two children called "arm", "arm/hand" looks only
// under the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->owner_.children_)
            if (child->name_ == name) {
                next = &child->transform_;
                break;
            }
        if (!next)
            return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves the start and gives nullptr rather than this transform.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// The walk starts at the owner, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const SceneObject* object = &owner_; object; object = object->parent_)
        if (&object->transform_ == &ancestor)
            return true;
    return false;
}

Transform& Transform::Root() {
    SceneObject* object = &owner_;
    while (object->parent_)
        object = object->parent_;
    return object->transform_;
}

} // namespace engine
