#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <memory>

class ColorPalette;

namespace Kel::Bowline {

/// How the field of the level it sits in looks: its chapter's grass and path colours and the
/// colour sets its sky cycles through. The stage's FieldLook puts it on when the level loads.
class LevelLook : public engine::Component {
public:
    engine::Color groundColor;
    engine::Color pathColor;
    /// nullptr: the sky keeps the stage's own palette.
    std::shared_ptr<const ColorPalette> skyPalette;
};

} // namespace Kel::Bowline
