#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

/// Asks its object's camera to keep a depth texture of its view.
class DepthTexture : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

protected:
    void OnStart() override;
};
