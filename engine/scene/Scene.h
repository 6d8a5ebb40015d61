#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

/// One loaded scene: a name, the path it was loaded by, and its root objects.
class Scene {
public:
    Scene(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    /// False while its builder runs (its objects are not active yet) and once it unloads.
    bool IsLoaded() const { return loaded_; }

    /// A new root object in this scene.
    SceneObject* CreateObject(std::string name);
    std::vector<SceneObject*> RootObjects() const;
    std::size_t RootCount() const { return roots_.size(); }

private:
    friend class SceneManager;
    friend class SceneObject;
    friend class Transform;
    friend class Lifecycle;

    std::string name_;
    std::string path_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::uint64_t serial_ = 0;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace engine
