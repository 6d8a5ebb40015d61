#pragma once

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

#include <cstddef>
#include <limits>

namespace engine {

class SceneObject;
class Transform;
class Collider;

/// Behaviour attached to a scene object. The runtime calls, in this order over its life:
/// OnCreate (once, when first on an active object), OnEnable, OnStart (once, before its
/// first physics step or frame), then each frame OnPhysicsStep (per 0.02 s step),
/// OnTriggerContact, OnFrame, OnLateFrame; OnDisable when it or its object stops being
/// active; OnDestroy (once, only if OnCreate ran).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;
    bool Enabled() const { return enabled_; }
    /// Enabling on an active object runs OnEnable; disabling runs OnDisable.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }
    bool IsDestroyQueued() const { return destroyQueued_; }

    /// Runs the routine at once up to its first wait; it then continues on later frames until
    /// it ends or this component is disabled or destroyed. Refused (empty handle) when the
    /// component is not active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle routine);
    void StopAllRoutines();

    /// Hands a trigger contact to OnTriggerContact while live; called by the physics layer.
    void DeliverTriggerContact(Collider& other) {
        if (live_)
            OnTriggerContact(other);
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    /// A trigger on this object or the other started to overlap `other` (physics step).
    virtual void OnTriggerContact(Collider& /*other*/) {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Lifecycle;
    friend class ComponentRegistry;
    friend class RoutineScheduler;

    static constexpr std::size_t NotListed = std::numeric_limits<std::size_t>::max();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyQueued_ = false;
    std::size_t listIndex_ = NotListed;
    int routineCount_ = 0;
};

} // namespace engine
