/*
 * Builds three pieces of field equipment out of simple shapes: an arrow rain emitter, a turret and
 * a saw. Each builder makes a root under the given parent, switches it off, adds its controller
 * and sound, then hangs the visible parts below it and hands the controller the transforms and
 * renderers it needs. The emitter and the turret share a bow whose mesh is assembled rod by rod,
 * with a blend shape "Draw" that bends it. All three come back inactive, so the caller has to
 * switch them on.
 */
#include "content/FieldSkillModels.h"

#include "content/EnemyTemplates.h"
#include "content/LevelLayout.h"
#include "content/ModelParts.h"
#include "content/SoundClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/EnemyObstacleController.h"
#include "game/skills/ArrowRainController.h"
#include "game/skills/SawController.h"
#include "game/skills/TaretController.h"
#include "services/EffectSound.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace content {

namespace {

constexpr engine::Color WoodColour{0.45f, 0.28f, 0.12f, 1.0f};
constexpr engine::Color IronColour{0.38f, 0.4f, 0.44f, 1.0f};
constexpr engine::Color BrassColour{0.78f, 0.62f, 0.22f, 1.0f};
constexpr engine::Color SteelColour{0.78f, 0.8f, 0.84f, 1.0f};
constexpr engine::Color RedColour{0.7f, 0.16f, 0.12f, 1.0f};

// Four columns of a salvo, across the lanes.
constexpr std::array<float, 4> ColumnX = {-4.5f, -1.5f, 1.5f, 4.5f};
// The columns' z, three units past the attack line. It follows the level layout and not the place
// given to the emitter.
constexpr float FirstLineZ = LevelLayout::AttackLineZ + 3.0f;
// The loaded arrow is modelled large and shown at this scale (its resting scale).
constexpr float LoadedArrowScale = 0.015f;

// Collects the rods of a bow as flat-shaded geometry. positions, normals and draw grow together,
// one entry each per vertex, because a blend shape needs an offset for every vertex of its mesh.
struct BowBuilder {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<std::uint32_t> indices;
    std::vector<engine::Vector3> draw;

    // A square rod from `from` to `to`, `width` across; `pull(p)` is the draw's offset of a
    // point of it.
    template <class Pull>
    void Rod(engine::Vector3 from, engine::Vector3 to, float width, Pull pull) {
        // The ends must differ, as their difference gives the rod its direction.
        const engine::Vector3 axis = (to - from).Normalized();
        // A cross product of nearly parallel vectors has no dependable direction, so a rod running
        // close to x takes y as its helper instead.
        const engine::Vector3 helper =
            std::abs(axis.x) < 0.9f ? engine::Vector3{1, 0, 0} : engine::Vector3{0, 1, 0};
        engine::Vector3 u = engine::Vector3::Cross(axis, helper).Normalized() * (width * 0.5f);
        engine::Vector3 v = engine::Vector3::Cross(u, axis).Normalized() * (width * 0.5f);
        // Four sides, each (u, v) pair turned a quarter about the axis with u x v along it.
        for (int side = 0; side < 4; ++side) {
            const engine::Vector3 a = from + u - v;
            const engine::Vector3 b = from + u + v;
            const engine::Vector3 c = to + u + v;
            const engine::Vector3 d = to + u - v;
            engine::Vector3 normal = engine::Vector3::Cross(b - a, c - a).Normalized();
            const auto base = static_cast<std::uint32_t>(positions.size());
            // Sides share no vertices, which keeps each one's normal flat across it. A rod
            // therefore adds 16 vertices and 24 indices, and its two ends stay open.
            for (const engine::Vector3& corner : {a, b, c, d}) {
                positions.push_back(corner);
                normals.push_back(normal);
                draw.push_back(pull(corner));
            }
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            // (u, v) becomes (v, -u), so the four passes build the sides at u, v, -u and -v. The
            // old v has to be kept, since it is overwritten before u takes it.
            const engine::Vector3 next = v;
            v = -u;
            u = next;
        }
    }
};

// Puts an EffectSound for the named clip on the object, adding an AudioSource first if it has
// none. The clip table is made on the first call and kept for later ones. The object is returned
// so that a caller can go straight on to fetch the component.
engine::SceneObject* WithSound(engine::SceneObject& object, const char* clip, float volume,
                               bool playOnEnable) {
    static const auto clips = MakeSoundClips();
    if (!object.GetComponent<engine::AudioSource>())
        object.AddComponent<engine::AudioSource>();
    auto* sound = object.AddComponent<Kel::Managers::Pool::EffectSound>();
    sound->clip = clips.at(clip);
    sound->volume = volume;
    sound->playOnEnable = playOnEnable;
    return &object;
}

// Hangs a bow with a mesh of its own under `parent` and returns the renderer, which the builders
// pass to their controllers.
engine::SkinnedMeshRenderer* AddBow(engine::Transform& parent, engine::Vector3 localPosition,
                                    engine::Vector3 localEulerAngles, float halfHeight,
                                    const std::shared_ptr<engine::Material>& material) {
    auto* bow = AddPart(parent, "Bow", localPosition, localEulerAngles)
                    ->AddComponent<engine::SkinnedMeshRenderer>();
    bow->SetMesh(MakeBowMesh(halfHeight));
    bow->SetMaterial(material);
    return bow;
}

} // namespace

