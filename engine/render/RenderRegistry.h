#pragma once

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class SpriteRenderer;
class TrailRenderer;

/// The live cameras and renderers of each kind, in the order they went live, so the drawing
/// program finds what to draw without walking the scenes. Components add themselves in
/// OnEnable and leave in OnDisable (which destruction always runs first), so the lists never
/// hold a dead component and empty out when the runtime shuts its scenes down.
/// Process-wide; main thread only.
class RenderRegistry {
public:
    static RenderRegistry& Shared();

    /// The live components of kind T. Transient: the list changes as components come and go,
    /// so read it while drawing and do not keep the pointers.
    template <class T>
    const std::vector<T*>& All() const {
        return std::get<std::vector<T*>>(lists_);
    }

    template <class T>
    void Add(T& component) {
        auto& list = std::get<std::vector<T*>>(lists_);
        // A renderer knows whether it is listed; pooled arrows come and go every frame, and
        // a search for each over thousands of trails would cost more than the trails.
        if constexpr (std::is_base_of_v<Renderer, T>) {
            if (component.drawListed_)
                return;
            component.drawListed_ = true;
        } else if (std::find(list.begin(), list.end(), &component) != list.end()) {
            return;
        }
        list.push_back(&component);
    }

    template <class T>
    void Remove(T& component) {
        if constexpr (std::is_base_of_v<Renderer, T>) {
            if (!component.drawListed_)
                return;
            component.drawListed_ = false;
        }
        // The drawing order is kept: the rest move up by one.
        auto& list = std::get<std::vector<T*>>(lists_);
        if (auto it = std::find(list.begin(), list.end(), &component); it != list.end())
            list.erase(it);
    }

    /// Live components of every kind together.
    std::size_t Count() const {
        return std::apply([](const auto&... lists) { return (lists.size() + ...); }, lists_);
    }

private:
    std::tuple<std::vector<Camera*>, std::vector<MeshRenderer*>, std::vector<SkinnedMeshRenderer*>,
               std::vector<LineRenderer*>, std::vector<TrailRenderer*>,
               std::vector<SpriteRenderer*>, std::vector<ParticleSystem*>>
        lists_;
};

} // namespace engine
