#pragma once

#include "engine/scene/Component.h"

namespace Kel::Bowline {

/// What the kill tracker pays experience to: the level's level-up controller.
class ExperienceReceiver : public engine::Component {
public:
    /// Adds the experience of one paid kill; may open the card choice at once.
    virtual void ExpAdded(float expCount) = 0;
};

} // namespace Kel::Bowline
