#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

namespace Kel::Bowline {

/// One slot of the skill row: the symbol of a taken skill and, over it, the same sprite
/// whose fill shows the skill's cooldown (driven by the skill).
class SkillSymbol : public engine::Component {
public:
    engine::Ref<engine::Image> SkillSymbolImage;
    engine::Ref<engine::Image> SkillProgressImage;
};

} // namespace Kel::Bowline
