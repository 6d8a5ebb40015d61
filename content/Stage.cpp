#include "content/Stage.h"

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "presentation/ChaseCam.h"
#include "presentation/ColorController.h"
#include "presentation/ColorPalette.h"
#include "presentation/FieldLook.h"

#include <memory>
#include <random>
#include <string>

namespace content {

namespace {

// Behind and above the archers, looking down the field to where the enemies appear.
constexpr engine::Vector3 CameraPosition{0.0f, 14.0f, -9.0f};
constexpr engine::Vector3 CameraTarget{0.0f, 0.0f, 8.0f};
constexpr float CameraFieldOfView = 50.0f;

// The field runs from just behind the archers to well past where enemies are spawned.
constexpr engine::Vector2 FieldSize{12.0f, 40.0f};
constexpr float FieldCentreZ = 14.0f;
constexpr float PathWidth = 3.0f;
// Just above the grass, so the two never fight over the same depth.
constexpr float PathHeight = 0.02f;

constexpr engine::Color SkyTop{0.2f, 0.29f, 0.55f, 1.0f};
constexpr engine::Color SkyBottom{0.98f, 0.7f, 0.48f, 1.0f};
constexpr engine::Color Grass{0.36f, 0.56f, 0.29f, 1.0f};
constexpr engine::Color Path{0.4f, 0.32f, 0.22f, 1.0f};

// A shake is felt, not seen: a small radius, over in a moment.
constexpr float ShakeRadius = 0.12f;

void AddCamera(engine::Scene& scene) {
    engine::SceneObject* object = scene.CreateObject("Main Camera");
    object->SetTag("MainCamera");
    object->GetTransform().SetPosition(CameraPosition);
    object->GetTransform().LookAt(CameraTarget);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetFieldOfView(CameraFieldOfView);
    camera->SetClipPlanes(0.3f, 200.0f);

    // The camera rests on its one anchor and comes back to it after a shake.
    engine::SceneObject* anchor = scene.CreateObject("Camera Anchor");
    anchor->GetTransform().SetPosition(CameraPosition);
    engine::SceneObject* target = scene.CreateObject("Camera Target");
    target->GetTransform().SetPosition(CameraTarget);
    auto* chase = object->AddComponent<Kel::Utility::ChaseCam>();
    chase->moveTo.push_back(&anchor->GetTransform());
    chase->lookAt = &target->GetTransform();
    chase->shakeDuration = 0.0f; // no shake as the game opens
    chase->shakeAmount = ShakeRadius;
    chase->decreaseFactor = 2.0f;
}

// Slow enough that a change of colours is a drift, not a flash.
constexpr float SkyTransitionSpeed = 0.4f;

ColorController* AddSky(engine::Scene& scene, std::shared_ptr<const ColorPalette> palette) {
    auto material = std::make_shared<engine::Material>("Sky", engine::Color::White());
    material->SetColour("_TopColor", SkyTop);
    material->SetColour("_BottomColor", SkyBottom);
    material->SetRenderQueue(engine::Material::BackgroundQueue);
    engine::SceneObject* object = scene.CreateObject("Sky");
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    // The drawing program fills the screen with the gradient; the mesh only carries it.
    renderer->SetMesh(engine::Mesh::Plane({1.0f, 1.0f}));
    renderer->SetMaterial(material);
    if (palette) {
        auto* colours = object->AddComponent<ColorController>();
        colours->colorPalette = std::move(palette);
        colours->backgroundMat = material;
        colours->bgTransitionSpeed = SkyTransitionSpeed;
        colours->nextColorEachLevel = true;
        // A different sky from run to run; the game's own numbers stay untouched.
        colours->random.Seed(std::random_device{}());
        return colours;
    }
    return nullptr;
}

engine::SceneObject* AddFlat(engine::SceneObject& parent, std::string name, engine::Vector2 size,
                             float height, engine::Color colour) {
    engine::SceneObject* object = engine::CreateObject(name, &parent.GetTransform());
    object->GetTransform().SetLocalPosition({0.0f, height, 0.0f});
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::Mesh::Plane(size));
    renderer->SetMaterial(std::make_shared<engine::Material>(std::move(name), colour));
    return object;
}

// Each level dresses the field (and the sky) in its chapter's colours.
void AddField(engine::Scene& scene, ColorController* sky) {
    engine::SceneObject* field = scene.CreateObject("Field");
    field->GetTransform().SetPosition({0.0f, 0.0f, FieldCentreZ});
    engine::SceneObject* ground = AddFlat(*field, "Ground", FieldSize, 0.0f, Grass);
    engine::SceneObject* path = AddFlat(*field, "Path", {PathWidth, FieldSize.y}, PathHeight, Path);
    auto* look = field->AddComponent<Kel::Bowline::FieldLook>();
    look->groundMaterial = ground->GetComponent<engine::MeshRenderer>()->GetMaterial();
    look->pathMaterial = path->GetComponent<engine::MeshRenderer>()->GetMaterial();
    look->sky = sky;
}

void SetLight() {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    // A low evening sun from behind the camera's left shoulder, so what the player sees is lit.
    settings.SetLightDirection({0.35f, -0.8f, 0.45f});
    settings.SetLightColour({1.0f, 0.93f, 0.82f, 1.0f});
    settings.SetAmbientColour({0.42f, 0.44f, 0.52f, 1.0f});
    settings.SetClearColour(SkyBottom);
}

} // namespace

void BuildStage(engine::Scene& scene, std::shared_ptr<const ColorPalette> palette) {
    AddCamera(scene);
    ColorController* sky = AddSky(scene, std::move(palette));
    AddField(scene, sky);
    SetLight();
}

} // namespace content