// Makes a bow standing along y, with its tips at y = -h and y = h and its string at z = 0. Every
// size is a share of halfHeight, which must not be zero because the curves divide by it. With 0.7,
// the middle of the limbs stands at z = 0.21, and the full draw takes the middle of the string
// back by 0.315 and the tips by 0.126.
std::shared_ptr<engine::Mesh> MakeBowMesh(float halfHeight) {
    constexpr int Segments = 6;
    constexpr float Bulge = 0.3f;    // how far the limbs' middle stands ahead of the tips
    constexpr float TipPull = 0.18f; // how far the drawn tips bend back
    constexpr float StringPull = 0.45f;
    const float h = halfHeight;
    // A parabola: the full bulge at y = 0, nothing at the tips, where the string meets the limbs.
    const auto limb = [&](float y) {
        const float t = y / h;
        return engine::Vector3{0.0f, y, Bulge * h * (1.0f - t * t)};
    };
    BowBuilder bow;
    // Grows with the square of the distance from the middle, so the grip stays still while the
    // tips bend. The absolute value keeps the sign of y, which moves both tips towards the middle:
    // with h = 0.7, the upper one by -0.105 and the lower by 0.105.
    const auto limbPull = [&](engine::Vector3 p) {
        const float t = p.y / h;
        return engine::Vector3{0.0f, -0.15f * p.y * std::abs(t), -TipPull * h * t * t};
    };
    // Each segment starts at the height where the one before ended, so the centre lines of the
    // rods join up.
    for (int i = 0; i < Segments; ++i) {
        const float y0 = -h + 2.0f * h * static_cast<float>(i) / Segments;
        const float y1 = -h + 2.0f * h * static_cast<float>(i + 1) / Segments;
        bow.Rod(limb(y0), limb(y1), 0.07f * h, limbPull);
    }
    // The string runs from tip to tip through its middle, which the draw pulls furthest.
    const auto stringPull = [&](engine::Vector3 p) {
        // The first term equals limbPull at the tips, so the string stays fastened to the limbs as
        // they bend. The second is full at the middle and fades to nothing at the tips. Change the
        // tip terms of both together.
        const float t = std::abs(p.y) / h;
        return engine::Vector3{0.0f, -0.15f * p.y * t, -TipPull * h * t * t} +
               engine::Vector3{0.0f, 0.0f, -StringPull * h * (1.0f - t)};
    };
    // Two rods, because a rod has vertices only at its ends: a single one from tip to tip would
    // have none in the middle for the draw to pull.
    bow.Rod(limb(h), {0.0f, 0.0f, 0.0f}, 0.015f * h, stringPull);
    bow.Rod({0.0f, 0.0f, 0.0f}, limb(-h), 0.015f * h, stringPull);
    auto mesh = std::make_shared<engine::Mesh>("Bow");
    mesh->SetGeometry(std::move(bow.positions), std::move(bow.normals), std::move(bow.indices));
    mesh->AddBlendShape("Draw", std::move(bow.draw));
    return mesh;
}

