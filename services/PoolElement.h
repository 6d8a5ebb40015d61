#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "services/PoolID.h"
#include "services/PoolReturnHook.h"

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Managers::Pool {

/// Sits on every pooled object: its kind, whether deactivating it sends it back to its pool,
/// and the note of its parent that lets the pool gather strays at the end of a level.
class PoolElement : public engine::Component {
public:
    /// Extra step run when the object goes back (a pooled enemy closes itself); may be empty.
    engine::Ref<PoolReturnHook> specialGoToPool;

    PoolID PoolId() const { return poolId; }
    void SetPoolId(PoolID id) { poolId = id; }
    bool GoBackOnDisable() const { return goBackOnDisable; }
    bool IsApplicationQuitting() const { return isApplicationQuitting; }

    /// Sets both fields; the pool calls it for every object it makes.
    void Initialize(bool gBackOnDisable, PoolID poolId);
    /// Hands this element to its pooling manager's GoBackToPool(element).
    void GoBackToPool();
    /// Deactivates the object (for animation events and editor callbacks); with
    /// goBackOnDisable that returns it to its pool.
    void Deactivator();
    /// The game is quitting: from now on deactivations send nothing back, and the end of the
    /// object is no loss worth a line.
    void OnApplicationQuit() override { isApplicationQuitting = true; }

    /// The pool that made this element (or, for one placed by hand, the main manager's).
    PoolingManager* Pool() const;
    /// Waits in its pool's queue, ready to be handed out.
    bool IsIdle() const { return queued_; }

    /// Compares the parent with the one seen last; a new parent that is not the pool's
    /// parent is reported to the pool. Runs whenever the object is moved under another
    /// parent, and when it goes back.
    void CheckParent();

protected:
    void OnCreate() override;
    void OnParentChanged() override { CheckParent(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Kel::Managers::PoolingManager;

    /// Back in the queue, after the deactivation: runs the return hook if one is set, joins
    /// the queue, and settles the object inactive under the pool's parent.
    void FinishReturn(bool runHook);
    bool NeedsSettling(const PoolingManager& pool) const;

    PoolID poolId = PoolID::Currency;
    bool goBackOnDisable = false;
    bool isApplicationQuitting = false;

    mutable engine::Ref<PoolingManager> pool_;
    engine::Ref<engine::Transform> knownParent_;
    bool queued_ = false;
    bool settling_ = false;
};

} // namespace Kel::Managers::Pool
