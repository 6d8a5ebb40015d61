/*
 * Keeps idle scene objects in one queue per kind and hands them out again instead of making a new
 * one each time. Start-up fills the queues; each take then pops the oldest live object, or makes
 * one more copy when none is left, places it in world space under the parent it already has and
 * activates it last. Returns all end in one enqueue step, where the element's queued_ flag keeps
 * an object from waiting twice. Elements report parent changes during play, and the level-end
 * reset uses those reports to gather strays before it deactivates the active pooled objects.
 */
#include "services/PoolingManager.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventTypes.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>

namespace Kel::Managers {

namespace {

// A zero divisor returns the value unchanged, so a pool parent flattened on one axis can't put an
// infinity into a scale: 3 / 2 gives 1.5, 3 / 0 gives 3.
float SafeDivide(float value, float by) {
    return by == 0.0f ? value : value / by;
}

// Text for log lines. PoolIDName is empty for a value outside the enum, so such a value is written
// as its number instead, for example "99".
std::string KindText(Pool::PoolID poolId) {
    return Pool::IsPoolID(poolId) ? std::string(Pool::PoolIDName(poolId))
                                  : std::to_string(static_cast<int>(poolId));
}

} // namespace

// Copies are made in entry order, and the index alone decides the kind: entry 2 fills the Arrow
// queue whatever its poolName says. Grow searches by poolName instead, so the data has to keep
// index and name in step for a pool to be both filled and extended.
void PoolingManager::Initialize() {
    if (initialized_) {
        engine::Log::Error("PoolingManager: the pools are already filled; a second start-up "
                           "would fill them twice.");
        return;
    }
    engine::Transform* parent = poolParent.Get();
    if (!poolingData || !parent) {
        engine::Log::Error(std::string("PoolingManager: no ") +
                           (!poolingData ? "pooling data" : "pool parent") +
                           " is set; the pools are not filled.");
        return;
    }
    // Set only after the configuration checks, so a call that failed for want of data or a parent
    // can be repeated. Once set, it stays set even if the event bus turns out to be absent below.
    initialized_ = true;

    const auto& entries = poolingData->poolObjects;
    for (std::size_t i = 0; i < entries.size() && i < objectPools.size(); ++i) {
        const Pool::PoolObject& entry = entries[i];
        const auto poolId = static_cast<Pool::PoolID>(i);
        objectPools[i].clear();
        if (!entry.objectTemplate) {
            if (entry.objectCount > 0)
                engine::Log::Error("PoolingManager: pool entry " + std::to_string(i) + " (" +
                                   entry.poolName + ") has no object template.");
            // The kind is left with an empty queue, and the entries after it are still filled.
            continue;
        }
        for (std::int32_t n = 0; n < entry.objectCount; ++n) {
            engine::SceneObject* object = engine::Instantiate(*entry.objectTemplate, parent);
            if (!object)
                break;
            // Deactivated before Adopt copies the entry's goBackOnDisable into the element, so
            // this first deactivation comes before the pool's own return setting applies. The
            // explicit Enqueue below is what puts the copy in the queue.
            object->SetActive(false);
            // Adopt destroys a copy that has no PoolElement. Further copies of the same template
            // would lack it too, so the loop for this entry stops, and the object must not be
            // touched afterwards.
            Pool::PoolElement* element = Adopt(*object, entry, poolId);
            if (!element)
                break;
            Enqueue(poolId, *object, element);
        }
    }
    if (entries.size() > objectPools.size())
        engine::Log::Error("PoolingManager: the pooling data has " +
                           std::to_string(entries.size()) + " entries but there are only " +
                           std::to_string(Pool::PoolIDCount) + " kinds; the rest are unused.");

    // Reached only once the queues are filled, so without a bus the pools still hand out objects
    // and take them back; only the reset at level events is lost.
    Events::EventManager* bus = MainManager::Instance()->EventManager();
    if (!bus) {
        engine::Log::Error("PoolingManager: there is no event bus; the pools will not reset at "
                           "the end of a level.");
        return;
    }
    const auto reset = Events::Callback::Of<&PoolingManager::ResetPool>(*this);
    bus->Register(EventTypes::LevelRestart, reset, false);
    bus->Register(EventTypes::LevelFinish, reset, false);
}

engine::SceneObject* PoolingManager::GetObjectById(Pool::PoolID poolId) {
    return Take(poolId, engine::Vector3::Zero(), engine::Quaternion::Identity(), nullptr);
}

engine::SceneObject* PoolingManager::GetObjectById(Pool::PoolID poolId,
                                                   const engine::Transform& objectTransform) {
    return Take(poolId, objectTransform.Position(), objectTransform.Rotation(), nullptr);
}

engine::SceneObject* PoolingManager::GetObjectById(Pool::PoolID poolId, engine::Vector3 position) {
    return Take(poolId, position, engine::Quaternion::Identity(), nullptr);
}

engine::SceneObject* PoolingManager::GetObjectById(Pool::PoolID poolId, engine::Vector3 position,
                                                   engine::Quaternion rotation) {
    return Take(poolId, position, rotation, nullptr);
}

engine::SceneObject* PoolingManager::GetObjectById(Pool::PoolID poolId, engine::Vector3 position,
                                                   engine::Quaternion rotation,
                                                   engine::Vector3 targetScale) {
    return Take(poolId, position, rotation, &targetScale);
}

engine::SceneObject* PoolingManager::GetParticleById(Pool::PoolID poolId,
                                                     const engine::Transform& referance) {
    return GetParticleById(poolId, referance.Position(), engine::Vector3::One(), nullptr);
}

engine::SceneObject* PoolingManager::GetParticleById(Pool::PoolID poolId,
                                                     const engine::Transform& referance,
                                                     engine::Vector3 targetScale) {
    return GetParticleById(poolId, referance.Position(), targetScale, nullptr);
}

engine::SceneObject* PoolingManager::GetParticleById(Pool::PoolID poolId, engine::Vector3 position,
                                                     engine::Vector3 targetScale,
                                                     const engine::Transform* parentInfo) {
    engine::SceneObject* object = TakeEffect(poolId, position, targetScale, parentInfo);
    if (object)
        PlayEffect(*object);
    return object;
}

// Shared by the two particle overloads that take a position. The object is already active when the
// scale is set, and the particles are started by the caller, once every placement step is done.
engine::SceneObject* PoolingManager::TakeEffect(Pool::PoolID poolId, engine::Vector3 position,
                                                engine::Vector3 targetScale,
                                                const engine::Transform* parentInfo) {
    engine::SceneObject* object = GetObjectById(poolId, position, engine::Quaternion::Identity());
    if (!object)
        return nullptr;
    engine::Transform& transform = object->GetTransform();
    transform.SetLocalScale(targetScale);
    // The effect becomes a sibling of parentInfo, not its child. If parentInfo sits at the top of
    // the scene, its parent is null and the effect moves to the top too. The scale was set under
    // the old parent, so the move carries the resulting world placement over.
    if (parentInfo)
        transform.SetParent(parentInfo->Parent(), true);
    return object;
}

engine::SceneObject* PoolingManager::GetParticleById(Pool::PoolID poolId, engine::Vector3 position,
                                                     engine::Vector3 targetScale,
                                                     engine::Vector3 targetRotation,
                                                     const engine::Transform* parentInfo) {
    engine::SceneObject* object = TakeEffect(poolId, position, targetScale, parentInfo);
    if (!object)
        return nullptr;
    // These are world angles, so they are applied after the re-parenting, and before PlayEffect so
    // that the particles start in the final orientation.
    object->GetTransform().SetEulerAngles(targetRotation);
    PlayEffect(*object);
    return object;
}

void PoolingManager::PlayEffect(engine::SceneObject& object) {
    // The effect's emitter sits on its root, or else on one of its parts.
    auto* particles = object.GetComponent<engine::ParticleSystem>();
    // An object with no particle system at all is still handed out; there is just nothing to play.
    if (!particles)
        particles = object.GetComponentInChildren<engine::ParticleSystem>();
    if (particles)
        particles->Play();
}

void PoolingManager::GoBackToPool(engine::SceneObject& poolObject) {
    auto* element = poolObject.GetComponent<Pool::PoolElement>();
    if (!element) {
        engine::Log::Error("PoolingManager: '" + poolObject.Name() +
                           "' has no PoolElement, so its kind is unknown; it is not taken back.");
        return;
    }
    // Moved before it is queued, so the object already sits under the pool's parent when Take can
    // next hand it out. Deactivating it is left to the caller.
    MoveUnderPoolParent(poolObject);
    Enqueue(element->PoolId(), poolObject, element);
}

void PoolingManager::GoBackToPool(Pool::PoolElement& elementToGoBackToPool) {
    Enqueue(elementToGoBackToPool.PoolId(), elementToGoBackToPool.Owner(), &elementToGoBackToPool);
}

void PoolingManager::GoBackToPool(Pool::PoolID poolId, engine::SceneObject& objectToAddPool) {
    // Deactivation can run other components' code, which may destroy the object, so it is held
    // through a Ref and looked up again before it is queued. If the deactivation has already
    // queued the element, Enqueue sees queued_ and adds nothing, and the kind passed here then has
    // no effect.
    engine::Ref<engine::SceneObject> object = objectToAddPool;
    objectToAddPool.SetActive(false);
    if (engine::SceneObject* alive = object.Get())
        Enqueue(poolId, *alive, alive->GetComponent<Pool::PoolElement>());
}

void PoolingManager::PoolElementParentChanged(Pool::PoolElement& parentChangedObject) {
    // An element moved several times can be listed more than once. That costs little: ResetPool
    // moves it on the first entry, and MoveUnderPoolParent finds nothing to do on the next.
    parentsChangedPoolObjects.emplace_back(parentChangedObject);
}

void PoolingManager::ResetPool(const Events::EventArgs* /*args*/) {
    // Every move was reported as it happened, so the list is complete here.
    std::erase_if(elements_, [](const auto& known) { return !known.IsAlive(); });

    // Strays come first because the second pass searches only below poolParent; one left under
    // another parent would stay active into the next level.
    for (const auto& changed : parentsChangedPoolObjects)
        if (Pool::PoolElement* element = changed.Get()) {
            MoveUnderPoolParent(element->Owner());
            // Recorded as the parent last seen, so a later CheckParent compares against the pool's
            // parent and not the place the stray was brought back from.
            element->knownParent_ = poolParent;
        }
    parentsChangedPoolObjects.clear();

    engine::Transform* parent = poolParent.Get();
    if (!parent)
        return;
    // Handles are collected before anything is deactivated, because a deactivation may re-parent
    // or destroy other objects in the list. Each handle is resolved again just before use, and
    // dead ones are skipped.
    std::vector<engine::Ref<Pool::PoolElement>> active;
    for (Pool::PoolElement* element :
         parent->Owner().GetComponentsInChildren<Pool::PoolElement>(false))
        active.emplace_back(element);
    for (const auto& handle : active)
        if (Pool::PoolElement* element = handle.Get())
            element->Owner().SetActive(false);
}

void PoolingManager::OnPoolElementDestroyed(const Pool::PoolElement& destroyedPoolElement) {
    engine::Log::Info("element Destroyed : " + destroyedPoolElement.Owner().Name() +
                      " (PoolElement)");
}

void PoolingManager::GetTestObject() {
    GetObjectById(testPoolId);
}

void PoolingManager::OnApplicationQuit() {
    // elements_ is pruned only in ResetPool, so it can hold elements destroyed since then; their
    // handles resolve to null and are passed over.
    for (const auto& known : elements_)
        if (Pool::PoolElement* element = known.Get())
            element->OnApplicationQuit();
}

// Walks the whole queue, because entries whose object was destroyed while idle stay there until
// Take pops them. With three entries, one of them dead, the result is 2.
std::size_t PoolingManager::IdleCount(Pool::PoolID poolId) const {
    if (!Pool::IsPoolID(poolId))
        return 0;
    const auto& queue = objectPools[static_cast<std::size_t>(poolId)];
    return static_cast<std::size_t>(
        std::count_if(queue.begin(), queue.end(), [](const IdleObject& idle) {
            return idle.element.IsAlive() || idle.object.IsAlive();
        }));
}

// All GetObjectById overloads end here. A null targetScale leaves the scale as it is found, so a
// reused object does not get its template's scale back.
engine::SceneObject* PoolingManager::Take(Pool::PoolID poolId, engine::Vector3 position,
                                          engine::Quaternion rotation,
                                          const engine::Vector3* targetScale) {
    if (!Pool::IsPoolID(poolId)) {
        engine::Log::Error("PoolingManager: " + KindText(poolId) + " is not a pool kind.");
        return nullptr;
    }
    auto& queue = objectPools[static_cast<std::size_t>(poolId)];
    engine::SceneObject* object = nullptr;
    // Objects destroyed while idle (with a level they were left in) are skipped.
    while (!object && !queue.empty()) {
        // Dead entries are dropped for good as they are popped: with two dead entries ahead of a
        // live one, the third pass returns the live one and the queue is three shorter.
        const IdleObject idle = queue.front();
        queue.pop_front();
        if (Pool::PoolElement* element = idle.element.Get()) {
            // Cleared as the object leaves the queue; otherwise Enqueue would take its next return
            // for a duplicate and the object would never be handed out again.
            element->queued_ = false;
            object = &element->Owner();
        } else {
            object = idle.object.Get();
        }
    }
    if (object)
        Place(object->GetTransform(), position, rotation);
    else if (!(object = Grow(poolId, position, rotation)))
        return nullptr;

    if (targetScale)
        object->GetTransform().SetLocalScale(*targetScale);
    // Activation comes last, so code that runs when the object is enabled already sees the final
    // position, rotation and scale.
    object->SetActive(true);
    return object;
}

// Makes exactly one copy, already placed, which Take then activates. It is not queued here; it
// first enters a queue when it is returned.
engine::SceneObject* PoolingManager::Grow(Pool::PoolID poolId, engine::Vector3 position,
                                          engine::Quaternion rotation) {
    const std::string_view name = Pool::PoolIDName(poolId);
    const Pool::PoolObject* entry = nullptr;
    if (poolingData) {
        const auto& entries = poolingData->poolObjects;
        auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const Pool::PoolObject& e) { return e.poolName == name; });
        if (found != entries.end())
            entry = &*found;
    }
    if (!entry || !entry->objectTemplate) {
        engine::Log::Error("PoolingManager: the " + std::string(name) +
                           " pool is empty and no pool entry named " + std::string(name) +
                           " can make another.");
        return nullptr;
    }
    engine::Transform* parent = poolParent.Get();
    engine::SceneObject* object =
        engine::Instantiate(*entry->objectTemplate, position, rotation, parent);
    if (!object)
        return nullptr;
    if (parent) {
        // Placed as if made at the top of the scene and then moved under the pool's parent:
        // the template's scale is kept in world space.
        const engine::Vector3 scale = object->GetTransform().LocalScale();
        const engine::Vector3 parentScale = parent->LossyScale();
        // Cancels the parent's scale: a template scale of 1 under a parent scaled by 2 becomes a
        // local 0.5, which is 1 again in world space.
        object->GetTransform().SetLocalScale({SafeDivide(scale.x, parentScale.x),
                                              SafeDivide(scale.y, parentScale.y),
                                              SafeDivide(scale.z, parentScale.z)});
    }
    if (!Adopt(*object, *entry, poolId))
        return nullptr;
    return object;
}

