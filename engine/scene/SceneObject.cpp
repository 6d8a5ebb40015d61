/*
 * Creates and tears down scene objects and passes changes of their state to Lifecycle, which runs
 * the component callbacks. The free functions at the end pick the place for a new object or hand
 * over a destruction, queued or immediate. The methods update the object's own fields before they
 * call Lifecycle.
 */
#include "engine/scene/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/detail/Lifecycle.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components, then children, while the name and the transform are still there.
    components_.clear();
    // Left to the implicit order, members would go in reverse of their declaration, name_ before
    // components_ and children_.
    children_.clear();
}

void SceneObject::SetLayer(int layer) {
    ENGINE_REQUIRE(layer >= 0 && layer < 32, "layer " + std::to_string(layer) + " of '" + name_ +
                                                 "' is out of range: layers run from 0 to 31");
    layer_ = layer;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes, and no callback runs.
    if (active && !activeInHierarchy_ && Lifecycle::ParentActive(*this))
        Lifecycle::Activate(*this);
    else if (!active && activeInHierarchy_)
        Lifecycle::Deactivate(*this);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added.owner_ = this;
    // The reference stays good because moving the unique_ptr leaves the component where it is.
    components_.push_back(std::move(component));
    if (activeInHierarchy_)
        Lifecycle::Join(added);
}

SceneObject* CreateObject(std::string name, Transform* parent) {
    if (parent)
        return Lifecycle::CreateChild(std::move(name), parent->Owner());
    Scene* scene = Runtime::Current().Scenes().TargetScene();
    ENGINE_REQUIRE_OR(scene, "cannot create '" + name + "': no scene is loaded", nullptr);
    return scene->CreateObject(std::move(name));
}

void Destroy(SceneObject* object) {
    if (object)
        Lifecycle::QueueDestroy(*object);
}

void Destroy(Component* component) {
    if (component)
        Lifecycle::QueueDestroy(*component);
}

void DestroyNow(SceneObject* object) {
    if (object)
        Lifecycle::DestroyNow(*object);
}

void DestroyNow(Component* component) {
    if (component)
        Lifecycle::DestroyNow(*component);
}

} // namespace engine
