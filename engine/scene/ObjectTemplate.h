#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class SceneObject;
class Transform;

/// A recipe for a reusable object tree (an archer, an arrow, a level): a name and a builder
/// that fills a fresh root with its placement, components and children. Usually shared as
/// `std::shared_ptr<const ObjectTemplate>`.
class ObjectTemplate {
public:
    using Builder = std::function<void(SceneObject& root)>;

    ObjectTemplate() = default;
    /// `active`: whether new copies start active.
    ObjectTemplate(std::string name, Builder build, bool active = true)
        : name_(std::move(name)), build_(std::move(build)), active_(active) {}

    const std::string& Name() const { return name_; }
    bool Valid() const { return static_cast<bool>(build_); }

private:
    friend SceneObject* BuildCopy(const ObjectTemplate&, Transform*, const Vector3*,
                                  const Quaternion*);
    std::string name_;
    Builder build_;
    bool active_ = true;
};

SceneObject* BuildCopy(const ObjectTemplate& recipe, Transform* parent, const Vector3* position,
                       const Quaternion* rotation);

/// A new copy of the template under `parent` (nullptr: a root of the scene where new objects
/// go), keeping the template's local placement. The tree is built inactive and activated at
/// the end, so every OnCreate sees the whole copy.
SceneObject* Instantiate(const ObjectTemplate& recipe, Transform* parent = nullptr);
/// The same, placed at a world position and rotation before it is activated.
SceneObject* Instantiate(const ObjectTemplate& recipe, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

} // namespace engine
