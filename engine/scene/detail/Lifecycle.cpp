/*
 * Moves scene objects and their components through creation, activation, deactivation and
 * destruction, running the component callbacks on the way. The entry points that take a whole
 * object hold the hierarchy lock and recurse through private tree walks, which hand single
 * components to Join, GoDead or TearDown. Progress is kept in flags: created_ and live_ change
 * before the callback they belong to, so a callback that re-enters this code meets the new state.
 * Immediate destruction tears down first, then detaches the object or component and leaves its
 * memory to the runtime.
 */
#include "engine/scene/detail/Lifecycle.h"

#include "engine/core/Log.h"
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/ComponentRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

bool Lifecycle::ParentActive(const SceneObject& object) {
    // One level up is enough, because the parent's flag already reflects its own ancestors. A root
    // has no parent and follows its scene instead.
    return object.parent_ ? object.parent_->activeInHierarchy_ : object.scene_->IsLoaded();
}

void Lifecycle::Activate(SceneObject& object) {
    HierarchyLock lock;
    ActivateTree(object);
}

void Lifecycle::Deactivate(SceneObject& object) {
    HierarchyLock lock;
    DeactivateTree(object);
}

void Lifecycle::TearDown(SceneObject& object) {
    HierarchyLock lock;
    TearDownTree(object);
}

void Lifecycle::ActivateTree(SceneObject& object) {
    // Set before any callback: Join refuses to make a component live while its owner is inactive,
    // and CreateChild activates a child made in a callback only if this is true.
    object.activeInHierarchy_ = true;
    // By index: a callback may add components or children.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.destroyQueued_)
            Join(component);
        if (!object.activeInHierarchy_)
            return; // a callback deactivated the object again
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        // A child switched off by itself keeps its whole subtree inactive. One that a callback
        // already activated, for instance through CreateChild, is skipped so its subtree is not
        // walked twice.
        if (child.activeSelf_ && !child.activeInHierarchy_)
            ActivateTree(child);
        if (!object.activeInHierarchy_)
            return;
    }
}

void Lifecycle::DeactivateTree(SceneObject& object) {
    // Cleared first, so a Join made from an OnDisable call cannot bring a component of this object
    // back to life.
    object.activeInHierarchy_ = false;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.components_[i]->live_)
            GoDead(*object.components_[i]);
        if (object.activeInHierarchy_)
            return; // a callback activated the object again
    }
    // Reached only if the object is still inactive after its own OnDisable calls, and sent before
    // the children are deactivated.
    Runtime::Current().NotifyDeactivated(object);
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        SceneObject& child = *object.children_[i];
        if (child.activeInHierarchy_)
            DeactivateTree(child);
        if (object.activeInHierarchy_)
            return;
    }
}

void Lifecycle::TearDownTree(SceneObject& object) {
    // Counting down with an unsigned index: the test runs before the decrement takes effect in the
    // body, so 3 children are visited as 2, 1, 0 and an empty list is skipped.
    for (std::size_t i = object.children_.size(); i-- > 0;)
        TearDownTree(*object.children_[i]);
    for (std::size_t i = object.components_.size(); i-- > 0;)
        TearDown(*object.components_[i]);
    Runtime::Current().NotifyDestroyed(object);
    // Cleared only after the component callbacks, so OnDisable and OnDestroy still see the active
    // state the object had. The handles are emptied last for the same reason: callbacks can still
    // reach the object through them.
    object.activeInHierarchy_ = false;
    object.transform_.ReleaseHandle();
    object.ReleaseHandle();
}

void Lifecycle::Join(Component& component) {
    if (!component.created_) {
        // Marked before the call, so a nested Join from inside OnCreate does not run OnCreate
        // again.
        component.created_ = true;
        GuardedCall(component, "OnCreate", [&] { component.OnCreate(); });
    }
    // Checked after OnCreate, which may have disabled the component, made it live or deactivated
    // its owner; in those cases OnEnable is not run here.
    if (component.enabled_ && !component.live_ && component.Owner().activeInHierarchy_)
        GoLive(component);
}

