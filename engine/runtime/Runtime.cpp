/*
 * Runs a game frame by frame and owns the parts that take part in it. Step sets the clocks first,
 * then drives input, physics, component callbacks, routines, timers, tweens, ads, drawing and
 * destruction in a fixed order. Destruction has two stages: QueueDestroy records a target, and
 * FlushDestroys tears it down and then frees what was buried. HierarchyLock holds back actions
 * while the hierarchy is being traversed, using a counter and a queue kept in the current runtime.
 */
#include "engine/runtime/Runtime.h"

#include "engine/ads/SimulatedAdNetwork.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/haptics/NoHapticsDevice.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/detail/ComponentRegistry.h"
#include "engine/runtime/detail/ObjectLinks.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace engine {

Runtime* Runtime::current_ = nullptr;

// The timers and tweens are built from the object links, so links_ has to stay declared before
// them: members initialise in declaration order.
Runtime::Runtime()
    : links_(std::make_unique<ObjectLinks>()), components_(std::make_unique<ComponentRegistry>()),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      timers_(std::make_unique<TimerManager>(*links_)),
      tweens_(std::make_unique<TweenManager>(*links_)) {
    if (current_)
        Log::Error("a second Runtime was created while another exists; the new one is current");
    previous_ = current_;
    // Set before the world and devices are built, so their constructors can already reach this
    // runtime through Current().
    current_ = this;
    world_ = std::make_unique<PhysicsWorld>();
    physics_ = world_.get();
    audio_ = std::make_unique<SilentAudioDevice>();
    haptics_ = std::make_unique<NoHapticsDevice>();
    ads_ = std::make_unique<SimulatedAdNetwork>();
    preferences_ = std::make_unique<MemoryPreferenceStore>();
}

Runtime::~Runtime() {
    // Scenes go first, while the clocks, routines, timers and tweens they use still exist.
    scenes_.UnloadAll();
    FlushDestroys();
    world_.reset();
    // Put back last, because HierarchyLock and game code reach the runtime through Current() while
    // scenes unload and destroys are flushed.
    current_ = previous_;
}

// The simulation is not owned: the caller keeps it alive until it is replaced or the runtime ends.
void Runtime::SetPhysics(PhysicsSimulation* physics) {
    physics_ = physics ? physics : world_.get();
}

// A null device brings back the silent one, because Audio() dereferences the pointer unchecked.
// The other device, store and network setters keep the same rule.
void Runtime::SetAudioDevice(std::unique_ptr<AudioDevice> device) {
    audio_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void Runtime::SetHapticsDevice(std::unique_ptr<HapticsDevice> device) {
    haptics_ = device ? std::move(device) : std::make_unique<NoHapticsDevice>();
}

void Runtime::SetPreferences(std::unique_ptr<PreferenceStore> store) {
    preferences_ = store ? std::move(store) : std::make_unique<MemoryPreferenceStore>();
}

void Runtime::SetAdNetwork(std::unique_ptr<AdNetwork> network) {
    ads_ = network ? std::move(network) : std::make_unique<SimulatedAdNetwork>();
}

void Runtime::Step(float realDelta) {
    // The negated comparison also catches NaN. A bad delta counts as 0, and the frame still runs
    // and is counted.
    if (!(realDelta >= 0) || !std::isfinite(realDelta))
        realDelta = 0;
    time_.frameCount_ += 1;
    time_.realDelta_ = realDelta;
    time_.realTime_ += realDelta;
    // The cap applies before the scale, and only to game time: with the default limit of 1/3 s and
    // scale 1, a 1 s stall adds 1 s to realTime_ but about 0.333 s to gameTime_.
    time_.frameDelta_ = std::min(realDelta, time_.maximumDelta_) * time_.timeScale_;
    time_.gameTime_ += time_.frameDelta_;

    // 1. Pointer input, the UI first.
    pointer_.Deliver();
    // 2. Fixed steps of game time; the trigger contacts of each are handed out after it.
    RunPhysicsSteps();
    // 3. The frame.
    components_->StartPending();
    components_->Frame();
    routines_->ResumeFrameWaits();
    timers_->Advance(time_.gameTime_);
    // At time scale 0 these tweens get a delta of 0, while the real-time ones below go on with the
    // uncapped real delta.
    tweens_->Advance(TweenUpdate::GameTime, time_.frameDelta_);
    tweens_->Advance(TweenUpdate::RealTime, time_.realDelta_);
    DeliverAdCallbacks();
    components_->LateFrame();
    scenes_.CompleteOperations(time_.frameCount_);
    // 4. The end of the frame.
    if (render_)
        render_();
    routines_->ResumeEndOfFrameWaits();
    FlushDestroys();
}

void Runtime::RunPhysicsSteps() {
    time_.physicsAccumulator_ += time_.frameDelta_;
    const double step = time_.physicsStep_;
    // A little slack so that 0.02 s frames give exactly one step despite rounding.
    while (time_.physicsAccumulator_ + 1e-9 >= step) {
        time_.physicsAccumulator_ -= step;
        time_.physicsTime_ += step;
        // While this is set, GameTime() and Delta() give the step's values, so it stays on until
        // the trigger callbacks are done.
        time_.inPhysicsStep_ = true;
        // Repeated for each step, so components that went live in an earlier step are started
        // before this one calls them.
        components_->StartPending();
        components_->PhysicsStep();
        tweens_->Advance(TweenUpdate::Physics, time_.physicsStep_);
        physics_->Simulate(time_.physicsStep_);
        DeliverTriggerContacts();
        time_.inPhysicsStep_ = false;
    }
}

void Runtime::DeliverTriggerContacts() {
    const std::vector<TriggerContact>& contacts = physics_->StartedContacts();
    if (contacts.empty())
        return;
    // Callbacks may deactivate, disable or destroy anything, so both colliders are checked
    // before every single call.
    std::vector<Ref<Component>> receivers;
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // A copy, so the two references below stay valid even if a callback changes the contact
        // list.
        const TriggerContact contact = contacts[i];
        auto live = [&] {
            const Collider* a = contact.first.Get();
            const Collider* b = contact.second.Get();
            return a && b && a->IsActiveAndEnabled() && b->IsActiveAndEnabled() && a->InWorld() &&
                   b->InWorld();
        };
        // Side 0 tells the first collider's components about the second, side 1 the reverse. If
        // the first side's callbacks end either collider, the second side hears nothing.
        for (int side = 0; side < 2; ++side) {
            if (!live())
                break;
            const Ref<Collider>& self = side == 0 ? contact.first : contact.second;
            const Ref<Collider>& other = side == 0 ? contact.second : contact.first;
            // The components are copied as references first, since a callback may add or remove
            // some on the owner while the loop runs.
            receivers.clear();
            for (const auto& component : self->Owner().Components())
                receivers.emplace_back(component.get());
            for (const Ref<Component>& receiver : receivers) {
                if (!live())
                    break;
                if (Component* component = receiver.Get())
                    GuardedCall(*component, "OnTriggerContact",
                                [&] { component->DeliverTriggerContact(*other.Get()); });
            }
        }
    }
}

