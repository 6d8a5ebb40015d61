#pragma once

#include "engine/scene/SceneObject.h"

#include <string>

namespace content::Testing {

/// The first object named `name` in `root`'s tree, inactive ones included; null when none is.
inline engine::SceneObject* FindIn(const engine::SceneObject& root, const std::string& name) {
    engine::SceneObject* found = nullptr;
    root.VisitTree(true, [&](const engine::SceneObject& object) {
        if (object.Name() == name)
            found = const_cast<engine::SceneObject*>(&object);
        return found == nullptr;
    });
    return found;
}

} // namespace content::Testing