// Builds the emitter with its bow and five arrows at `place`, plus four column points on a line of
// their own. Moving `place` moves the start point, the shot point and the body, but not the
// columns.
Kel::Bowline::ArrowRainController* BuildArrowRainEmitter(engine::Transform& parent,
                                                         engine::Vector3 place) {
    const auto wood = std::make_shared<engine::Material>("Emitter Wood", WoodColour);
    const auto iron = std::make_shared<engine::Material>("Emitter Iron", IronColour);
    const auto red = std::make_shared<engine::Material>("Emitter Fletching", RedColour);
    engine::SceneObject* root = engine::CreateObject("Arrow Rain", &parent);
    // Switched off before the components are added, so they are wired up while the object is
    // inactive.
    root->SetActive(false);
    auto* emitter = root->AddComponent<Kel::Bowline::ArrowRainController>();
    emitter->shotSound = WithSound(*root, "rain_salvo", 0.8f, false)
                             ->GetComponent<Kel::Managers::Pool::EffectSound>();

    engine::SceneObject* start = engine::CreateObject("Salvo Start Point", &root->GetTransform());
    start->GetTransform().SetPosition(place);
    engine::SceneObject* shot = engine::CreateObject("Salvo Shot Point", &root->GetTransform());
    shot->GetTransform().SetPosition(place + engine::Vector3{0.0f, 1.6f, 2.2f});
    emitter->salvoStartPoint = &start->GetTransform();
    emitter->salvoShotPoint = &shot->GetTransform();

    engine::SceneObject* body = engine::CreateObject("Salvo", &root->GetTransform());
    body->GetTransform().SetPosition(place);
    // Sizes and offsets below are given before this scale: the top of the mast, at 0.65 + 0.45 =
    // 1.1, ends up 0.968 above `place`.
    body->GetTransform().SetLocalScale(engine::Vector3::One() * 0.88f);
    emitter->salvoParent = &body->GetTransform();
    engine::Transform& frame = body->GetTransform();
    AddModel(frame, "Sledge", engine::Mesh::Box({1.6f, 0.25f, 1.2f}), wood, {0.0f, 0.12f, 0.0f});
    for (float x : {-0.6f, 0.6f})
        AddModel(frame, "Runner", engine::Mesh::Box({0.12f, 0.1f, 1.4f}), iron, {x, 0.02f, 0.0f});
    AddModel(frame, "Mast", engine::Mesh::Box({0.2f, 0.9f, 0.2f}), wood, {0.0f, 0.65f, -0.2f});
    emitter->targetSkinnedMeshRenderer =
        AddBow(frame, {0.0f, 1.05f, 0.1f}, {-35.0f, 0.0f, 0.0f}, 0.7f, wood);
    // The same tilt as the bow's, so that the arrows lie square to it. Change both angles
    // together.
    engine::SceneObject* load = AddPart(frame, "Arrows", {0.0f, 1.0f, 0.0f}, {-35.0f, 0.0f, 0.0f});
    emitter->arrowsParent = &load->GetTransform();
    const auto shaft = engine::Mesh::Cylinder(0.03f, 1.0f, 5);
    const auto feather = engine::Mesh::Box({0.1f, 0.12f, 0.02f});
    // Five arrows side by side, from x = -0.4 to 0.4 in steps of 0.2, sharing their two meshes.
    // Cylinders stand along y, so the quarter turn lays each shaft along z, with the fletching
    // near its rear end at -0.5.
    for (int i = 0; i < 5; ++i) {
        const float x = -0.4f + 0.2f * static_cast<float>(i);
        AddModel(load->GetTransform(), "Shaft", shaft, wood, {x, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f});
        AddModel(load->GetTransform(), "Fletching", feather, red, {x, 0.0f, -0.45f});
    }

    engine::SceneObject* columns = engine::CreateObject("Columns", &root->GetTransform());
    // The parent carries the z and the points differ only in x, so moving the parent shifts the
    // whole line.
    columns->GetTransform().SetPosition({0.0f, 0.0f, FirstLineZ});
    emitter->cloumnParent = &columns->GetTransform();
    for (std::size_t i = 0; i < ColumnX.size(); ++i) {
        engine::SceneObject* point =
            engine::CreateObject("Column " + std::to_string(i + 1), &columns->GetTransform());
        point->GetTransform().SetLocalPosition({ColumnX[i], 0.0f, 0.0f});
        emitter->cloumnShotPositions.emplace_back(point->GetTransform());
    }
    return emitter;
}

