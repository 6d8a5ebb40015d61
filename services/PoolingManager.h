#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"
#include "services/ScriptablePooling.h"

#include <array>
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Managers {

/// The object pools: one first-in-first-out queue of idle objects per PoolID. Objects are
/// made at start-up in the authored counts, handed out active, and come back when they are
/// deactivated; an empty pool grows by one. At every LevelRestart and LevelFinish the pools
/// take everything back. Lives on the manager scene for the whole run; main thread only.
class PoolingManager : public engine::Component {
public:
    /// The pool entries (set in the editor).
    std::shared_ptr<const Pool::ScriptablePooling> poolingData;
    /// Where every pooled object sits while idle (set in the editor).
    engine::Ref<engine::Transform> poolParent;
    /// The kind GetTestObject takes.
    Pool::PoolID testPoolId = Pool::PoolID::Currency;

    /// Fills every pool in entry order (entry i is kind i), then subscribes ResetPool to
    /// LevelRestart and LevelFinish. Runs once.
    void Initialize();

    /// An object of the kind, active, at (0, 0, 0) with no rotation; nullptr when the pool
    /// is empty and no entry is named after the kind.
    engine::SceneObject* GetObjectById(Pool::PoolID poolId);
    /// At that transform's world position and rotation.
    engine::SceneObject* GetObjectById(Pool::PoolID poolId,
                                       const engine::Transform& objectTransform);
    engine::SceneObject* GetObjectById(Pool::PoolID poolId, engine::Vector3 position);
    /// The oldest idle object placed there (its parent unchanged), or a new one when none is
    /// idle; activated before it is returned.
    engine::SceneObject* GetObjectById(Pool::PoolID poolId, engine::Vector3 position,
                                       engine::Quaternion rotation);
    /// The same, with the local scale set before activation.
    engine::SceneObject* GetObjectById(Pool::PoolID poolId, engine::Vector3 position,
                                       engine::Quaternion rotation, engine::Vector3 targetScale);

    /// An effect at the world position of `referance`, scale (1, 1, 1), its particle system
    /// playing.
    engine::SceneObject* GetParticleById(Pool::PoolID poolId, const engine::Transform& referance);
    engine::SceneObject* GetParticleById(Pool::PoolID poolId, const engine::Transform& referance,
                                         engine::Vector3 targetScale);
    /// With `parentInfo`, the effect moves under parentInfo's parent, keeping its world
    /// position.
    engine::SceneObject* GetParticleById(Pool::PoolID poolId, engine::Vector3 position,
                                         engine::Vector3 targetScale,
                                         const engine::Transform* parentInfo);
    /// `targetRotation`: world Euler angles in degrees, set after the parent.
    engine::SceneObject* GetParticleById(Pool::PoolID poolId, engine::Vector3 position,
                                         engine::Vector3 targetScale,
                                         engine::Vector3 targetRotation,
                                         const engine::Transform* parentInfo);

    /// Moves the object under poolParent (keeping its world placement) and queues it under
    /// its element's kind; it is not deactivated.
    void GoBackToPool(engine::SceneObject& poolObject);
    /// Queues the element's object under its kind; nothing else.
    void GoBackToPool(Pool::PoolElement& elementToGoBackToPool);
    /// Deactivates the object, then queues it as the given kind.
    void GoBackToPool(Pool::PoolID poolId, engine::SceneObject& objectToAddPool);

    /// Records an element that was moved under a parent other than poolParent.
    void PoolElementParentChanged(Pool::PoolElement& parentChangedObject);
    /// LevelRestart and LevelFinish: strays go back under poolParent, then every active
    /// pooled object is deactivated (and so returns).
    void ResetPool(const Events::EventArgs* args);
    /// Logs "element Destroyed : " and the element.
    void OnPoolElementDestroyed(const Pool::PoolElement& destroyedPoolElement);
    /// Editor aid: takes one object of testPoolId.
    void GetTestObject();
    /// The game is quitting: every element stops returning.
    void OnApplicationQuit() override;

    /// Idle objects waiting in the kind's queue.
    std::size_t IdleCount(Pool::PoolID poolId) const;
    /// Elements moved away from poolParent since the last reset, in the order seen.
    const std::vector<engine::Ref<Pool::PoolElement>>& ParentsChangedPoolObjects() const {
        return parentsChangedPoolObjects;
    }
    bool IsInitialized() const { return initialized_; }

private:
    // An idle object is held through its element; `object` is used only for one without.
    struct IdleObject {
        engine::Ref<Pool::PoolElement> element;
        engine::Ref<engine::SceneObject> object;
    };
    // The world-to-local placement of the last parent objects were placed under; parents
    // rarely move, and inverting a matrix for every object taken would cost more than the
    // rest of the take.
    struct ParentPlacement {
        const engine::Transform* parent = nullptr;
        engine::Matrix4x4 world = engine::Matrix4x4::Identity();
        engine::Matrix4x4 toLocal = engine::Matrix4x4::Identity();
        engine::Quaternion rotationToLocal = engine::Quaternion::Identity();
    };

    engine::SceneObject* Take(Pool::PoolID poolId, engine::Vector3 position,
                              engine::Quaternion rotation, const engine::Vector3* targetScale);
    /// Takes an effect at the position with the scale, under parentInfo's parent if given.
    engine::SceneObject* TakeEffect(Pool::PoolID poolId, engine::Vector3 position,
                                    engine::Vector3 targetScale,
                                    const engine::Transform* parentInfo);
    static void PlayEffect(engine::SceneObject& object);
    engine::SceneObject* Grow(Pool::PoolID poolId, engine::Vector3 position,
                              engine::Quaternion rotation);
    /// Makes the element this pool's and remembers it; false when the object has none.
    Pool::PoolElement* Adopt(engine::SceneObject& object, const Pool::PoolObject& entry,
                             Pool::PoolID poolId);
    void Enqueue(Pool::PoolID poolId, engine::SceneObject& object, Pool::PoolElement* element);
    void MoveUnderPoolParent(engine::SceneObject& object);
    /// Sets the world position and rotation, as Transform::SetPositionAndRotation does.
    void Place(engine::Transform& transform, engine::Vector3 position, engine::Quaternion rotation);

    std::vector<engine::Ref<Pool::PoolElement>> parentsChangedPoolObjects;
    std::array<std::deque<IdleObject>, Pool::PoolIDCount> objectPools;
    // Every element this pool made, so that quitting reaches each one.
    std::vector<engine::Ref<Pool::PoolElement>> elements_;
    ParentPlacement placement_;
    bool initialized_ = false;
};

} // namespace Kel::Managers
