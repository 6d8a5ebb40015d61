/*
 * Owns the root objects of a scene and hands out plain pointers to them.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/detail/Lifecycle.h"

namespace engine {

Scene::~Scene() = default;

SceneObject* Scene::CreateObject(std::string name) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), *this));
    SceneObject* raw = object.get();
    roots_.push_back(std::move(object));
    // While the scene's builder runs, the object stays inactive; SceneManager::Build activates the
    // roots afterwards.
    if (loaded_)
        Lifecycle::Activate(*raw);
    return raw;
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    roots.reserve(roots_.size());
    for (const auto& root : roots_)
        roots.push_back(root.get());
    return roots;
}

} // namespace engine
