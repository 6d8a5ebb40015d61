#include "content/ArrowTemplates.h"

#include "content/ModelParts.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/archery/ArrowContactController.h"
#include "game/archery/ArrowController.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

namespace {

using engine::Color;
using engine::Vector3;
using MeshPtr = std::shared_ptr<const engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

// The arrow lies along its model's x axis with the head at -x: the flight turns the model by
// 90 degrees about y, so -x points ahead, and tilts it from nose-up to nose-down.
constexpr float ShaftLength = 0.7f;
constexpr float HeadLength = 0.14f;
constexpr float HeadX = -(ShaftLength + HeadLength) * 0.5f;
constexpr float TipX = -(ShaftLength * 0.5f + HeadLength);
constexpr float FletchingX = ShaftLength * 0.5f - 0.08f;
// A cylinder or cone stands along y; this turn lays it along x with its top at -x.
constexpr Vector3 AlongX{0.0f, 0.0f, 90.0f};
// Before the arrow's own growth to 1.35: big enough that it cannot slip past an enemy's body.
constexpr float ContactRadius = 0.15f;

constexpr Color Wood{0.62f, 0.46f, 0.28f, 1.0f};
constexpr Color Steel{0.76f, 0.78f, 0.84f, 1.0f};
constexpr Color Feather{0.93f, 0.93f, 0.9f, 1.0f};
constexpr Color FeatherRed{0.86f, 0.2f, 0.2f, 1.0f};
constexpr Color BombBlack{0.12f, 0.12f, 0.14f, 1.0f};
constexpr Color FireOrange{1.0f, 0.5f, 0.1f, 1.0f};
constexpr Color LightningBlue{0.45f, 0.85f, 1.0f, 1.0f};
constexpr Color TrailWhite{1.0f, 1.0f, 1.0f, 0.6f};
constexpr Color Gold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr Color DarkGold{0.85f, 0.62f, 0.12f, 1.0f};
constexpr Color GlintWhite{1.0f, 0.98f, 0.85f, 1.0f};

// Shared by every arrow.
struct ArrowKit {
    MeshPtr shaft = engine::Mesh::Cylinder(0.025f, ShaftLength, 6);
    MeshPtr head = engine::Mesh::Cone(0.06f, HeadLength, 6);
    MeshPtr vane = engine::Mesh::Box({0.18f, 0.12f, 0.01f});
    MeshPtr crossVane = engine::Mesh::Box({0.18f, 0.01f, 0.12f});
    MeshPtr knob = engine::Mesh::Sphere(0.075f, 8);
    MaterialPtr wood = std::make_shared<engine::Material>("ArrowShaft", Wood);
    MaterialPtr steel = std::make_shared<engine::Material>("ArrowHead", Steel);
    MaterialPtr feather = std::make_shared<engine::Material>("ArrowFeather", Feather);
    MaterialPtr featherRed = std::make_shared<engine::Material>("ArrowFeatherRed", FeatherRed);
    MaterialPtr bomb = std::make_shared<engine::Material>("BombArrow", BombBlack);
    MaterialPtr fire = std::make_shared<engine::Material>("FireArrow", FireOrange);
    MaterialPtr lightning = std::make_shared<engine::Material>("LightningArrow", LightningBlue);
};

// Flames or sparks streaming off an elemental arrow's head while it flies.
engine::ParticleSystem::Settings HeadParticles(Color colour) {
    engine::ParticleSystem::Settings settings;
    settings.duration = 1.0f;
    settings.startLifetime = {0.15f, 0.35f};
    settings.startSpeed = {0.2f, 0.7f};
    settings.startSize = {0.06f, 0.14f};
    settings.startColour = colour;
    settings.endColour = Color{colour.r, colour.g * 0.4f, colour.b * 0.4f, 0.0f};
    settings.emissionRate = 40.0f;
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 0.05f;
    settings.simulationSpace = engine::ParticleSystem::Space::World;
    return settings;
}

// Twinkles on a money pickup's rim, white flaring to gold, riding along as it jumps, so
// a coin catches the eye while it waits to be paid.
engine::ParticleSystem::Settings CoinGlint() {
    engine::ParticleSystem::Settings settings;
    settings.duration = 1.0f;
    settings.emissionRate = 9.0f;
    settings.bursts = {{0.0f, 2}};
    settings.startLifetime = {0.18f, 0.32f};
    settings.startSpeed = {0.05f, 0.25f};
    settings.startSize = {0.07f, 0.15f};
    settings.startColour = GlintWhite;
    settings.endColour = Color{Gold.r, Gold.g, Gold.b, 0.0f};
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 0.22f;
    settings.simulationSpace = engine::ParticleSystem::Space::Local;
    return settings;
}

void BuildArrow(engine::SceneObject& root, const ArrowKit& kit) {
    root.AddComponent<Kel::Managers::Pool::PoolElement>();
    auto* arrow = root.AddComponent<Kel::Bowline::ArrowController>();

    engine::SceneObject* model = AddPart(root.GetTransform(), "Model", Vector3::Zero());
    engine::Transform& tilt = model->GetTransform();
    arrow->rotateTransform = &tilt;
    AddModel(tilt, "Shaft", kit.shaft, kit.wood, Vector3::Zero(), AlongX);
    AddModel(tilt, "Head", kit.head, kit.steel, {HeadX, 0.0f, 0.0f}, AlongX);
    AddModel(tilt, "Vane", kit.vane, kit.featherRed, {FletchingX, 0.0f, 0.0f});
    AddModel(tilt, "CrossVane", kit.crossVane, kit.feather, {FletchingX, 0.0f, 0.0f});
    arrow->particleInfoTransform = &AddPart(tilt, "Tip", {TipX, 0.0f, 0.0f})->GetTransform();

    // The streak starts at the nock, behind the feathers.
    auto* trail = AddPart(tilt, "Nock", {ShaftLength * 0.5f, 0.0f, 0.0f})
                      ->AddComponent<engine::TrailRenderer>();
    trail->SetWidth(0.05f);
    trail->SetColour(TrailWhite);
    arrow->trailRenderer = trail;

    // Decorations of the head, one per skill kind, hidden until an arrow carries that skill.
    struct SkillHead {
        const char* name;
        MaterialPtr material;
        bool particles;
        std::vector<engine::Ref<engine::SceneObject>>* shownFor;
    };
    const SkillHead heads[] = {
        {"BombHead", kit.bomb, false, &arrow->bombArrowOpenObjects},
        {"FireHead", kit.fire, true, &arrow->fireArrowOpenObjects},
        {"LightningHead", kit.lightning, true, &arrow->lightningArrowOpenObjects},
    };
    for (const SkillHead& head : heads) {
        auto* renderer = AddModel(tilt, head.name, kit.knob, head.material, {HeadX, 0.0f, 0.0f});
        engine::SceneObject& decoration = renderer->Owner();
        if (head.particles)
            decoration.AddComponent<engine::ParticleSystem>()->SetSettings(
                HeadParticles(head.material->Colour()));
        decoration.SetActive(false);
        head.shownFor->emplace_back(decoration);
    }

    engine::SceneObject* contact = AddPart(root.GetTransform(), "Contact", Vector3::Zero());
    root.SetLayer(ArrowLayer);
    contact->SetLayer(ArrowLayer);
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent())
        runtime->Physics().SetLayersCollide(ArrowLayer, ArrowLayer, false); // once per world
    auto* trigger = contact->AddComponent<engine::SphereCollider>(ContactRadius);
    trigger->SetTrigger(true);
    arrow->myCollider = trigger;
    contact->AddComponent<Kel::Bowline::ArrowContactController>()->myArrowControl = arrow;
}

