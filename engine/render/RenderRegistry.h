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
    /// so read it afresh while drawing and keep neither it nor the pointers.
    template <class T>
    const std::vector<T*>& All() const {
        auto& list = std::get<List<T>>(lists_);
        if (list.holes > 0)
            Compact(list);
        return list.items;
    }

    template <class T>
    void Add(T& component) {
        auto& list = std::get<List<T>>(lists_);
        // A renderer knows whether it is listed; pooled arrows come and go every frame, and
        // a search for each over thousands of trails would cost more than the trails.
        if constexpr (std::is_base_of_v<Renderer, T>) {
            if (component.drawListed_)
                return;
            component.drawListed_ = true;
            component.drawIndex_ = list.items.size();
        } else if (std::find(list.items.begin(), list.items.end(), &component) !=
                   list.items.end()) {
            return;
        }
        list.items.push_back(&component);
    }

    template <class T>
    void Remove(T& component) {
        auto& list = std::get<List<T>>(lists_);
        if constexpr (std::is_base_of_v<Renderer, T>) {
            if (!component.drawListed_)
                return;
            component.drawListed_ = false;
            // A renderer leaves a hole where it stood; the next read closes the holes in one
            // pass, so the drawing order is kept without moving the rest once per leaver.
            list.items[component.drawIndex_] = nullptr;
            // Closed here too once half are holes, so a list nobody reads (headless) stays
            // the size of what is live.
            if (++list.holes * 2 > list.items.size())
                Compact(list);
        } else if (auto it = std::find(list.items.begin(), list.items.end(), &component);
                   it != list.items.end()) {
            list.items.erase(it);
        }
    }

    /// Live components of every kind together.
    std::size_t Count() const {
        return std::apply(
            [](const auto&... lists) { return ((lists.items.size() - lists.holes) + ...); },
            lists_);
    }

private:
    template <class T>
    struct List {
        std::vector<T*> items;
        std::size_t holes = 0;
    };

    template <class T>
    static void Compact(List<T>& list) {
        std::size_t kept = 0;
        for (T* item : list.items) {
            if (item == nullptr)
                continue;
            if constexpr (std::is_base_of_v<Renderer, T>)
                item->drawIndex_ = kept;
            list.items[kept++] = item;
        }
        list.items.resize(kept);
        list.holes = 0;
    }

    // Holes are closed on read, which a const reader may cause.
    mutable std::tuple<List<Camera>, List<MeshRenderer>, List<SkinnedMeshRenderer>,
                       List<LineRenderer>, List<TrailRenderer>, List<SpriteRenderer>,
                       List<ParticleSystem>>
        lists_;
};

} // namespace engine