// Builds a turret that looks for targets within `range`, on the enemies' layer only. It comes back
// inactive and at zero scale.
Kel::Bowline::TaretController* BuildTurret(engine::Transform& parent, engine::Vector3 place,
                                           float range) {
    const auto wood = std::make_shared<engine::Material>("Turret Wood", WoodColour);
    const auto iron = std::make_shared<engine::Material>("Turret Iron", IronColour);
    const auto brass = std::make_shared<engine::Material>("Turret Brass", BrassColour);
    engine::SceneObject* root = engine::CreateObject("Turret", &parent);
    root->GetTransform().SetPosition(place);
    // Switching the turret on is not enough to show it: its scale has to be raised from zero too.
    root->GetTransform().SetLocalScale(engine::Vector3::Zero());
    root->SetActive(false);
    auto* turret = root->AddComponent<Kel::Bowline::TaretController>();
    turret->targetRadius = range;
    turret->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
    turret->shotSound = WithSound(*root, "turret_shot", 0.8f, false)
                            ->GetComponent<Kel::Managers::Pool::EffectSound>();
    engine::Transform& base = root->GetTransform();
    AddModel(base, "Foot", engine::Mesh::Cylinder(0.55f, 0.2f, 8), iron, {0.0f, 0.1f, 0.0f});
    AddModel(base, "Post", engine::Mesh::Cylinder(0.16f, 0.8f, 6), wood, {0.0f, 0.6f, 0.0f});

    // The cradle, cap, bow and arrow hang from the head and move with it, while the foot and post
    // stay put.
    engine::SceneObject* head = AddPart(base, "Head", {0.0f, 1.05f, 0.0f});
    head->GetTransform().SetLocalScale(engine::Vector3::One() * 0.72f);
    turret->taretParent = &head->GetTransform();
    engine::Transform& top = head->GetTransform();
    AddModel(top, "Cradle", engine::Mesh::Box({0.5f, 0.35f, 1.2f}), wood, {0.0f, 0.0f, 0.0f});
    AddModel(top, "Cap", engine::Mesh::Sphere(0.22f, 8), brass, {0.0f, 0.25f, -0.3f});
    // Rolled a quarter turn about z, so the limbs lie across the cradle as on a crossbow.
    turret->targetSkinnedMeshRenderer =
        AddBow(top, {0.0f, 0.2f, 0.55f}, {0.0f, 0.0f, 90.0f}, 0.75f, wood);
    engine::SceneObject* loaded = AddPart(top, "Loaded Arrow", {0.0f, 0.2f, 0.3f});
    // The shaft's length of 70 becomes 1.05 within the head, and 0.756 after the head's own scale
    // of 0.72.
    loaded->GetTransform().SetLocalScale(engine::Vector3::One() * LoadedArrowScale);
    turret->arrowTargetTransform = &loaded->GetTransform();
    AddModel(loaded->GetTransform(), "Shaft", engine::Mesh::Cylinder(2.5f, 70.0f, 5), wood,
             engine::Vector3::Zero(), {90.0f, 0.0f, 0.0f});
    AddModel(loaded->GetTransform(), "Tip", engine::Mesh::Cone(5.0f, 10.0f, 5), iron,
             {0.0f, 0.0f, 38.0f}, {90.0f, 0.0f, 0.0f});
    return turret;
}

