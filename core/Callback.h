#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <functional>
#include <type_traits>

namespace Kel::Managers::Events {

class EventArgs;

/// An operation bound to its receiver, called with the argument record of a raise (which may
/// be null): `Callback::Of<&GameManager::LevelLoaded>(gameManager)`. Two callbacks are equal
/// when they name the same operation of the same receiver, however often they are built.
/// A receiver that is an engine object (a component) is held through a handle, so a callback
/// whose receiver was destroyed is never called; a plain receiver must outlive its
/// registrations. Cheap to copy and to call: a receiver, a handle and one indirect call.
class Callback {
public:
    Callback() = default;

    /// `Method` is a member operation of the receiver's class (or a base) taking
    /// `const EventArgs*`.
    template <auto Method, class T>
    static Callback Of(T& receiver) {
        using Class = MemberClass<decltype(Method)>;
        static_assert(std::is_member_function_pointer_v<decltype(Method)>,
                      "Callback::Of<&Type::Operation>(receiver)");
        static_assert(std::is_base_of_v<Class, std::remove_const_t<T>>,
                      "the operation must belong to the receiver's class");
        static_assert(std::is_invocable_v<decltype(Method), T&, const EventArgs*>,
                      "a callback operation takes const EventArgs*");
        Callback callback;
        callback.identity_ = &Identity<Method>;
        if constexpr (std::is_base_of_v<engine::Object, std::remove_const_t<T>>) {
            callback.call_ = &CallObject<T, Method>;
            callback.object_ = engine::Ref<engine::Object>(
                const_cast<engine::Object*>(static_cast<const engine::Object*>(&receiver)));
            callback.weak_ = true;
        } else {
            // Kept as the operation's class, so equality does not depend on the static type
            // the callback was built from.
            callback.call_ = &CallPlain<Class, Method>;
            callback.receiver_ =
                const_cast<void*>(static_cast<const void*>(static_cast<const Class*>(&receiver)));
        }
        return callback;
    }
    template <auto Method, class T>
    static Callback Of(T* receiver) {
        return receiver ? Of<Method>(*receiver) : Callback();
    }
    /// A free operation `void(const EventArgs*)`, without a receiver.
    template <auto Function>
    static Callback Of() {
        static_assert(std::is_invocable_v<decltype(Function), const EventArgs*>,
                      "a callback operation takes const EventArgs*");
        Callback callback;
        callback.identity_ = &Identity<Function>;
        callback.call_ = &CallFree<Function>;
        return callback;
    }

    /// Calls the operation. Returns false, without calling, when the receiver was destroyed
    /// (or the callback is empty). What the operation throws passes through.
    bool Invoke(const EventArgs* args) const {
        void* target = receiver_;
        if (weak_) {
            engine::Object* object = object_.Get();
            if (!object)
                return false;
            target = object;
        } else if (!call_) {
            return false;
        }
        call_(target, args);
        return true;
    }
    void operator()(const EventArgs* args) const { Invoke(args); }

    /// Not empty, and its receiver (if an engine object) still exists.
    bool IsAlive() const { return call_ && (!weak_ || object_.IsAlive()); }
    bool IsEmpty() const { return call_ == nullptr; }
    /// The receiver is an engine object held through a handle.
    bool HoldsObject() const { return weak_; }

    /// Same operation of the same receiver.
    bool operator==(const Callback& other) const {
        if (identity_ != other.identity_ || weak_ != other.weak_)
            return false;
        return weak_ ? object_ == other.object_ : receiver_ == other.receiver_;
    }

private:
    using Call = void (*)(void* receiver, const EventArgs* args);

    template <class M>
    struct MemberClassOf;
    template <class R, class C>
    struct MemberClassOf<R C::*> {
        using Type = C;
    };
    template <class M>
    using MemberClass = typename MemberClassOf<M>::Type;

    // One distinct address per operation: the operation's identity for equality. Not const,
    // so that no build merges two of them.
    template <auto Operation>
    static inline char Identity = 0;

    template <class T, auto Method>
    static void CallObject(void* receiver, const EventArgs* args) {
        auto* object = static_cast<engine::Object*>(receiver);
        std::invoke(Method, *static_cast<T*>(object), args);
    }
    template <class Class, auto Method>
    static void CallPlain(void* receiver, const EventArgs* args) {
        std::invoke(Method, *static_cast<Class*>(receiver), args);
    }
    template <auto Function>
    static void CallFree(void*, const EventArgs* args) {
        std::invoke(Function, args);
    }

    Call call_ = nullptr;
    const void* identity_ = nullptr;
    void* receiver_ = nullptr;
    engine::Ref<engine::Object> object_;
    bool weak_ = false;
};

} // namespace Kel::Managers::Events
