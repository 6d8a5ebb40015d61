#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

class SimulatedAdNetwork;

/// Shows the simulated ad network's ads in the window: a full-screen panel that takes every
/// press while an ad runs (title, whole seconds left, a close button once the ad allows it)
/// and a banner strip along its screen edge while the banner is visible. It builds its own
/// canvas under its object, drawn over every other canvas, and copies the network's state
/// into it after the network has advanced each frame. With another network it shows nothing.
class SimulatedAdView final : public Component {
public:
    /// Above every game canvas, so the ad covers and blocks them all.
    static constexpr int CanvasSortOrder = 10000;

    /// The parts it shows, for tests; empty before the view first went live.
    Canvas* GetCanvas() const { return canvas_.Get(); }
    SceneObject* Panel() const { return panel_.Get(); }
    Text* Title() const { return title_.Get(); }
    /// Whole seconds left, rounded up; hidden once the ad has run its course.
    Text* Countdown() const { return countdown_.Get(); }
    Button* CloseButton() const { return close_.Get(); }
    SceneObject* Banner() const { return banner_.Get(); }

    /// The network the runtime plays ads through, when it is the simulated one.
    static SimulatedAdNetwork* Network();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;

private:
    void Build();
    void Mirror();

    Ref<Canvas> canvas_;
    Ref<SceneObject> panel_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    Ref<Button> close_;
    Ref<SceneObject> banner_;
};

} // namespace engine