void Lifecycle::GoLive(Component& component) {
    // There is no check here: callers must make sure the component is enabled, not yet live and on
    // an active object, as Join does.
    component.live_ = true;
    Runtime::Current().Components().Add(component);
    GuardedCall(component, "OnEnable", [&] { component.OnEnable(); });
}

void Lifecycle::GoDead(Component& component) {
    component.live_ = false;
    Runtime& runtime = Runtime::Current();
    // The component leaves the registry and loses its routines before OnDisable runs.
    runtime.Components().Remove(component);
    if (component.routineCount_ > 0)
        runtime.Routines().StopAll(component);
    GuardedCall(component, "OnDisable", [&] { component.OnDisable(); });
}

void Lifecycle::TearDown(Component& component) {
    if (component.live_)
        GoDead(component);
    // Not a repeat of GoDead: this catches routines started during OnDisable, and those of a
    // component that was not live.
    if (component.routineCount_ > 0)
        Runtime::Current().Routines().StopAll(component);
    // A component whose object was never activated has had no OnCreate, so it gets no OnDestroy
    // either. Clearing the flag first keeps a second teardown from repeating the call.
    if (component.created_) {
        component.created_ = false;
        GuardedCall(component, "OnDestroy", [&] { component.OnDestroy(); });
    }
    component.ReleaseHandle();
}

SceneObject* Lifecycle::CreateChild(std::string name, SceneObject& parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), *parent.scene_));
    SceneObject* raw = object.get();
    // Both parent links and the ownership by the parent's list must be in place before Activate,
    // since its callbacks may walk the hierarchy. Under an inactive parent the child simply waits
    // for ActivateTree.
    raw->parent_ = &parent;
    raw->transform_.parent_ = &parent.transform_;
    parent.children_.push_back(std::move(object));
    if (parent.activeInHierarchy_)
        Activate(*raw);
    return raw;
}

void Lifecycle::QueueDestroy(SceneObject& object) {
    if (object.destroyQueued_)
        return;
    // Makes repeated requests harmless: the runtime's queue receives the object once.
    object.destroyQueued_ = true;
    Runtime::Current().QueueDestroy(&object);
}

void Lifecycle::QueueDestroy(Component& component) {
    if (component.destroyQueued_)
        return;
    // Besides stopping duplicates, this flag makes ActivateTree pass over the component, so it is
    // not created or enabled while waiting to be destroyed.
    component.destroyQueued_ = true;
    Runtime::Current().QueueDestroy(&component);
}

void Lifecycle::DestroyNow(SceneObject& object) {
    Runtime& runtime = Runtime::Current();
    // Must come before TearDown, which takes the lock itself.
    ENGINE_REQUIRE(!runtime.HierarchyLocked(),
                   "cannot destroy '" + object.name_ +
                       "' at once while objects are being activated, deactivated or destroyed; "
                       "use Destroy() (end of frame) or Runtime::WhenHierarchyUnlocked");
    TearDown(object);
    // The call that destroyed it may be running on one of its components, so the memory
    // waits for the end of the frame.
    auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
    // Searched after the teardown, because callbacks may have added siblings and moved positions.
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& sibling) { return sibling.get() == &object; });
    if (it != siblings.end()) {
        runtime.Bury(std::move(*it));
        // Ownership has already moved to the runtime, so this removes an empty slot; erasing first
        // would free the object here.
        siblings.erase(it);
    }
}

void Lifecycle::DestroyNow(Component& component) {
    Runtime& runtime = Runtime::Current();
    ENGINE_REQUIRE(!runtime.HierarchyLocked(),
                   "cannot destroy a component of '" + component.Owner().name_ +
                       "' at once while objects are being activated, deactivated or destroyed; "
                       "use Destroy() (end of frame) or Runtime::WhenHierarchyUnlocked");
    TearDown(component);
    auto& components = component.owner_->components_;
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        runtime.Bury(std::move(*it));
        components.erase(it);
    }
}

} // namespace engine
