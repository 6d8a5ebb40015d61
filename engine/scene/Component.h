#pragma once

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace engine {

class SceneObject;
class Transform;
class Collider;

/// Behaviour attached to a scene object. The runtime calls, in this order over its life:
/// OnCreate (once, when first on an active object), OnEnable, OnStart (once, before its
/// first physics step or frame), then each frame OnPhysicsStep (per 0.02 s step),
/// OnTriggerContact, OnFrame, OnLateFrame; OnDisable when it or its object stops being
/// active; OnDestroy (once, only if OnCreate ran). OnParentChanged whenever its object is
/// moved under another parent.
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

    /// Hands a trigger contact to OnTriggerContact while live; called by the runtime right
    /// after the physics step in which the contact began.
    void DeliverTriggerContact(Collider& other) {
        if (live_)
            OnTriggerContact(other);
    }

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    /// The defaults of the three per-frame calls do nothing and take the component out of
    /// that pass for good, so a component pays only for the calls it overrides. An override
    /// must not call them.
    virtual void OnPhysicsStep() { idlePasses_ |= 1u << PhysicsStepPass; }
    /// A trigger on this object or the other started to overlap `other` (physics step).
    virtual void OnTriggerContact(Collider& /*other*/) {}
    virtual void OnFrame() { idlePasses_ |= 1u << FramePass; }
    virtual void OnLateFrame() { idlePasses_ |= 1u << LateFramePass; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Its own object now has another parent (Transform::SetParent). Only the moved object's
    /// components are told, enabled or not, active or not: the objects below it keep their
    /// parents. Runs after the move and before the move activates or deactivates the object.
    virtual void OnParentChanged() {}
    /// The program is ending: sent once to every component of every loaded scene, enabled or
    /// not, before any of them is torn down, so that the end-of-life calls that follow can
    /// tell a shutdown from a loss during play.
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Lifecycle;
    friend class ComponentRegistry;
    friend class RoutineScheduler;
    friend class Transform;
    friend class ComponentTypes;

    static constexpr std::uint32_t NoType = std::numeric_limits<std::uint32_t>::max();
    static constexpr std::uint32_t NotListed = std::numeric_limits<std::uint32_t>::max();
    // The per-frame passes, in the order a frame runs them.
    enum Pass : std::uint8_t { PhysicsStepPass, FramePass, LateFramePass, PassCount };

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyQueued_ = false;
    bool listed_ = false;         // in the runtime's live components
    std::uint8_t idlePasses_ = 0; // bit per pass whose default call ran
    std::array<std::uint32_t, PassCount> passIndex_{NotListed, NotListed, NotListed};
    int routineCount_ = 0;
    std::uint32_t typeId_ = NoType; // its concrete type, set by AddComponent
};

} // namespace engine
