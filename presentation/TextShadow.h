#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace Kel::Bowline {

/// The drop shadow of a label: a text of its own under the label, kept saying what the
/// label says, so a label whose words change never shows a stale shadow behind it.
class TextShadow : public engine::Component {
public:
    /// The label this is the shadow of.
    engine::Ref<engine::Text> source;

protected:
    void OnLateFrame() override;
};

} // namespace Kel::Bowline