// Builds the saw with its contact trigger and controllers on the root, and the turning parts on a
// child.
engine::SceneObject* BuildSaw(engine::Transform& parent, engine::Vector3 place) {
    const auto steel = std::make_shared<engine::Material>("Saw Steel", SteelColour);
    const auto iron = std::make_shared<engine::Material>("Saw Housing", IronColour);
    const auto red = std::make_shared<engine::Material>("Saw Hub", RedColour);
    engine::SceneObject* root = engine::CreateObject("Saw", &parent);
    root->GetTransform().SetPosition(place);
    root->SetActive(false);
    auto* hazard = root->AddComponent<Kel::Bowline::EnemyObstacleController>();
    // This function takes no damage figure, so the saw carries none until one is set on the
    // component.
    hazard->damage = 0.0f;
    hazard->contactFx = Kel::Managers::Pool::PoolID::ArrowHit;
    auto* trigger = root->AddComponent<engine::BoxCollider>();
    // With its centre at 0.7 the box reaches from the root's own height up to 1.4, which covers
    // the disc, whose top is at 0.75 + 0.6 = 1.35.
    trigger->SetSize({1.3f, 1.4f, 0.6f});
    trigger->SetCentre({0.0f, 0.7f, 0.0f});
    trigger->SetTrigger(true);
    // The sound first: the saw plays it as it switches on, once its source is live.
    WithSound(*root, "saw_whirr", 0.7f, false);
    auto* saw = root->AddComponent<Kel::Bowline::SawController>();
    saw->startSound = root->GetComponent<Kel::Managers::Pool::EffectSound>();
    engine::Transform& body = root->GetTransform();
    AddModel(body, "Housing", engine::Mesh::Box({1.5f, 0.3f, 0.5f}), iron, {0.0f, 0.15f, 0.0f});
    // A node of its own, so that turning it carries the disc, hub and teeth round and leaves the
    // housing still.
    engine::SceneObject* blade = AddPart(body, "Blade", {0.0f, 0.75f, 0.0f});
    saw->blade = &blade->GetTransform();
    AddModel(blade->GetTransform(), "Disc", engine::Mesh::Cylinder(0.6f, 0.06f, 14), steel,
             engine::Vector3::Zero(), {90.0f, 0.0f, 0.0f});
    AddModel(blade->GetTransform(), "Hub", engine::Mesh::Cylinder(0.15f, 0.12f, 8), red,
             engine::Vector3::Zero(), {90.0f, 0.0f, 0.0f});
    constexpr int Teeth = 12;
    const auto tooth = engine::Mesh::Cone(0.08f, 0.18f, 4);
    // Teeth stand every 30 degrees, centred just outside the disc's radius of 0.6. The angle runs
    // from y towards x, hence the sine for x and the negative roll, which keeps each tooth along
    // its spoke: tooth 3, at 90 degrees, sits at (0.66, 0) and is rolled by -90.
    for (int i = 0; i < Teeth; ++i) {
        const float angle = 360.0f * static_cast<float>(i) / Teeth;
        const float radians = angle * 3.14159265f / 180.0f;
        AddModel(blade->GetTransform(), "Tooth", tooth, steel,
                 {0.66f * std::sin(radians), 0.66f * std::cos(radians), 0.0f},
                 {0.0f, 0.0f, -angle});
    }
    return root;
}

} // namespace content
