/*
 * Pays the player for a touched currency element and flies an icon from it to that currency's
 * counter. A contact leads to Fly, which acts once: it sends the icon, hides the mesh and starts
 * the routine that pays after a delay and then switches the object off. The payment does not
 * depend on the icon, so SendIcon may log an error and give up when a part is missing. The icon is
 * borrowed from a pool and is deactivated when its flight is done.
 */
#include "ui/CurrencyElement.h"

#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "data/CurrencyManager.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/economy/CanvasPoint.h"
#include "services/PoolID.h"
#include "services/PoolingManager.h"
#include "ui/CurrencyUI.h"
#include "ui/GamePanel.h"
#include "ui/MenuManager.h"

#include <cstddef>
#include <string>

namespace Kel::Managers::Currencies {

namespace {

// The currency id doubles as the index into the panel's counters: with three of them, id 2 finds
// the last, while 3 or -1 gives null. The entry itself may also be empty, so callers must test the
// result.
Menu::CurrencyUI* CounterOf(std::int32_t currencyId) {
    Managers::MenuManager* menu = MainManager::Instance()->MenuManager();
    const Menu::GamePanel* panel = menu ? menu->GamePanel() : nullptr;
    if (!panel || currencyId < 0 ||
        static_cast<std::size_t>(currencyId) >= panel->currencyPanels.size())
        return nullptr;
    return panel->currencyPanels[static_cast<std::size_t>(currencyId)].Get();
}

} // namespace

void CurrencyElement::OnCreate() {
    if (!meshRenderer)
        meshRenderer = Owner().GetComponent<engine::MeshRenderer>();
}

void CurrencyElement::OnTriggerContact(engine::Collider&) {
    Fly();
}

void CurrencyElement::Fly() {
    if (collected)
        return;
    collected = true;
    SendIcon();
    // Only the mesh is hidden here; the object stays active until PostFly has made the payment.
    if (engine::MeshRenderer* mesh = meshRenderer.Get())
        mesh->SetEnabled(false);
    StartRoutine(PostFly());
}

engine::Routine CurrencyElement::PostFly() {
    co_await engine::WaitSeconds{PaymentDelaySeconds};
    Events::EventRunner::EarnCurrency(elementId, increasingAmount, true);
    Owner().SetActive(false);
}

void CurrencyElement::SendIcon() {
    const std::string where = "CurrencyElement on '" + Owner().Name() + "': ";
    const std::string noIcon = "; no icon flies (the currency is still paid).";
    MainManager* main = MainManager::Instance();
    Menu::CurrencyUI* counter = CounterOf(elementId);
    if (!counter) {
        engine::Log::Error(where + "there is no counter for currency " + std::to_string(elementId) +
                           noIcon);
        return;
    }
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error(where + "there is no camera to place the icon with" + noIcon);
        return;
    }
    // The counter and camera are checked before this point, so giving up over either leaves no
    // icon taken from the pool.
    PoolingManager* pools = main->PoolingManager();
    engine::SceneObject* icon = pools ? pools->GetObjectById(Pool::PoolID::Currency) : nullptr;
    if (!icon) {
        engine::Log::Error(where + "the pool has no Currency icon" + noIcon);
        return;
    }
    auto* image = icon->GetComponent<engine::Image>();
    auto* rect = icon->GetComponent<engine::RectTransform>();
    if (!image || !rect) {
        engine::Log::Error(where + "the Currency icon needs an image and a rect transform" +
                           noIcon);
        // This icon has already been taken, so it is switched off before giving up, as at the end
        // of a flight.
        icon->SetActive(false);
        return;
    }

    const engine::Vector3 screen =
        camera->WorldToWindow(GetTransform().Position(), engine::Screen::PlayArea());
    CurrencyManager* currencies = main->CurrencyManager();
    const Currency* currency = currencies ? currencies->Find(elementId) : nullptr;
    image->SetSprite(currency ? currency->currencyImage : nullptr);

    // UI rects are placed by their anchored position: the icon keeps the element's point on
    // screen as it moves under the counter, then flies to the counter's pivot.
    icon->GetTransform().SetParent(&counter->GetTransform());
    Bowline::PlaceAtCanvasPoint(*rect, Bowline::ScreenToCanvasPoint(*rect, {screen.x, screen.y}));
    // Both ends are measured by placing the rect and reading its anchored position back. This has
    // to follow the move under the counter, as that position is relative to the parent. The start
    // is put back before the tween begins.
    const engine::Vector2 start = rect->AnchoredPosition();
    Bowline::PlaceAtCanvasPoint(*rect, engine::RectTransform::PlacementOf(counter->Owner()).origin);
    const engine::Vector2 end = rect->AnchoredPosition();
    rect->SetAnchoredPosition(start);

    // The tween's callbacks run after this method has returned, so they hold Refs and test them,
    // as the icon may be gone by then.
    const engine::Ref<engine::RectTransform> flying = rect;
    const engine::Ref<engine::SceneObject> iconObject = icon;
    engine::Tweens::To(
        [flying] { return flying ? flying->AnchoredPosition() : engine::Vector2::Zero(); },
        [flying](engine::Vector2 position) {
            if (flying)
                flying->SetAnchoredPosition(position);
        },
        end, FlightSeconds)
        // An icon the pool takes back early (a level change) must not be sent back again.
        .SetLink(*icon, engine::TweenLink::EndOnDisableOrDestroy)
        .OnComplete([iconObject] {
            if (iconObject)
                iconObject->SetActive(false);
        });
}

} // namespace Kel::Managers::Currencies
