/*
 * Keeps the registered scene builders and the scenes made from them, and runs loads and unloads at
 * once or on a later frame. Immediate calls go straight to Build or Remove; the async ones queue
 * an entry that CompleteOperations carries out through the same two functions when its frame
 * comes. The order of scenes_ matters: lookups take the earliest match, and the first scene left
 * becomes active when the active one is removed. A removed scene leaves the list, but the runtime
 * frees it later.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GuardedCall.h"
#include "engine/scene/detail/Lifecycle.h"

#include <algorithm>

namespace engine {

const std::string& AsyncOperation::SceneName() const {
    // The function returns a reference, so an empty operation needs a string that outlives the
    // call.
    static const std::string none;
    return state_ ? state_->sceneName : none;
}

void AsyncOperation::OnCompleted(std::function<void()> action) {
    // An empty operation counts as done, so state_ is set past this branch. There is room for one
    // action: attaching another before completion replaces the first.
    if (IsDone()) {
        if (action)
            action();
        return;
    }
    state_->completed = std::move(action);
}

SceneManager::SceneManager() {
    // Like a fresh program: one empty scene, so that objects always have somewhere to go.
    auto untitled = std::make_unique<Scene>("Untitled", "");
    // No builder runs for this scene, so it is marked loaded here; otherwise objects created in it
    // would stay inactive.
    untitled->loaded_ = true;
    untitled->serial_ = nextSerial_++;
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

std::string SceneManager::NameFromPath(std::string_view path) {
    // The dot is looked for only after the last slash, so "maps.v2/cave" gives "cave" and
    // "maps.v2/cave.one.scene" gives "cave.one".
    const std::size_t slash = path.rfind('/');
    std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = last.rfind('.');
    if (dot != std::string_view::npos)
        last = last.substr(0, dot);
    return std::string(last);
}

void SceneManager::Register(std::string path, SceneBuilder builder, int loadFrames) {
    std::string name = NameFromPath(path);
    // Registering a path again replaces its entry, while different paths may share a name.
    std::erase_if(entries_, [&](const auto& entry) { return entry->path == path; });
    // A loadFrames of 0 or less is raised to 1, so an async load is not due in the frame that
    // asked for it.
    entries_.push_back(std::make_unique<Entry>(
        Entry{std::move(path), std::move(name), std::move(builder), std::max(1, loadFrames)}));
}

bool SceneManager::IsRegistered(std::string_view nameOrPath) const {
    return FindEntry(nameOrPath) != nullptr;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view nameOrPath) const {
    for (const auto& entry : entries_)
        if (entry->path == nameOrPath)
            return entry.get();
    // Names are tried only after every path has failed: with "a/cave" registered before "cave",
    // asking for "cave" finds the second, by its path.
    for (const auto& entry : entries_)
        if (entry->name == nameOrPath)
            return entry.get();
    return nullptr;
}

Scene* SceneManager::Load(std::string_view nameOrPath, LoadMode mode) {
    const Entry* entry = FindEntry(nameOrPath);
    ENGINE_REQUIRE_OR(entry,
                      "cannot load the scene '" + std::string(nameOrPath) +
                          "': no scene of that name or path is registered",
                      nullptr);
    return Build(*entry, mode);
}

AsyncOperation SceneManager::LoadAsync(std::string_view nameOrPath, LoadMode mode) {
    auto state = std::make_shared<AsyncOperation::State>();
    state->sceneName = std::string(nameOrPath);
    const Entry* entry = FindEntry(nameOrPath);
    if (!entry) {
        Log::Error("cannot load the scene '" + std::string(nameOrPath) +
                   "': no scene of that name or path is registered");
        // The operation is returned already done, so polling ends at once and an action attached
        // later still runs.
        state->done = state->failed = true;
        return AsyncOperation(state);
    }
    state->sceneName = entry->name;
    // Asked for in frame 10 with loadFrames 3, the load is due in frame 13.
    pending_.push_back(
        {Pending::Kind::Load, entry, 0, mode, CurrentFrame() + entry->loadFrames, state});
    return AsyncOperation(state);
}

bool SceneManager::CanUnload(Scene* scene, std::string_view what) const {
    if (!scene) {
        Log::Error("cannot unload the scene '" + std::string(what) + "': it is not loaded");
        return false;
    }
    // Build and UnloadAll call Remove directly, so this limit does not hold them back.
    if (scenes_.size() == 1) {
        Log::Error("cannot unload '" + scene->name_ + "': it is the only loaded scene");
        return false;
    }
    return true;
}

bool SceneManager::Unload(std::string_view nameOrPath) {
    return Unload(Find(nameOrPath));
}

bool SceneManager::Unload(Scene* scene) {
    if (!CanUnload(scene, scene ? scene->name_ : std::string()))
        return false;
    Remove(scene);
    return true;
}

AsyncOperation SceneManager::UnloadAsync(std::string_view nameOrPath) {
    Scene* scene = Find(nameOrPath);
    if (!scene) {
        Log::Error("cannot unload the scene '" + std::string(nameOrPath) + "': it is not loaded");
        auto state = std::make_shared<AsyncOperation::State>();
        state->sceneName = std::string(nameOrPath);
        state->done = state->failed = true;
        return AsyncOperation(state);
    }
    return UnloadAsync(scene);
}

AsyncOperation SceneManager::UnloadAsync(Scene* scene) {
    auto state = std::make_shared<AsyncOperation::State>();
    state->sceneName = scene ? scene->name_ : std::string();
    if (!CanUnload(scene, state->sceneName)) {
        state->done = state->failed = true;
        return AsyncOperation(state);
    }
    // The scene is noted by serial, not by pointer, because it may be removed before the operation
    // is due.
    pending_.push_back({Pending::Kind::Unload, nullptr, scene->serial_, LoadMode::Additive,
                        CurrentFrame() + 1, state});
    return AsyncOperation(state);
}

Scene* SceneManager::Build(const Entry& entry, LoadMode mode) {
    // Emptying the list also clears active_, so the new scene becomes the active one below. An
    // additive load leaves the active scene as it is.
    if (mode == LoadMode::Single)
        while (!scenes_.empty())
            Remove(scenes_.back().get());
    auto owned = std::make_unique<Scene>(entry.name, entry.path);
    Scene* scene = owned.get();
    scene->serial_ = nextSerial_++;
    scenes_.push_back(std::move(owned));
    // Objects stay inactive while the builder runs, so every OnCreate sees the whole scene.
    Scene* outer = building_;
    // TargetScene prefers this scene while the builder runs. The earlier value is put back
    // afterwards, so a builder that loads another scene goes on filling its own.
    building_ = scene;
    if (entry.builder)
        entry.builder(*scene);
    building_ = outer;
    // Set before the roots are activated, so a root that an OnCreate adds to this scene becomes
    // active straight away.
    scene->loaded_ = true;
    if (!active_)
        active_ = scene;
    // The size is read again each round because an OnCreate may add roots; those already active
    // are skipped.
    for (std::size_t i = 0; i < scene->roots_.size(); ++i) {
        SceneObject& root = *scene->roots_[i];
        if (root.ActiveSelf() && !root.ActiveInHierarchy())
            Lifecycle::Activate(root);
    }
    return scene;
}

void SceneManager::Remove(Scene* scene) {
    auto owns = [&](const auto& owned) { return owned.get() == scene; };
    // The pointer is compared with the list before it is followed. The unloading_ test stops a
    // second removal started by this scene's own end-of-life calls.
    if (std::none_of(scenes_.begin(), scenes_.end(), owns) || scene->unloading_)
        return;
    scene->unloading_ = true;
    // From here Find and LoadedScenes pass the scene over, and a root created in it during the
    // teardown is not activated.
    scene->loaded_ = false;
    for (std::size_t i = scene->roots_.size(); i-- > 0;)
        Lifecycle::TearDown(*scene->roots_[i]);
    // Found again: the end-of-life calls may have loaded other scenes.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), owns);
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes_.erase(it);
    if (active_ == scene)
        active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    // Its objects may be running the call that unloaded it: free them at the end of the frame.
    Runtime::Current().Bury(std::move(owned));
}

void SceneManager::UnloadAll() {
    // Everyone hears of the end before anyone is torn down: the order of the scenes then
    // decides nothing about what a component sees of the others.
    std::vector<Ref<Component>> everyone;
    for (Component* component : FindAll<Component>(true))
        everyone.emplace_back(component);
    // Handles are used because one component's quit call may destroy another further down the
    // list.
    for (const Ref<Component>& handle : everyone)
        if (Component* component = handle.Get())
            GuardedCall(*component, "OnApplicationQuit", [&] { component->OnApplicationQuit(); });
    while (!scenes_.empty())
        Remove(scenes_.back().get());
    // Operations still waiting are dropped without running their completion actions.
    pending_.clear();
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // A scene whose builder is still running is refused too, as loaded_ is not set yet.
    ENGINE_REQUIRE_OR(scene && scene->loaded_ && FindBySerial(scene->serial_) == scene,
                      "cannot make a scene active that is not loaded", false);
    active_ = scene;
    return true;
}

Scene* SceneManager::TargetScene() const {
    return building_ ? building_ : active_;
}

Scene* SceneManager::SceneAt(std::size_t index) const {
    return index < scenes_.size() ? scenes_[index].get() : nullptr;
}

Scene* SceneManager::Find(std::string_view nameOrPath) const {
    // A scene without a path can be found by name only.
    for (const auto& scene : scenes_)
        if (scene->loaded_ && !scene->path_.empty() && scene->path_ == nameOrPath)
            return scene.get();
    for (const auto& scene : scenes_)
        if (scene->loaded_ && scene->name_ == nameOrPath)
            return scene.get();
    return nullptr;
}

// Unlike Find, this also returns a scene that is being built or unloaded.
Scene* SceneManager::FindBySerial(std::uint64_t serial) const {
    for (const auto& scene : scenes_)
        if (scene->serial_ == serial)
            return scene.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> loaded;
    for (const auto& scene : scenes_)
        if (scene->loaded_)
            loaded.push_back(scene.get());
    return loaded;
}

void SceneManager::MoveObjectToScene(SceneObject* object, Scene* scene) {
    ENGINE_REQUIRE(object && scene, "MoveObjectToScene needs an object and a loaded scene");
    ENGINE_REQUIRE(!object->Parent(), "cannot move '" + object->Name() +
                                          "' to another scene: only root objects move; "
                                          "clear its parent first");
    ENGINE_REQUIRE(!Runtime::Current().HierarchyLocked(),
                   "cannot move '" + object->Name() +
                       "' while objects are being activated, deactivated or destroyed; "
                       "do it through Runtime::WhenHierarchyUnlocked");
    Scene* from = object->scene_;
    if (from == scene)
        return;
    auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                           [&](const auto& root) { return root.get() == object; });
    // The two scenes differ, so this push_back leaves `it` valid. Ownership moves first, and the
    // erase then removes only an empty slot.
    scene->roots_.push_back(std::move(*it));
    from->roots_.erase(it);
    // Inactive objects are visited too, since each object in the tree holds its own scene pointer.
    object->VisitTree(true, [&](const SceneObject& visited) {
        const_cast<SceneObject&>(visited).scene_ = scene;
        return true;
    });
    // Moved into a scene still being built, an active object is deactivated here, and Build
    // activates it with the other roots.
    const bool shouldBeActive = object->ActiveSelf() && scene->loaded_;
    if (shouldBeActive && !object->ActiveInHierarchy())
        Lifecycle::Activate(*object);
    else if (!shouldBeActive && object->ActiveInHierarchy())
        Lifecycle::Deactivate(*object);
}

SceneObject* SceneManager::FindObject(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_) {
            root->VisitTree(includeInactive, [&](const SceneObject& object) {
                if (object.Name() == name)
                    found = const_cast<SceneObject*>(&object);
                // False once a match is found, to end the visit there.
                return found == nullptr;
            });
            if (found)
                return found;
        }
    return nullptr;
}

std::vector<SceneObject*> SceneManager::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& scene : scenes_)
        for (const auto& root : scene->roots_)
            root->VisitTree(false, [&](const SceneObject& object) {
                if (object.CompareTag(tag))
                    found.push_back(const_cast<SceneObject*>(&object));
                return true;
            });
    return found;
}

void SceneManager::Finish(AsyncOperation::State& state, bool failed) {
    // Set before the action runs, so the action sees the operation as done.
    state.done = true;
    state.failed = failed;
    if (auto completed = std::move(state.completed))
        completed();
}

void SceneManager::CompleteOperations(std::uint64_t frame) {
    // By index: a completion action may start further operations, due on later frames.
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame > frame) {
            ++i;
            continue;
        }
        // Taken out of the list before the work starts, because a builder or an end-of-life call
        // may queue more operations and move the storage. The index stays put, since the next
        // entry slides into this place.
        Pending due = std::move(pending_[i]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        if (due.kind == Pending::Kind::Load) {
            Build(*due.entry, due.mode);
        } else if (Scene* scene = FindBySerial(due.sceneSerial)) {
            // The last scene stays, as with an immediate unload.
            if (scenes_.size() > 1)
                Remove(scene);
        }
        // An unload also ends without failure when its scene is already gone or has become the
        // last one.
        Finish(*due.state, false);
    }
}

std::uint64_t SceneManager::CurrentFrame() const {
    return Runtime::Current().GetTime().FrameCount();
}

} // namespace engine
