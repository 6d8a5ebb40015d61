#pragma once

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/ComponentTypes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LoadMode { Single, Additive };

/// Fills a freshly created scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

/// Knows how to build every scene by name or path, keeps the loaded scenes in load order and
/// the active one (where new objects go), and runs asynchronous loads and unloads, which
/// complete at the end of a later frame.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    /// Registers a builder under a path such as "levels/Level 1.scene"; the scene is then
    /// also reachable by its name, the last path part without its extension ("Level 1").
    /// An asynchronous load of it takes `loadFrames` frames (at least 1).
    void Register(std::string path, SceneBuilder builder, int loadFrames = 1);
    bool IsRegistered(std::string_view nameOrPath) const;
    /// The scene name of a path: the part after the last '/', cut before its last '.'.
    static std::string NameFromPath(std::string_view path);

    /// Builds the scene now (Single: after unloading every other scene). nullptr when unknown.
    Scene* Load(std::string_view nameOrPath, LoadMode mode = LoadMode::Single);
    AsyncOperation LoadAsync(std::string_view nameOrPath, LoadMode mode = LoadMode::Additive);
    /// Unloads now: its objects are destroyed. The last loaded scene cannot be unloaded.
    bool Unload(std::string_view nameOrPath);
    bool Unload(Scene* scene);
    AsyncOperation UnloadAsync(std::string_view nameOrPath);
    AsyncOperation UnloadAsync(Scene* scene);

    Scene* ActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    /// The scene whose builder is running, else the active scene: where new objects go.
    Scene* TargetScene() const;
    std::size_t SceneCount() const { return scenes_.size(); }
    Scene* SceneAt(std::size_t index) const;
    /// A loaded scene by name or by path; nullptr when none is loaded.
    Scene* Find(std::string_view nameOrPath) const;
    std::vector<Scene*> LoadedScenes() const;
    /// Moves a root object (with its subtree) into another loaded scene.
    void MoveObjectToScene(SceneObject* object, Scene* scene);

    /// First component of type T in the loaded scenes, scene by scene in hierarchy order.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        if (!ComponentTypes::MayExist<T>())
            return nullptr;
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_)
                if (T* found = root->GetComponentInChildren<T>(includeInactive))
                    return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> found;
        if (!ComponentTypes::MayExist<T>())
            return found;
        for (const auto& scene : scenes_)
            for (const auto& root : scene->roots_)
                for (T* component : root->GetComponentsInChildren<T>(includeInactive))
                    found.push_back(component);
        return found;
    }
    /// First object with this name in the loaded scenes (active ones unless asked).
    SceneObject* FindObject(std::string_view name, bool includeInactive = false) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

    /// Completes the asynchronous operations that are due; the runtime calls it once a frame.
    void CompleteOperations(std::uint64_t frame);
    /// Ends every scene at shutdown: every component hears OnApplicationQuit first, then the
    /// objects get their end-of-life calls.
    void UnloadAll();

private:
    struct Entry {
        std::string path;
        std::string name;
        SceneBuilder builder;
        int loadFrames;
    };
    struct Pending {
        enum class Kind { Load, Unload } kind;
        const Entry* entry = nullptr;
        std::uint64_t sceneSerial = 0;
        LoadMode mode = LoadMode::Additive;
        std::uint64_t dueFrame = 0;
        std::shared_ptr<AsyncOperation::State> state;
    };

    const Entry* FindEntry(std::string_view nameOrPath) const;
    Scene* Build(const Entry& entry, LoadMode mode);
    void Remove(Scene* scene);
    Scene* FindBySerial(std::uint64_t serial) const;
    bool CanUnload(Scene* scene, std::string_view what) const;
    static void Finish(AsyncOperation::State& state, bool failed);
    std::uint64_t CurrentFrame() const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::vector<Pending> pending_;
    Scene* active_ = nullptr;
    Scene* building_ = nullptr;
    std::uint64_t nextSerial_ = 1;
};

} // namespace engine
