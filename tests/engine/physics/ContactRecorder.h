#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

namespace engine::testing {

/// Notes the object name of every collider it is told a trigger contact with, then runs the
/// optional hook (which may tear the scene apart).
class ContactRecorder : public Component {
public:
    std::vector<std::string> contacts;
    std::function<void(Collider&)> onContact;

protected:
    void OnTriggerContact(Collider& other) override {
        contacts.push_back(other.Owner().Name());
        if (onContact)
            onContact(other);
    }
};

} // namespace engine::testing