void Runtime::DeliverAdCallbacks() {
    // The network's callbacks (shown, closed, rewarded) reach game code here and nowhere else.
    ads_->Advance(time_.RealTime());
}

// Held as a reference, not a bare pointer, because the target may be gone before the flush.
void Runtime::QueueDestroy(Object* target) {
    destroyQueue_.emplace_back(target);
}

void Runtime::FlushDestroys() {
    // An OnDestroy may queue more; those go in the same flush.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        // A target that is already gone gives null, fails both casts and is skipped.
        Object* target = destroyQueue_[i].Get();
        if (auto* object = dynamic_cast<SceneObject*>(target))
            DestroyNow(object);
        else if (auto* component = dynamic_cast<Component*>(target))
            DestroyNow(component);
    }
    destroyQueue_.clear();
    // Children before parents do not matter here: each holds only what it owns.
    while (!graveyard_.objects.empty() || !graveyard_.components.empty() ||
           !graveyard_.scenes.empty()) {
        // Moved out before it is freed, so anything buried by a destructor lands in the emptied
        // graveyard and is freed by the next round of the loop.
        Graveyard dead = std::move(graveyard_);
        graveyard_ = {};
    }
}

void Runtime::WhenHierarchyUnlocked(std::function<void()> action) {
    if (!action)
        return;
    if (hierarchyLock_ == 0) {
        action();
        return;
    }
    // Waits for the outermost HierarchyLock to end, which runs the queue in the order it was
    // filled.
    unlockedActions_.push_back(std::move(action));
}

void Runtime::NotifyDeactivated(const SceneObject& object) {
    links_->Deactivated(object);
}

void Runtime::NotifyDestroyed(const SceneObject& object) {
    links_->Destroyed(object);
}

HierarchyLock::HierarchyLock() {
    ++Runtime::Current().hierarchyLock_;
}

HierarchyLock::~HierarchyLock() {
    Runtime& runtime = Runtime::Current();
    // Locks nest: with two held, the inner one leaves the count at 1 and returns, and only the
    // outer one runs the actions.
    if (--runtime.hierarchyLock_ > 0)
        return;
    // An action may lock and unlock again; what it queues runs in that inner unlock.
    while (!runtime.unlockedActions_.empty()) {
        // Taken out first, so an action that queues another does not grow the vector being walked;
        // the outer loop picks up whatever is left.
        auto actions = std::move(runtime.unlockedActions_);
        runtime.unlockedActions_.clear();
        for (auto& action : actions)
            action();
    }
}

} // namespace engine
