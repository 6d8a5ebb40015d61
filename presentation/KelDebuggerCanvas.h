#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "presentation/Anchor.h"
#include "presentation/Anchors.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class ObjectTemplate;
class SceneObject;
class RectTransform;
class Sprite;
class Text;
class Toggle;
} // namespace engine

namespace Kel::Utility::Debugger {

class KelDebuggerProgress;

/// Puts named debug texts, toggles and progress bars on its canvas at run time. A widget is
/// known only by its object name: drawing a name again updates that widget in place (its
/// place and size stay those it was created with); removing takes it away.
class KelDebuggerCanvas : public engine::Component {
public:
    enum class FontStyle { Normal, Bold };

    /// The sprites the default widgets are built with.
    struct UIResources {
        std::shared_ptr<const engine::Sprite> background;
        std::shared_ptr<const engine::Sprite> standard;
        std::shared_ptr<const engine::Sprite> checkmark;
        std::shared_ptr<const engine::Sprite> knob;
    };

    /// Copied for every new progress bar; its root carries a KelDebuggerProgress.
    std::shared_ptr<const engine::ObjectTemplate> progressTemplate;
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Toggle>> toggles;
    std::vector<engine::Ref<KelDebuggerProgress>> progressBars;
    UIResources UIresources;

    void SetupResources(std::shared_ptr<const engine::Sprite> background,
                        std::shared_ptr<const engine::Sprite> standard,
                        std::shared_ptr<const engine::Sprite> checkmark,
                        std::shared_ptr<const engine::Sprite> knob);
    /// Anchors and pivot all at the point of `anchor`; (0, 0) for a value outside the nine.
    static Anchor GetAnchor(Anchors anchor);
    static void SetRectTransformAnchor(engine::RectTransform& rectTransform, Anchors anchor);

    void DrawText(const std::string& objectName, engine::Rect rect, Anchors anchor,
                  const std::string& text, engine::Color clr, int fontSize, FontStyle style);
    void RemoveText(const std::string& objectName);
    void DrawToggle(const std::string& objectName, engine::Rect rect, Anchors anchor, bool enabled,
                    const std::string& label);
    void DrawProgress(const std::string& objectName, engine::Rect rect, Anchors anchor, float value,
                      float maxValue, bool showTitle);
    void RemoveProgress(const std::string& objectName);

private:
    /// Parents a new widget to the canvas and places it; only done when it is created.
    void Place(engine::SceneObject& widget, engine::Rect rect, Anchors anchor);
};

} // namespace Kel::Utility::Debugger
