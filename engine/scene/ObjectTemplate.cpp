/*
 * Makes a copy of a template by creating a root, switching it off, running the builder on it and
 * switching it on last; both Instantiate forms go through BuildCopy.
 */
#include "engine/scene/ObjectTemplate.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace engine {

SceneObject* BuildCopy(const ObjectTemplate& recipe, Transform* parent, const Vector3* position,
                       const Quaternion* rotation) {
    ENGINE_REQUIRE_OR(recipe.Valid(),
                      "cannot instantiate the template '" + recipe.Name() + "': it has no builder",
                      nullptr);
    SceneObject* root = CreateObject(recipe.Name(), parent);
    if (!root)
        return nullptr;
    root->SetActive(false);
    recipe.build_(*root);
    // Position and rotation are given together or not at all. They are applied after the builder,
    // so they override the root placement it chose.
    if (position)
        root->GetTransform().SetPositionAndRotation(*position, *rotation);
    if (recipe.active_)
        root->SetActive(true);
    return root;
}

SceneObject* Instantiate(const ObjectTemplate& recipe, Transform* parent) {
    return BuildCopy(recipe, parent, nullptr, nullptr);
}

SceneObject* Instantiate(const ObjectTemplate& recipe, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    return BuildCopy(recipe, parent, &position, &rotation);
}

} // namespace engine
