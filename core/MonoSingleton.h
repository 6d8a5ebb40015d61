#pragma once

#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <mutex>
#include <string>
#include <string_view>

namespace Kel::Utility {

/// Base of a scene component of which the game wants one globally reachable instance;
/// `T` is the deriving component (`class MainManager : public MonoSingleton<MainManager>`).
/// A derived class that overrides OnDestroy calls this one's too.
template <class T>
class MonoSingleton : public engine::Component {
public:
    /// The one T: the cached one while nothing has shut down; otherwise the first T found on an
    /// active object of the loaded scenes; when there is none, a new T on a new object
    /// named "<namespace-qualified type> (Singleton)". Needs a running runtime.
    static T* Instance();

    /// True once a T was destroyed (or the game quit) and no fresh T has been created since.
    static bool IsShuttingDown() { return m_ShuttingDown; }
    /// "Kel::Managers::MainManager (Singleton)": the name given to a created object.
    static std::string SingletonObjectName();

    ~MonoSingleton() override { m_ShuttingDown = true; }

protected:
    void OnDestroy() override { m_ShuttingDown = true; }

private:
    static constexpr std::string_view QualifiedTypeName();

    static inline bool m_ShuttingDown = false;
    // Re-entrant: a T created here may read Instance while it is being set up.
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

template <class T>
T* MonoSingleton<T>::Instance() {
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (T* cached = m_Instance.Get(); cached && !m_ShuttingDown)
        return cached;

    auto& scenes = engine::Runtime::Current().Scenes();
    T* found = scenes.template FindFirst<T>();
    m_Instance = found;
    if (!found) {
        engine::SceneObject* object = engine::CreateObject(SingletonObjectName());
        found = object->AddComponent<T>();
        m_Instance = found;
        m_ShuttingDown = false;
    }
    return found;
}

template <class T>
std::string MonoSingleton<T>::SingletonObjectName() {
    return std::string(QualifiedTypeName()) + " (Singleton)";
}

template <class T>
constexpr std::string_view MonoSingleton<T>::QualifiedTypeName() {
    // The compiler spells the template argument out in the function's own signature.
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr auto start = signature.find(marker) + marker.size();
    constexpr auto end = signature.find_first_of(";]", start);
    return signature.substr(start, end - start);
}

} // namespace Kel::Utility
