/*
 * Turns a component on and off and starts or stops its routines. SetEnabled hands a change to
 * Lifecycle only if the object is active and no destruction is queued, and StartRoutine refuses a
 * component that is not live.
 */
#include "engine/scene/Component.h"

#include "engine/core/Log.h"
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/detail/Lifecycle.h"

namespace engine {

Component::~Component() {
    // A component that got no type number was not counted, so nothing is taken off.
    if (typeId_ != NoType)
        ComponentTypes::Removed(typeId_);
}

Transform& Component::GetTransform() const {
    return owner_->GetTransform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored even when the object is inactive, so the choice is kept although nothing runs now.
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy() || destroyQueued_)
        return;
    if (enabled)
        Lifecycle::Join(*this);
    else if (live_)
        Lifecycle::GoDead(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    ENGINE_REQUIRE_OR(live_,
                      "cannot start a routine on '" + (owner_ ? owner_->Name() : std::string()) +
                          "': the component is disabled or its object is inactive",
                      RoutineHandle{});
    return Runtime::Current().Routines().Start(std::move(routine), *this);
}

void Component::StopRoutine(RoutineHandle routine) {
    Runtime::Current().Routines().Stop(routine);
}

void Component::StopAllRoutines() {
    if (routineCount_ > 0)
        Runtime::Current().Routines().StopAll(*this);
}

} // namespace engine