// Ties a fresh copy to this pool. On nullptr the object has already been passed to Destroy, so
// callers must drop their pointer to it.
Pool::PoolElement* PoolingManager::Adopt(engine::SceneObject& object, const Pool::PoolObject& entry,
                                         Pool::PoolID poolId) {
    auto* element = object.GetComponent<Pool::PoolElement>();
    if (!element) {
        engine::Log::Error("PoolingManager: the template '" + entry.objectTemplate->Name() +
                           "' of the " + entry.poolName +
                           " pool has no PoolElement; its copies cannot come back.");
        engine::Destroy(&object);
        return nullptr;
    }
    element->Initialize(entry.goBackOnDisable, poolId);
    element->pool_ = *this;
    // Starts from the parent the copy was made under, so the first CheckParent reports a move only
    // if the object has really changed parent.
    element->knownParent_ = object.GetTransform().Parent();
    elements_.emplace_back(element);
    return element;
}

// Neither deactivates nor moves the object; the return paths do that themselves. The queue is
// chosen by poolId, which may differ from the kind stored in the element.
void PoolingManager::Enqueue(Pool::PoolID poolId, engine::SceneObject& object,
                             Pool::PoolElement* element) {
    if (!Pool::IsPoolID(poolId)) {
        engine::Log::Error("PoolingManager: " + KindText(poolId) + " is not a pool kind; '" +
                           object.Name() + "' is not taken back.");
        return;
    }
    if (element) {
        // Queued twice, one object would be handed to two users.
        if (element->queued_)
            return;
        element->queued_ = true;
    }
    // Only one of the two handles is filled. Take tries the element first and falls back to the
    // object, so an entry whose element has died yields null and is skipped.
    if (element)
        objectPools[static_cast<std::size_t>(poolId)].push_back({element, nullptr});
    else
        objectPools[static_cast<std::size_t>(poolId)].push_back({nullptr, object});
}

