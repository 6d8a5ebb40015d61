/*
 * Calls the start, physics and frame methods of live components in the order they went live. Add
 * lists a component and, if it has not started, queues it for StartPending, which has to run
 * before a pass will call it. Remove only blanks entries, since a pass may be walking the list,
 * and Compact closes the gaps once no pass runs.
 */
#include "engine/runtime/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <exception>
#include <string>

namespace engine {

void ComponentRegistry::Add(Component& component) {
    if (component.listIndex_ != Component::NotListed)
        return;
    component.listIndex_ = live_.size();
    live_.push_back(&component);
    if (!component.started_)
        pendingStart_.push_back(&component);
}

void ComponentRegistry::Remove(Component& component) {
    if (component.listIndex_ == Component::NotListed)
        return;
    // Erasing here would shift later entries, so a running pass would skip one and their
    // listIndex_ would be wrong.
    live_[component.listIndex_] = nullptr;
    component.listIndex_ = Component::NotListed;
    ++holes_;
    if (!component.started_)
        std::replace(pendingStart_.begin(), pendingStart_.end(), &component,
                     static_cast<Component*>(nullptr));
}

// With A, null, C the list becomes A, C and the listIndex_ of C drops from 2 to 1.
void ComponentRegistry::Compact() {
    if (holes_ == 0 || passDepth_ > 0)
        return;
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i)
        live_[i]->listIndex_ = i;
    holes_ = 0;
}

void ComponentRegistry::StartPending() {
    // By index: an OnStart may bring more components to life, which start in this pass too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i];
        if (!component || component->started_ || !component->live_)
            continue;
        // Set before the call, so a component that disables and re-enables itself in OnStart is
        // not queued again.
        component->started_ = true;
        GuardedCall(*component, "OnStart", [&] { component->OnStart(); });
    }
    pendingStart_.clear();
}

template <class Call>
void ComponentRegistry::ForEachStarted(Call&& call) {
    Compact();
    // A depth rather than a flag, so a nested pass cannot compact the list under the outer one.
    ++passDepth_;
    // Components that go live during the pass have not started, so they wait for the next.
    for (std::size_t i = 0; i < live_.size(); ++i)
        if (Component* component = live_[i]; component && component->started_)
            call(*component);
    --passDepth_;
    Compact();
}

void ComponentRegistry::PhysicsStep() {
    ForEachStarted(
        [](Component& c) { GuardedCall(c, "OnPhysicsStep", [&] { c.OnPhysicsStep(); }); });
}

void ComponentRegistry::Frame() {
    ForEachStarted([](Component& c) { GuardedCall(c, "OnFrame", [&] { c.OnFrame(); }); });
}

void ComponentRegistry::LateFrame() {
    ForEachStarted([](Component& c) { GuardedCall(c, "OnLateFrame", [&] { c.OnLateFrame(); }); });
}

} // namespace engine
