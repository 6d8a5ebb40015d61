#pragma once

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace Kel::Extensions {

/// List operations for any element type.
class ListExtension {
public:
    /// Shuffles in place, from the back (Fisher–Yates), drawing from the engine's shared
    /// generator; returns the same list.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            const auto j =
                static_cast<std::size_t>(engine::Random::Shared().Range(0, static_cast<int>(n)));
            n -= 1;
            Swap(list, n, j);
        }
        return list;
    }

    /// Exchanges two elements. Indices outside the list are logged and change nothing.
    template <class T>
    static void Swap(std::vector<T>& list, std::size_t indexA, std::size_t indexB) {
        if (indexA >= list.size() || indexB >= list.size()) {
            engine::Log::Error("ListExtension.Swap: index " +
                               std::to_string(std::max(indexA, indexB)) + " is outside a list of " +
                               std::to_string(list.size()));
            return;
        }
        using std::swap;
        swap(list[indexA], list[indexB]);
    }

    /// Removes the first element equal to `objToRemove`, if any; returns `objToRemove`
    /// either way.
    template <class T>
    static T Kel_Remove(std::vector<T>& list, T objToRemove) {
        auto found = std::find(list.begin(), list.end(), objToRemove);
        if (found != list.end())
            list.erase(found);
        return objToRemove;
    }
};

} // namespace Kel::Extensions
