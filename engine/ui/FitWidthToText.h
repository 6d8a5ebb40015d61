#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

class Text;

/// Widens its object's rect with a text, so that a plate grows with the number on it: after
/// each frame's updates the width becomes the text's estimated width plus `padding`, held
/// between `minWidth` and `maxWidth`. Without `text` set it follows the first live text among
/// its children (one made later, such as a counter's). The rect's pivot says which way it
/// grows.
class FitWidthToText final : public Component {
public:
    Ref<Text> text;
    float padding = 0.0f;
    float minWidth = 0.0f;
    float maxWidth = 100000.0f;

    /// The width the rect takes for the text as it stands.
    float WantedWidth() const;

protected:
    void OnLateFrame() override;
};

} // namespace engine
