#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Kel::Bowline {

class Skills;

/// One card of the level-up choice: the skill on it with its picture, the level it will
/// have if picked, its name, description and the two value lines with their increments.
class SkillCard : public engine::Component {
public:
    engine::Ref<Skills> TargetSkill;
    engine::Ref<engine::Image> CardImage;
    engine::Ref<engine::Text> SkillLevelText;
    engine::Ref<engine::Text> SkillName;
    engine::Ref<engine::Text> GeneralInfo;
    engine::Ref<engine::Text> SkillInfo1;
    engine::Ref<engine::Text> SkillInfo1UpdateValue;
    engine::Ref<engine::Text> SkillInfo2;
    engine::Ref<engine::Text> SkillInfo2UpdateValue;
};

} // namespace Kel::Bowline
