#include "presentation/DepthTexture.h"

#include "engine/render/Camera.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

TEST(DepthTextureTest, ItsCameraKeepsADepthTextureOnceStarted) {
    engine::Runtime runtime;
    engine::SceneObject* object = engine::CreateObject("Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    auto* depth = object->AddComponent<DepthTexture>();
    EXPECT_FALSE(camera->DepthTexture());
    runtime.Step(0.02f);
    EXPECT_TRUE(camera->DepthTexture());
    EXPECT_EQ(depth->cam.Get(), camera);

    // On an object without a camera it has nothing to set and does not fail.
    auto* alone = engine::CreateObject("No camera")->AddComponent<DepthTexture>();
    runtime.Step(0.02f);
    EXPECT_FALSE(alone->cam);
}

} // namespace
