#pragma once

#include <memory>
#include <string>

namespace engine {

class Component;
class SceneObject;

/// The order of the lifecycle calls, in one place:
/// - activation runs parents first: per object, each component's OnCreate (first time only)
///   then its OnEnable, then the children in child order;
/// - deactivation runs parents first: OnDisable of each live component, then the children;
/// - destruction runs children first, last child first, then the object's own components in
///   reverse: OnDisable (if live), then OnDestroy (if OnCreate ran).
/// Every traversal holds the hierarchy lock, so re-parenting or destroying at once from one
/// of these calls is refused with a message naming `Runtime::WhenHierarchyUnlocked`.
class Lifecycle {
public:
    static void Activate(SceneObject& object);
    static void Deactivate(SceneObject& object);
    /// Runs the end-of-life calls of the subtree and empties every handle to it.
    static void TearDown(SceneObject& object);

    /// A component joins an object that is active: OnCreate, then OnEnable if enabled.
    static void Join(Component& component);
    static void GoLive(Component& component);
    static void GoDead(Component& component);
    /// OnDisable and OnDestroy of one component, and empties its handles.
    static void TearDown(Component& component);

    static SceneObject* CreateChild(std::string name, SceneObject& parent);
    static void QueueDestroy(SceneObject& object);
    static void QueueDestroy(Component& component);
    /// Tears down and detaches at once; the memory goes at the end of the frame.
    static void DestroyNow(SceneObject& object);
    static void DestroyNow(Component& component);

    /// Whether the object should be active in the hierarchy, from its parent or scene.
    static bool ParentActive(const SceneObject& object);

private:
    static void ActivateTree(SceneObject& object);
    static void DeactivateTree(SceneObject& object);
    static void TearDownTree(SceneObject& object);
};

} // namespace engine
