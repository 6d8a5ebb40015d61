#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace engine {
class Collider;
class MeshRenderer;
} // namespace engine

namespace Kel::Managers::Currencies {

/// A collectible placed in a level (a mesh with a trigger collider). The first touch collects
/// it: its mesh hides, a copy of its currency's icon flies from its place on screen into that
/// currency's counter over 1.5 s, and 1.4 s after the touch the currency is paid, counting up
/// on the counter, and the collectible is deactivated. Later touches do nothing.
class CurrencyElement : public engine::Component {
public:
    /// The currency paid: its index in the currency list.
    std::int32_t elementId = 0;
    /// The amount paid.
    std::int32_t increasingAmount = 0;
    /// Set by the first touch; nothing clears it.
    bool collected = false;
    /// The collectible's own mesh, taken when the component is created.
    engine::Ref<engine::MeshRenderer> meshRenderer;

    std::int32_t ElementId() const { return elementId; }

    void Initialize(std::int32_t eId) { elementId = eId; }
    /// Collects once: sends the icon to the counter, hides the mesh and starts PostFly. An
    /// icon that cannot be shown (no pool, camera or counter) is logged and left out; the
    /// currency is still paid.
    void Fly();
    /// Waits 1.4 s of game time, then pays `increasingAmount` of currency `elementId`
    /// (counted up on the counter) and deactivates the collectible.
    engine::Routine PostFly();

    /// Seconds of game time the icon takes to reach the counter.
    static constexpr float FlightSeconds = 1.5f;
    /// Seconds of game time from the touch to the payment: just before the icon arrives.
    static constexpr double PaymentDelaySeconds = 1.4;

protected:
    void OnCreate() override;
    void OnTriggerContact(engine::Collider& other) override;

private:
    void SendIcon();
};

} // namespace Kel::Managers::Currencies
