#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace Kel::Utility::Debugger {

/// A debug progress bar: a slider and an optional title naming it.
class KelDebuggerProgress : public engine::Component {
public:
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> title;

    void Setup(const std::string& objectName, float maxValue, float value, bool showTitle);
    void SetValue(float value);
    void SetMaxValue(float maxValue);
};

} // namespace Kel::Utility::Debugger
