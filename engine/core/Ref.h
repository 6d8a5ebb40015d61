#pragma once

#include "engine/core/Object.h"

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace engine {

/// A weak handle to an object or component: a plain value that reads as empty once its
/// target has been destroyed. Hold other objects through it across frames, never raw pointers.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            const Object* base = target;
            index_ = base->HandleIndex();
            generation_ = base->HandleGeneration();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : index_(other.index_), generation_(other.generation_) {}

    /// The target, or nullptr once it is destroyed. Transient: do not store the pointer.
    T* Get() const {
        Object* object = Object::Resolve(index_, generation_);
        return object ? static_cast<T*>(object) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    void Reset() { index_ = generation_ = 0; }

    /// Same target (both empty counts as the same only when both were never set or reset).
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return index_ == other.index_ && generation_ == other.generation_;
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <class U>
    friend class Ref;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

/// A handle of a derived type when the target is one, else an empty handle.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

} // namespace engine
