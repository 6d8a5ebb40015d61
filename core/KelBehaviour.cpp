/*
 * Collects the set-up components of the loaded scenes, sorts them by rank and runs their set-up
 * one after another. Initialize leaves the sorted list in the shared SceneMonos and walks a copy
 * of it, skipping components that have died in the meantime. With logging on, Describe supplies
 * the object name and readable type for each line.
 */
#include "core/KelBehaviour.h"

#include "core/KelMonoComparetor.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Kel::Managers::Game {

namespace {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, so it must go back through std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

} // namespace

void KelBehaviour::Initialize() {
    std::vector<KelBehaviour*> found =
        engine::Runtime::Current().Scenes().FindAll<KelBehaviour>(true);
    const KelMonoComparetor comparer;
    std::sort(found.begin(), found.end(), [&](const KelBehaviour* x, const KelBehaviour* y) {
        return comparer.Compare(*x, *y) < 0;
    });
    SceneMonos.assign(found.begin(), found.end());

    // Held through handles: a set-up may destroy a component that comes later.
    const std::vector<engine::Ref<KelBehaviour>> order = SceneMonos;
    // Ranks 5, -1 and 0 run as -1, 0, 5. Walking the copy keeps the loop valid even if a set-up
    // changes SceneMonos.
    for (const auto& handle : order) {
        KelBehaviour* component = handle.Get();
        if (!component)
            continue;
        if (LoggingOn)
            engine::Log::Info("Initializing :... " + component->Describe() +
                              "-Priority:" + std::to_string(component->priorityLevel));
        component->OnSceneLoadComplete();
    }
}

void KelBehaviour::setLog(bool logOn) {
    LoggingOn = logOn;
}

std::string KelBehaviour::Describe() const {
    return Owner().Name() + " (" + TypeName(typeid(*this)) + ")";
}

} // namespace Kel::Managers::Game
