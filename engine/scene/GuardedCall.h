#pragma once

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <exception>
#include <string>

namespace engine {

/// Runs one of a component's calls; a failure is logged with the object's name and does not
/// escape, so one broken component cannot stop a pass over the others.
template <class Call>
void GuardedCall(Component& component, const char* what, Call&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(std::string(what) + " of a component on '" + component.Owner().Name() +
                   "' failed: " + error.what());
    }
}

} // namespace engine
