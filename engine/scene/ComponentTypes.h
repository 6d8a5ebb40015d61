#pragma once

#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Numbers the concrete component types and counts the components of each that exist, so a
/// lookup by type reads a table instead of running a dynamic_cast on every component it
/// passes: whether a concrete type is a T is worked out once, on the first component of that
/// type a lookup for T meets. Process-wide; main thread only.
class ComponentTypes {
public:
    static constexpr std::uint32_t None = Component::NoType;

    /// The number of the concrete type T, the same on every call.
    template <class T>
    static std::uint32_t IdOf() {
        static const std::uint32_t id = Next();
        return id;
    }

    /// The component as a T, or nullptr; the same answer as dynamic_cast<T*>.
    template <class T>
    static T* Cast(Component* component);

    /// False when no component that is a T exists at all, so a search for one can stop
    /// before it starts. True also when a type present has not been judged against T yet.
    template <class T>
    static bool MayExist() {
        const std::vector<std::int8_t>& verdicts = verdicts_<std::remove_cv_t<T>>;
        const std::vector<std::size_t>& counts = Counts();
        for (std::size_t type = 0; type < counts.size(); ++type)
            if (counts[type] > 0 && (type >= verdicts.size() || verdicts[type] != 0))
                return true;
        return false;
    }

    /// A component of the type was made, or is gone.
    static void Added(std::uint32_t type);
    static void Removed(std::uint32_t type);

private:
    static std::uint32_t Next();
    static std::vector<std::size_t>& Counts();

    /// Works out whether the component's concrete type is a T, and notes it for the type.
    template <class T>
    [[gnu::noinline]] static T* Judge(Component* component);
    /// The component, known to be a T, as a T.
    template <class T>
    static T* Converted(Component* component);

    /// Per concrete type: 1 it is a T, 0 it is not, -1 (or past the end) not known yet.
    template <class T>
    static inline std::vector<std::int8_t> verdicts_;
};

template <class T>
T* ComponentTypes::Cast(Component* component) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return component;
    } else {
        const std::uint32_t type = component->typeId_;
        const std::vector<std::int8_t>& verdicts = verdicts_<std::remove_cv_t<T>>;
        const std::int8_t verdict = type < verdicts.size() ? verdicts[type] : std::int8_t{-1};
        if (verdict < 0) [[unlikely]]
            return Judge<T>(component);
        return verdict ? Converted<T>(component) : nullptr;
    }
}

template <class T>
T* ComponentTypes::Judge(Component* component) {
    T* converted = dynamic_cast<T*>(component);
    const std::uint32_t type = component->typeId_;
    if (type == None)
        return converted;
    std::vector<std::int8_t>& verdicts = verdicts_<std::remove_cv_t<T>>;
    if (type >= verdicts.size())
        verdicts.resize(type + 1, -1);
    verdicts[type] = converted ? 1 : 0;
    return converted;
}

template <class T>
T* ComponentTypes::Converted(Component* component) {
    // A plain base needs no look at the type; a virtual or side base still does.
    if constexpr (requires(Component * base) { static_cast<T*>(base); })
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

} // namespace engine
