#include "services/PoolElement.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "services/PoolingManager.h"

namespace Kel::Managers::Pool {

void PoolElement::Initialize(bool gBackOnDisable, PoolID id) {
    goBackOnDisable = gBackOnDisable;
    poolId = id;
}

PoolingManager* PoolElement::Pool() const {
    if (PoolingManager* pool = pool_.Get())
        return pool;
    // Placed by hand rather than made by a pool: the main manager's pools take it. Looked
    // up without creating a main manager, which may not exist (or be shutting down).
    const auto* main = engine::Runtime::Current().Scenes().FindFirst<MainManager>(true);
    PoolingManager* pool = main ? main->PoolingManager() : nullptr;
    pool_ = pool;
    return pool;
}

void PoolElement::GoBackToPool() {
    if (PoolingManager* pool = Pool())
        pool->GoBackToPool(*this);
    else
        engine::Log::Error("PoolElement on '" + Owner().Name() +
                           "' belongs to no pool; it cannot go back.");
}

void PoolElement::Deactivator() {
    Owner().SetActive(false);
}

void PoolElement::CheckParent() {
    // Handles compare by identity without a lookup, which matters on every return.
    const engine::Ref<engine::Transform> parent = Owner().GetTransform().Parent();
    if (parent == knownParent_)
        return;
    knownParent_ = parent;
    PoolingManager* pool = pool_.Get();
    if (pool && !(parent == pool->poolParent))
        pool->PoolElementParentChanged(*this);
}

void PoolElement::OnCreate() {
    // One placed by hand starts from where it was put; one made by a pool was noted by it.
    knownParent_ = Owner().GetTransform().Parent();
}

void PoolElement::OnDisable() {
    if (isApplicationQuitting || !goBackOnDisable || settling_)
        return;
    // Only a deactivation of the object sends it back: a disabled component, or an object
    // that is being destroyed (still active while it is torn down), stays out of the queue.
    if (Owner().ActiveInHierarchy())
        return;
    PoolingManager* pool = Pool();
    if (!pool)
        return;
    CheckParent();
    engine::Runtime& runtime = engine::Runtime::Current();
    if (specialGoToPool) {
        // The hook may re-parent, which the engine refuses during a deactivation.
        runtime.WhenHierarchyUnlocked([self = engine::Ref<PoolElement>(this)] {
            if (PoolElement* element = self.Get())
                element->FinishReturn(true);
        });
        return;
    }
    pool->GoBackToPool(*this);
    if (NeedsSettling(*pool))
        runtime.WhenHierarchyUnlocked([self = engine::Ref<PoolElement>(this)] {
            if (PoolElement* element = self.Get())
                element->FinishReturn(false);
        });
}

void PoolElement::OnDestroy() {
    PoolingManager* pool = pool_.Get();
    // At shutdown the manager's own scene is going too; that is no loss worth a line.
    if (isApplicationQuitting || !pool || !pool->Owner().GetScene()->IsLoaded())
        return;
    pool->OnPoolElementDestroyed(*this);
}

bool PoolElement::NeedsSettling(const PoolingManager& pool) const {
    return Owner().ActiveSelf() ||
           !(engine::Ref<engine::Transform>(Owner().GetTransform().Parent()) == pool.poolParent);
}

void PoolElement::FinishReturn(bool runHook) {
    if (runHook) {
        // Brought back to life before this ran: it is in use, not coming back.
        if (Owner().ActiveInHierarchy())
            return;
        if (PoolReturnHook* hook = specialGoToPool.Get())
            hook->SpecialGoToPoolAction();
        GoBackToPool();
    }
    PoolingManager* pool = pool_.Get();
    // Not queued: it was handed out again before this ran.
    if (!pool || !queued_ || !NeedsSettling(*pool))
        return;
    // An object that went out with its parent (still active itself), or that sits elsewhere,
    // would come back to life or be lost with that parent: it waits inactive under the
    // pool's parent instead.
    settling_ = true;
    Owner().SetActive(false);
    settling_ = false;
    engine::Transform* parent = pool->poolParent.Get();
    if (parent && Owner().GetTransform().Parent() != parent)
        Owner().GetTransform().SetParent(parent, true);
    knownParent_ = parent;
}

} // namespace Kel::Managers::Pool