void AddTemplate(AssetSources& sources, Kel::Managers::Pool::PoolID kind,
                 engine::ObjectTemplate::Builder build) {
    const std::string name(Kel::Managers::Pool::PoolIDName(kind));
    sources.templates[name] =
        std::make_shared<const engine::ObjectTemplate>(name, std::move(build), false);
}

} // namespace

void AddArrowTemplates(AssetSources& sources) {
    using Kel::Managers::Pool::PoolElement;
    using Kel::Managers::Pool::PoolID;

    const auto kit = std::make_shared<const ArrowKit>();
    AddTemplate(sources, PoolID::Arrow,
                [kit](engine::SceneObject& root) { BuildArrow(root, *kit); });

    // The preview scales its dots from 1 down to nearly nothing along the arc.
    const MeshPtr dot = engine::Mesh::Sphere(0.12f, 8);
    const auto white = std::make_shared<engine::Material>("TrajectorySphere", Color::White());
    AddTemplate(sources, PoolID::TrajectorySphere, [dot, white](engine::SceneObject& root) {
        root.AddComponent<PoolElement>();
        auto* renderer = root.AddComponent<engine::MeshRenderer>();
        renderer->SetMesh(dot);
        renderer->SetMaterial(white);
    });

    // Pickups land at height 0 with a random turn about y: the coin stands on its rim there.
    const MeshPtr coin = engine::Mesh::Cylinder(0.2f, 0.05f, 10);
    const MeshPtr face = engine::Mesh::Cylinder(0.13f, 0.06f, 10);
    const auto gold = std::make_shared<engine::Material>("Dollar", Gold);
    const auto darkGold = std::make_shared<engine::Material>("DollarFace", DarkGold);
    AddTemplate(sources, PoolID::Dollar, [coin, face, gold, darkGold](engine::SceneObject& root) {
        root.AddComponent<PoolElement>();
        auto* rim = AddModel(root.GetTransform(), "Coin", coin, gold, {0.0f, 0.2f, 0.0f},
                             {90.0f, 0.0f, 0.0f});
        AddModel(rim->GetTransform(), "Face", face, darkGold, Vector3::Zero());
        AddPart(root.GetTransform(), "Glint", {0.0f, 0.2f, 0.0f})
            ->AddComponent<engine::ParticleSystem>()
            ->SetSettings(CoinGlint());
    });
}

} // namespace content
