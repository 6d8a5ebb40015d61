#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerInput.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AdNetwork;
class AudioDevice;
class ComponentRegistry;
class HapticsDevice;
class ObjectLinks;
class PhysicsWorld;
class PreferenceStore;
class RoutineScheduler;
class TimerManager;
class TweenManager;

/// Owns everything one running game needs (clocks, scenes, routines, timers, tweens, input)
/// and runs frames. One runtime exists at a time; game code reaches it through `Current()`.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime that exists now. Only valid while one does.
    static Runtime& Current() { return *current_; }
    static Runtime* TryCurrent() { return current_; }

    /// Runs exactly one frame of `realDelta` seconds of real time.
    void Step(float realDelta);

    Time& GetTime() { return time_; }
    SceneManager& Scenes() { return scenes_; }
    RoutineScheduler& Routines() { return *routines_; }
    TimerManager& Timers() { return *timers_; }
    TweenManager& Tweens() { return *tweens_; }
    PointerInput& Pointer() { return pointer_; }
    ComponentRegistry& Components() { return *components_; }
    /// Which timers and tweens end with which object.
    ObjectLinks& Links() { return *links_; }

    /// The runtime's own physics world, stepped in phase 2 unless replaced.
    PhysicsWorld& Physics() { return *world_; }
    /// Steps another simulation in place of the world (a test's counter); nullptr: the world.
    void SetPhysics(PhysicsSimulation* physics);

    /// The devices the game plays through. Until set: silence, no haptics, the simulated
    /// ad network. Tests install recording devices.
    AudioDevice& Audio() { return *audio_; }
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);
    HapticsDevice& Haptics() { return *haptics_; }
    void SetHapticsDevice(std::unique_ptr<HapticsDevice> device);
    AdNetwork& Ads() { return *ads_; }
    void SetAdNetwork(std::unique_ptr<AdNetwork> network);
    /// The player's saved values. In memory until the program installs the save file.
    PreferenceStore& Preferences() { return *preferences_; }
    void SetPreferences(std::unique_ptr<PreferenceStore> store);
    /// Draws the frame in phase 4 (the window program sets it).
    void SetRenderer(std::function<void()> render) { render_ = std::move(render); }

    /// Queues an object or component for destruction at the end of the frame.
    void QueueDestroy(Object* target);
    /// Runs `action` once no object is being activated, deactivated or destroyed: at once
    /// when none is, else right after that change. The safe way to re-parent or destroy
    /// from OnEnable, OnDisable or OnDestroy.
    void WhenHierarchyUnlocked(std::function<void()> action);
    bool HierarchyLocked() const { return hierarchyLock_ > 0; }

    /// Keeps what was torn down until the end of the frame, when it is freed.
    void Bury(std::unique_ptr<SceneObject> object) {
        graveyard_.objects.push_back(std::move(object));
    }
    void Bury(std::unique_ptr<Component> component) {
        graveyard_.components.push_back(std::move(component));
    }
    void Bury(std::unique_ptr<Scene> scene) { graveyard_.scenes.push_back(std::move(scene)); }

    /// Ends the timers and tweens tied to an object that went inactive or is about to be
    /// destroyed (through the object links).
    void NotifyDeactivated(const SceneObject& object);
    void NotifyDestroyed(const SceneObject& object);

private:
    friend class HierarchyLock;

    void RunPhysicsSteps();
    /// Right after each step: the trigger contacts that began in it, to the components.
    void DeliverTriggerContacts();
    void DeliverAdCallbacks();
    void FlushDestroys();

    static Runtime* current_;
    Runtime* previous_ = nullptr;

    Time time_;
    // The engine's own machinery lives behind pointers, so that this header needs only its
    // names.
    std::unique_ptr<ObjectLinks> links_;
    std::unique_ptr<ComponentRegistry> components_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TimerManager> timers_;
    std::unique_ptr<TweenManager> tweens_;
    // After the machinery, so that it is torn down first.
    SceneManager scenes_;
    PointerInput pointer_;
    std::unique_ptr<PhysicsWorld> world_;
    PhysicsSimulation* physics_ = nullptr;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<HapticsDevice> haptics_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<PreferenceStore> preferences_;
    std::function<void()> render_;
    std::vector<Ref<Object>> destroyQueue_;
    struct Graveyard {
        std::vector<std::unique_ptr<SceneObject>> objects;
        std::vector<std::unique_ptr<Component>> components;
        std::vector<std::unique_ptr<Scene>> scenes;
    } graveyard_;
    std::vector<std::function<void()>> unlockedActions_;
    int hierarchyLock_ = 0;
};

/// Held while the hierarchy is being traversed by activation, deactivation or destruction.
class HierarchyLock {
public:
    HierarchyLock();
    ~HierarchyLock();
    HierarchyLock(const HierarchyLock&) = delete;
    HierarchyLock& operator=(const HierarchyLock&) = delete;
};

} // namespace engine
