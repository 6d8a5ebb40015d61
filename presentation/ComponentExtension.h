#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Kel::Extensions {

/// Component queries over an object's hierarchy.
class ComponentExtension {
public:
    /// The T components of the component's object and its active descendants, in hierarchy
    /// order, without the first one (the object's own). When the object itself carries no T,
    /// nothing is left out: the result is always the descendants' components.
    template <class T>
    static std::vector<T*>
    GetComponentsInChildrensWithoutParent(const engine::Component& component) {
        const engine::SceneObject& owner = component.Owner();
        std::vector<T*> found = owner.GetComponentsInChildren<T>();
        if (!found.empty() && found.front() == owner.GetComponent<T>())
            found.erase(found.begin());
        return found;
    }
};

} // namespace Kel::Extensions
