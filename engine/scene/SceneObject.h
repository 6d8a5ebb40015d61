#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

/// A node of a scene: name, tag, physics layer, active flag, a transform, components and
/// child objects. Its scene (for a root) or its parent owns it; it owns its children and
/// components. Create objects with `CreateObject` or `Instantiate`, end them with `Destroy`.
class SceneObject final : public Object {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    /// Physics layer, 0 to 31.
    int Layer() const { return layer_; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return activeSelf_; }
    /// Active itself, every ancestor active, and its scene loaded.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs OnCreate (the first time) and OnEnable on components, parents first;
    /// deactivation runs OnDisable, parents first, and ends routines, timers and tweens tied
    /// to the objects that went inactive.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }

    /// True once `Destroy` has been called; the object goes at the end of the frame.
    bool IsDestroyQueued() const { return destroyQueued_; }

    /// Adds a component built from `args`. On an active object its OnCreate and OnEnable run
    /// before this returns; on an inactive one they wait until the object is activated.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        const std::uint32_t type = ComponentTypes::IdOf<T>();
        raw->typeId_ = type;
        ComponentTypes::Added(type);
        Attach(std::move(component));
        return raw;
    }

    /// First component of type T on this object (not queued for destruction), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (T* found = ComponentTypes::Cast<T>(component.get());
                found && !component->destroyQueued_)
                return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& component : components_)
            if (T* typed = ComponentTypes::Cast<T>(component.get());
                typed && !component->destroyQueued_)
                found.push_back(typed);
        return found;
    }
    /// On this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const SceneObject* object = this; object; object = object->parent_)
            if (includeInactive || object->activeInHierarchy_)
                if (T* found = object->GetComponent<T>())
                    return found;
        return nullptr;
    }
    /// This object first, then its descendants depth first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* result = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            result = object.GetComponent<T>();
            return result == nullptr;
        });
        return result;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitTree(includeInactive, [&](const SceneObject& object) {
            for (T* component : object.GetComponents<T>())
                found.push_back(component);
            return true;
        });
        return found;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// Visits this object and its descendants depth first in child order, skipping inactive
    /// subtrees unless asked; stops when `visit` returns false. Returns false when stopped.
    template <class Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !activeInHierarchy_)
            return true;
        if (!visit(*this))
            return false;
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (!children_[i]->VisitTree(includeInactive, visit))
                return false;
        return true;
    }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class Lifecycle;
    friend class Component;
    friend SceneObject* CreateObject(std::string name, Transform* parent);

    SceneObject(std::string name, Scene& scene);
    void Attach(std::unique_ptr<Component> component);

    // First what every frame's passes read (the physics push, world placements, trails), so
    // that it shares the object's first lines; the names come last.
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyQueued_ = false;
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    Transform transform_{*this};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    std::string tag_ = "Untagged";
};

/// A new active object in the scene being built, or the active scene, or under `parent`.
SceneObject* CreateObject(std::string name, Transform* parent = nullptr);

/// Ends the object (with its children and components) at the end of this frame.
void Destroy(SceneObject* object);
/// Ends the component at the end of this frame.
void Destroy(Component* component);
/// Ends at once. Refused while objects are being activated, deactivated or destroyed.
void DestroyNow(SceneObject* object);
void DestroyNow(Component* component);

} // namespace engine
