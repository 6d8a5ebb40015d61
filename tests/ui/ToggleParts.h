#pragma once

#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/KelToggle.h"

#include <memory>
#include <string>

namespace Kel::Testing {

/// A sliding switch as a panel holds one: a 200×100 track (which takes the pointer) at
/// `position` from its parent's centre, with a knob that stands at ±50 and shows "on" or
/// "off". `Knob()` reads where the knob stands.
struct ToggleParts {
    static constexpr engine::Vector2 OnAt{50, 0};
    static constexpr engine::Vector2 OffAt{-50, 0};

    std::shared_ptr<const engine::Sprite> on = std::make_shared<engine::Sprite>("on", nullptr);
    std::shared_ptr<const engine::Sprite> off = std::make_shared<engine::Sprite>("off", nullptr);
    KelToggle* toggle = nullptr;
    engine::RectTransform* knob = nullptr;

    void Build(engine::SceneObject& parent, const std::string& name, engine::Vector2 position) {
        engine::SceneObject* track = engine::CreateObject(name, &parent.GetTransform());
        auto* rect = track->AddComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta({200, 100});
        track->AddComponent<engine::Image>();
        toggle = track->AddComponent<KelToggle>();
        engine::SceneObject* knobObject = engine::CreateObject("Knob", &track->GetTransform());
        knob = knobObject->AddComponent<engine::RectTransform>();
        knob->SetSizeDelta({80, 80});
        auto* image = knobObject->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        toggle->icon = image;
        toggle->activeSprite = on;
        toggle->passiveSprite = off;
        toggle->enabledPosition = OnAt;
        toggle->disablePosition = OffAt;
    }

    engine::Vector2 Knob() const { return knob->AnchoredPosition(); }
    const std::shared_ptr<const engine::Sprite>& Shown() const { return toggle->icon->GetSprite(); }
    /// The track's centre in window pixels.
    engine::Vector2 Centre() const {
        return toggle->Owner().GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
};

} // namespace Kel::Testing
