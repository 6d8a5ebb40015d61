/*
 * Runs a money reward from the kill to the payment with two timers that share one Reward record.
 * MoneyExplosion starts both: the repeating one calls Throw for each pickup, and the single one
 * calls HandOver, which has the label opened for the full amount and shrinks the pickups away. The
 * record lives in the timer callbacks, while inFlight only watches it through weak pointers.
 * Through that list Throw can take a reused pickup away from an older reward.
 */
#include "game/economy/MoneyExplosionManager.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Tweens.h"
#include "game/economy/MoneyManager.h"
#include "services/PoolingManager.h"

#include <algorithm>

namespace Kel::Bowline {

// Both references are replaced here, so the main manager must exist by then. Throw and HandOver
// still cope with either one being empty.
void MoneyExplosionManager::OnStart() {
    Managers::MainManager* main = Managers::MainManager::Instance();
    poolingManager = main->PoolingManager();
    moneyManager = main->MoneyManager;
}

void MoneyExplosionManager::MoneyExplosion(std::int32_t targetMoneyCount, float delayTime,
                                           engine::Vector3 targetPosition, float dollarPositionY) {
    auto reward = std::make_shared<Reward>();
    // Finished rewards leave expired entries behind. They are dropped at each new reward, or the
    // list would grow with every call.
    inFlight.erase(std::remove_if(inFlight.begin(), inFlight.end(),
                                  [](const std::weak_ptr<Reward>& r) { return r.expired(); }),
                   inFlight.end());
    inFlight.push_back(reward);
    const std::int32_t dollarCount = targetMoneyCount;
    // An amount of 0 still throws one pickup, and 50 throws three.
    const int throws = std::clamp(targetMoneyCount, 1, MostPickups);

    engine::TimerManager& timers = engine::Runtime::Current().Timers();
    engine::Ref<MoneyExplosionManager> self = this;
    timers.Every(
        delayTime,
        [self, reward, targetPosition, dollarPositionY] {
            if (self)
                self->Throw(reward, targetPosition, dollarPositionY);
        },
        throws, &Owner());
    // The wait uses the full amount, not the number of throws. An amount of 10 with a delay of 0.1
    // throws at 0.1, 0.2 and 0.3 s and hands over at 10 × 0.1 + 1 = 2 s. The extra second matches
    // the length of the jump, so the last pickup has time to land.
    timers.After(
        static_cast<double>(dollarCount) * delayTime + 1.0,
        [self, reward, targetPosition, dollarCount] {
            if (self)
                self->HandOver(reward, targetPosition, dollarCount);
        },
        &Owner());
}

void MoneyExplosionManager::Throw(const std::shared_ptr<Reward>& reward,
                                  engine::Vector3 targetPosition, float dollarPositionY) {
    Managers::PoolingManager* pools = poolingManager.Get();
    engine::SceneObject* pickup =
        pools ? pools->GetObjectById(Managers::Pool::PoolID::Dollar, targetPosition,
                                     engine::Quaternion::Identity(), engine::Vector3::Zero())
              : nullptr;
    if (!pickup) {
        engine::Log::Error("MoneyExplosionManager: no Dollar pickup could be taken from the "
                           "pool; the reward is still paid.");
        return;
    }
    // An older reward may still list this pickup. It must be taken off that list before it joins
    // this one, or the older HandOver would shrink it in the middle of its new flight.
    Release(*pickup);
    reward->pickups.push_back(pickup);

    engine::Random& random = engine::Random::Shared();
    engine::Transform& transform = pickup->GetTransform();
    transform.SetEulerAngles({0.0f, random.Range(0.0f, 170.0f), 0.0f});
    engine::Tweens::Scale(transform, engine::Vector3::One(), 0.1f).SetEase(engine::Ease::OutSine);
    const float r1 = random.Range(-1.5f, 1.5f);
    const float r2 = random.Range(-1.5f, 1.5f);
    // The landing point lies in a square 3 units wide around the target: offsets of 1.5 and -1
    // from x 2, z 5 give x 3.5, z 4.
    const engine::Vector3 landing{targetPosition.x + r1, dollarPositionY, targetPosition.z + r2};
    // Set by the first throw that gets a pickup, which need not be the first throw. If none does,
    // HandOver places the label at the target position.
    if (!reward->thrown) {
        reward->firstPickup = pickup;
        reward->firstLanding = landing;
        reward->thrown = true;
    }
    engine::Tweens::Jump(transform, landing, 3.0f, 1, 1.0f);
}

void MoneyExplosionManager::HandOver(const std::shared_ptr<Reward>& reward,
                                     engine::Vector3 targetPosition, std::int32_t dollarCount) {
    // The label stands by the first pickup; one taken back early is where it landed.
    engine::Vector3 labelAt = reward->thrown ? reward->firstLanding : targetPosition;
    // The front of the list is compared with the first pickup because Release may have removed it.
    // Following it then would put the label beside another reward's money.
    if (!reward->pickups.empty() && reward->pickups.front() == reward->firstPickup &&
        reward->firstPickup && reward->firstPickup->ActiveInHierarchy())
        labelAt = reward->firstPickup->GetTransform().Position();

    if (MoneyManager* money = moneyManager.Get())
        money->DollarTextOpen(labelAt, 0.0f, dollarCount);
    else
        engine::Log::Error("MoneyExplosionManager: there is no money manager; a reward of " +
                           std::to_string(dollarCount) + " is lost.");

    for (const engine::Ref<engine::SceneObject>& held : reward->pickups) {
        engine::SceneObject* pickup = held.Get();
        if (!pickup || !pickup->ActiveInHierarchy())
            continue;
        // The shrink ends after the list below has been cleared, so the callback keeps a reference
        // of its own.
        engine::Ref<engine::SceneObject> shrinking = pickup;
        engine::Tweens::Scale(pickup->GetTransform(), engine::Vector3::Zero(), 0.1f)
            .SetEase(engine::Ease::InSine)
            .OnComplete([shrinking] {
                if (shrinking)
                    shrinking->SetActive(false);
            });
    }
    reward->pickups.clear();
}

void MoneyExplosionManager::Release(const engine::SceneObject& pickup) {
    for (const std::weak_ptr<Reward>& held : inFlight)
        if (const std::shared_ptr<Reward> reward = held.lock())
            std::erase_if(reward->pickups, [&](const engine::Ref<engine::SceneObject>& p) {
                return p.Get() == &pickup;
            });
}

// Pickups already switched off are not counted, and HandOver empties the list, so shrinking ones
// are not counted either.
std::size_t MoneyExplosionManager::PickupsInFlight() const {
    std::size_t count = 0;
    for (const std::weak_ptr<Reward>& held : inFlight)
        if (const std::shared_ptr<Reward> reward = held.lock())
            for (const engine::Ref<engine::SceneObject>& pickup : reward->pickups)
                if (pickup && pickup->ActiveInHierarchy())
                    ++count;
    return count;
}

} // namespace Kel::Bowline