void PoolingManager::MoveUnderPoolParent(engine::SceneObject& object) {
    engine::Transform* parent = poolParent.Get();
    // An object already in place is left alone, which avoids a needless parent change. With no
    // pool parent set, nothing moves.
    if (parent && object.GetTransform().Parent() != parent)
        object.GetTransform().SetParent(parent, true);
}

void PoolingManager::Place(engine::Transform& transform, engine::Vector3 position,
                           engine::Quaternion rotation) {
    const engine::Transform* parent = transform.Parent();
    // At the top of the scene, local and world space are the same, so no conversion is needed.
    // Returning here also means the cache below is only compared with a real parent, and its
    // initial null never matches.
    if (!parent) {
        transform.SetLocalPosition(position);
        transform.SetLocalRotation(rotation);
        return;
    }
    const engine::Matrix4x4& world = parent->LocalToWorld();
    // The same parent in the same place gives the same inverse: a parent that moved, or
    // another one, is worked out again.
    if (parent != placement_.parent || !(world == placement_.world)) {
        placement_.parent = parent;
        placement_.world = world;
        placement_.toLocal = world.Inverse();
        placement_.rotationToLocal = parent->Rotation().Inverse();
    }
    // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) becomes
    // local (2, 0, 0).
    transform.SetLocalPosition(placement_.toLocal.MultiplyPoint(position));
    // World rotation is parent times local, so the parent's inverse has to stand on the left. A
    // parent turned 90 degrees about Y and a wanted world turn of 90 degrees about Y give no local
    // rotation.
    transform.SetLocalRotation(placement_.rotationToLocal * rotation);
}

} // namespace Kel::Managers
