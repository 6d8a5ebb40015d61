#include "engine/runtime/detail/ComponentRegistry.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/SceneObject.h"

#include <exception>
#include <string>
#include <tuple>

namespace engine {

void ComponentRegistry::Add(Component& component) {
    static_assert(Component::PassCount == std::tuple_size_v<decltype(passes_)>,
                  "one list per per-frame pass");
    if (component.listed_)
        return;
    component.listed_ = true;
    ++liveCount_;
    for (std::uint8_t pass = 0; pass < Component::PassCount; ++pass) {
        if (component.idlePasses_ & (1u << pass))
            continue;
        PassList& list = passes_[pass];
        component.passIndex_[pass] = static_cast<std::uint32_t>(list.entries.size());
        list.entries.push_back(&component);
    }
    if (!component.started_) {
        const std::uint32_t slot = component.HandleIndex();
        if (slot >= pendingAtSlot_.size())
            pendingAtSlot_.resize(slot + 1);
        pendingAtSlot_[slot] = static_cast<std::uint32_t>(pendingStart_.size());
        pendingStart_.push_back(&component);
    }
}

void ComponentRegistry::Remove(Component& component) {
    if (!component.listed_)
        return;
    component.listed_ = false;
    --liveCount_;
    for (std::uint8_t pass = 0; pass < Component::PassCount; ++pass)
        Blank(passes_[pass], component, pass);
    if (!component.started_) {
        const std::uint32_t slot = component.HandleIndex();
        if (slot < pendingAtSlot_.size()) {
            const std::uint32_t at = pendingAtSlot_[slot];
            if (at < pendingStart_.size() && pendingStart_[at] == &component)
                pendingStart_[at] = nullptr;
        }
    }
}

void ComponentRegistry::Blank(PassList& list, Component& component, std::uint8_t pass) {
    std::uint32_t& index = component.passIndex_[pass];
    if (index == Component::NotListed)
        return;
    list.entries[index] = nullptr;
    index = Component::NotListed;
    ++list.blanks;
}

void ComponentRegistry::Compact(PassList& list, std::uint8_t pass) {
    // Objects go back to pools every frame; squeezing the whole list for each would cost a
    // walk over every live component per frame. Waiting for a quarter keeps the walks rare.
    if (passDepth_ > 0 || list.blanks == 0 || list.blanks * 4 < list.entries.size())
        return;
    std::size_t kept = 0;
    for (Component* component : list.entries)
        if (component) {
            component->passIndex_[pass] = static_cast<std::uint32_t>(kept);
            list.entries[kept++] = component;
        }
    list.entries.resize(kept);
    list.blanks = 0;
}

void ComponentRegistry::StartPending() {
    // By index: an OnStart may bring more components to life, which start in this pass too.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* component = pendingStart_[i];
        if (!component || component->started_ || !component->live_)
            continue;
        component->started_ = true;
        GuardedCall(*component, "OnStart", [&] { component->OnStart(); });
    }
    // Nothing else to let go of: the places by handle slot are checked against this list.
    pendingStart_.clear();
}

template <class Call>
void ComponentRegistry::ForEachStarted(std::uint8_t pass, Call&& call) {
    PassList& list = passes_[pass];
    Compact(list, pass);
    ++passDepth_;
    // By index, as the list may grow during the pass. Components that go live during the
    // pass have not started, so they wait for the next.
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        Component* component = list.entries[i];
        if (!component || !component->started_)
            continue;
        call(*component);
        // Its default ran: nothing to do in this pass, now or later.
        if ((component->idlePasses_ & (1u << pass)) && component->passIndex_[pass] == i)
            Blank(list, *component, pass);
    }
    --passDepth_;
    Compact(list, pass);
}

void ComponentRegistry::PhysicsStep() {
    ForEachStarted(Component::PhysicsStepPass, [](Component& c) {
        GuardedCall(c, "OnPhysicsStep", [&] { c.OnPhysicsStep(); });
    });
}

void ComponentRegistry::Frame() {
    ForEachStarted(Component::FramePass,
                   [](Component& c) { GuardedCall(c, "OnFrame", [&] { c.OnFrame(); }); });
}

void ComponentRegistry::LateFrame() {
    ForEachStarted(Component::LateFramePass,
                   [](Component& c) { GuardedCall(c, "OnLateFrame", [&] { c.OnLateFrame(); }); });
}

} // namespace engine
