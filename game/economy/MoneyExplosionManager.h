#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

class MoneyManager;

/// Throws a kill's money pickups out of the body and, once they have landed, hands the
/// reward to the money manager, which shows the label and pays. At most three pickups are
/// thrown whatever the amount; the label and the payment carry the full amount.
class MoneyExplosionManager : public engine::Component {
public:
    /// The most pickups one reward throws.
    static constexpr std::int32_t MostPickups = 3;

    engine::Ref<Managers::PoolingManager> poolingManager;
    engine::Ref<MoneyManager> moneyManager;

    /// Throws clamp(targetMoneyCount, 1, 3) Dollar pickups from the pool, one every
    /// `delayTime` seconds (the first one period after the call), landing at the height
    /// `dollarPositionY` around `targetPosition`. targetMoneyCount × delayTime + 1 seconds
    /// after the call the money manager shows and pays the label, and the pickups shrink and
    /// go back to their pool. Disabling this object stops a reward in flight (nothing paid).
    void MoneyExplosion(std::int32_t targetMoneyCount, float delayTime,
                        engine::Vector3 targetPosition, float dollarPositionY = 0.0f);

    /// Pickups thrown by rewards still in flight and not yet taken back by the pool.
    std::size_t PickupsInFlight() const;

protected:
    void OnStart() override;

private:
    struct Reward {
        std::vector<engine::Ref<engine::SceneObject>> pickups;
        engine::Ref<engine::SceneObject> firstPickup;
        engine::Vector3 firstLanding{};
        bool thrown = false;
    };

    void Throw(const std::shared_ptr<Reward>& reward, engine::Vector3 targetPosition,
               float dollarPositionY);
    void HandOver(const std::shared_ptr<Reward>& reward, engine::Vector3 targetPosition,
                  std::int32_t dollarCount);
    // A pickup that went back to its pool early and was handed out again belongs to its new
    // reward only.
    void Release(const engine::SceneObject& pickup);

    std::vector<std::weak_ptr<Reward>> inFlight;
};

} // namespace Kel::Bowline
