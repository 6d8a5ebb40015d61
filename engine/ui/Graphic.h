#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {

/// Something a canvas draws in its object's rect (an image, a text), and what the pointer
/// hits: a graphic that is a raycast target takes the pointer over its whole rect.
class Graphic : public Component {
public:
    Color Colour() const { return colour_; }
    void SetColour(Color colour) { colour_ = colour; }
    /// Sets only the colour's alpha (for fades), 0..1.
    void SetAlpha(float alpha) { colour_.a = alpha; }
    /// False: the pointer passes through it.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

private:
    Color colour_ = Color::White();
    bool raycastTarget_ = true;
};

} // namespace engine
