#include "content/EnemyTemplates.h"

#include "content/ModelParts.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/enemies/BombEnemy.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/GiantEnemy.h"
#include "game/enemies/HitFlash.h"
#include "game/enemies/LowEnemy.h"
#include "game/enemies/SpecialGoToPool.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace content {

namespace {

using engine::Color;
using engine::Vector3;
using Kel::Bowline::EnemyBase;
using Kel::Managers::Pool::PoolID;
using MeshPtr = std::shared_ptr<const engine::Mesh>;
using MaterialPtr = std::shared_ptr<engine::Material>;

// The figure stands on its feet at the origin of its mesh parent and faces +z; the spawner
// turns the enemy round to face the archers. Legs 0.8 long, the torso above them, the head on
// top: about 1.85 tall before the kind's scale.
constexpr float HipHeight = 0.8f;
constexpr Vector3 TorsoSize{0.55f, 0.65f, 0.32f};
constexpr float HeadRadius = 0.2f;
constexpr Vector3 ArmSize{0.15f, 0.56f, 0.17f};
constexpr Vector3 LegSize{0.2f, 0.8f, 0.22f};
constexpr float ShoulderX = 0.36f;
constexpr float ShoulderY = 0.26f; // above the torso's centre
constexpr float HipX = 0.14f;
constexpr float HandDrop = 0.6f;
constexpr int Segments = 8;

// Parts the animations move, by name; the animator finds them below the mesh parent.
constexpr const char* FigurePart = "figure";
constexpr const char* LeftArmPart = "armL";
constexpr const char* RightArmPart = "armR";
constexpr const char* LeftLegPart = "legL";
constexpr const char* RightLegPart = "legR";

// The hit collider wraps the whole figure; arrows aim at the chest.
constexpr float ColliderRadius = 0.38f;
constexpr float ColliderHeight = 1.9f;
constexpr Vector3 HitPoint{0.0f, 1.15f, 0.0f};

// A hurt enemy gives each piece that flies off the same twist (an impulse of 5 about x and
// z). Each piece is made heavy enough for its size to turn a couple of times a second with
// it; a light one would spin so fast that it bounced off the ground into the sky.
constexpr float PieceTwist = 5.0f;
constexpr float PieceSpin = 10.0f; // radians per second

// The mass of a box of `size` that PieceTwist turns at PieceSpin about x or z, at most.
float PieceMass(Vector3 size) {
    const float aboutX = size.y * size.y + size.z * size.z;
    const float aboutZ = size.x * size.x + size.y * size.y;
    const float smallest = aboutX < aboutZ ? aboutX : aboutZ;
    return PieceTwist * 12.0f / (PieceSpin * smallest);
}

constexpr Color DeadGray{0.47f, 0.47f, 0.5f, 1.0f};
constexpr Color Steel{0.72f, 0.74f, 0.8f, 1.0f};
constexpr Color Wood{0.55f, 0.36f, 0.2f, 1.0f};
constexpr Color Leather{0.42f, 0.28f, 0.18f, 1.0f};
constexpr Color Iron{0.15f, 0.15f, 0.17f, 1.0f};
constexpr Color Brass{0.85f, 0.66f, 0.25f, 1.0f};

engine::Quaternion Pitch(float degrees) {
    return engine::Quaternion::Euler(degrees, 0.0f, 0.0f);
}

// Every clip keys the same parts and channels, so no clip leaves another's pose behind.
void KeyFigure(engine::AnimationClip& clip, float time, Vector3 position, float lean) {
    clip.AddPositionKey(FigurePart, time, position);
    clip.AddRotationKey(FigurePart, time, Pitch(lean));
}

void KeyLimbs(engine::AnimationClip& clip, float time, float leftArm, float rightArm, float leftLeg,
              float rightLeg) {
    clip.AddRotationKey(LeftArmPart, time, Pitch(leftArm));
    clip.AddRotationKey(RightArmPart, time, Pitch(rightArm));
    clip.AddRotationKey(LeftLegPart, time, Pitch(leftLeg));
    clip.AddRotationKey(RightLegPart, time, Pitch(rightLeg));
}

// Legs and arms swing in turn, the body bobs twice per stride and leans into the run.
std::shared_ptr<const engine::AnimationClip> RunClip() {
    engine::AnimationClip clip(EnemyRunClip, 0.6f, true);
    const Vector3 down = Vector3::Zero();
    const Vector3 up{0.0f, 0.06f, 0.0f};
    KeyFigure(clip, 0.0f, down, 8.0f);
    KeyFigure(clip, 0.15f, up, 8.0f);
    KeyFigure(clip, 0.3f, down, 8.0f);
    KeyFigure(clip, 0.45f, up, 8.0f);
    KeyFigure(clip, 0.6f, down, 8.0f);
    KeyLimbs(clip, 0.0f, -30.0f, 30.0f, 35.0f, -35.0f);
    KeyLimbs(clip, 0.3f, 30.0f, -30.0f, -35.0f, 35.0f);
    KeyLimbs(clip, 0.6f, -30.0f, 30.0f, 35.0f, -35.0f);
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// Weapon arm raised high and brought down, over and over, while the body rocks with it.
std::shared_ptr<const engine::AnimationClip> AttackClip() {
    engine::AnimationClip clip(EnemyAttackClip, 0.6f, true);
    KeyFigure(clip, 0.0f, Vector3::Zero(), -5.0f);
    KeyFigure(clip, 0.3f, Vector3::Zero(), 15.0f);
    KeyFigure(clip, 0.6f, Vector3::Zero(), -5.0f);
    KeyLimbs(clip, 0.0f, -60.0f, -150.0f, 20.0f, -20.0f);
    KeyLimbs(clip, 0.3f, -20.0f, -30.0f, 20.0f, -20.0f);
    KeyLimbs(clip, 0.6f, -60.0f, -150.0f, 20.0f, -20.0f);
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// A hop with both arms up as the enemy appears, then standing ready.
std::shared_ptr<const engine::AnimationClip> SpawnClip() {
    engine::AnimationClip clip(EnemySpawnClip, 1.0f, false);
    KeyFigure(clip, 0.0f, Vector3::Zero(), 0.0f);
    KeyFigure(clip, 0.2f, {0.0f, 0.45f, 0.0f}, 0.0f);
    KeyFigure(clip, 0.4f, Vector3::Zero(), 0.0f);
    KeyFigure(clip, 1.0f, Vector3::Zero(), 0.0f);
    KeyLimbs(clip, 0.0f, -160.0f, -160.0f, -20.0f, 20.0f);
    KeyLimbs(clip, 0.4f, -160.0f, -160.0f, 0.0f, 0.0f);
    KeyLimbs(clip, 0.8f, 0.0f, 0.0f, 0.0f, 0.0f);
    KeyLimbs(clip, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// Thrown back onto the ground, arms flung over the head; it stays lying there.
std::shared_ptr<const engine::AnimationClip> DieClip() {
    engine::AnimationClip clip(EnemyDieClip, 0.9f, false);
    // Lying down, the figure's back would sink into the ground: it is lifted by half its depth.
    const Vector3 lying{0.0f, 0.2f, 0.0f};
    KeyFigure(clip, 0.0f, Vector3::Zero(), 0.0f);
    KeyFigure(clip, 0.5f, lying, -90.0f);
    KeyFigure(clip, 0.9f, lying, -90.0f);
    KeyLimbs(clip, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    KeyLimbs(clip, 0.25f, -120.0f, -120.0f, 25.0f, -25.0f);
    KeyLimbs(clip, 0.5f, -150.0f, -150.0f, 10.0f, -10.0f);
    KeyLimbs(clip, 0.9f, -150.0f, -150.0f, 10.0f, -10.0f);
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// Shared by every copy of every kind: meshes, the materials that are not a kind's own, and
// the four animations.
struct EnemyKit {
    MeshPtr torso = engine::Mesh::Box(TorsoSize);
    MeshPtr head = engine::Mesh::Sphere(HeadRadius, Segments);
    MeshPtr arm = engine::Mesh::Box(ArmSize);
    MeshPtr leg = engine::Mesh::Box(LegSize);
    MeshPtr handle = engine::Mesh::Cylinder(0.04f, 0.7f, 6);
    MeshPtr clubHead = engine::Mesh::Cylinder(0.1f, 0.3f, 6);
    MeshPtr axeBlade = engine::Mesh::Box({0.04f, 0.26f, 0.2f});
    MeshPtr swordBlade = engine::Mesh::Box({0.04f, 0.1f, 0.75f});
    MeshPtr grip = engine::Mesh::Cylinder(0.03f, 0.16f, 5);
    MeshPtr swordGuard = engine::Mesh::Box({0.28f, 0.06f, 0.06f});
    MeshPtr spearShaft = engine::Mesh::Cylinder(0.035f, 1.6f, 6);
    MeshPtr spearTip = engine::Mesh::Cone(0.07f, 0.25f, 6);
    MeshPtr shield = engine::Mesh::Cylinder(0.32f, 0.06f, Segments);
    MeshPtr shieldBoss = engine::Mesh::Sphere(0.08f, 6);
    MeshPtr cap = engine::Mesh::Cylinder(0.21f, 0.1f, Segments);
    MeshPtr kettleHelmet = engine::Mesh::Cylinder(0.23f, 0.16f, Segments);
    MeshPtr helmetBrim = engine::Mesh::Cylinder(0.3f, 0.03f, Segments);
    MeshPtr pointedHelmet = engine::Mesh::Cone(0.23f, 0.3f, Segments);
    MeshPtr shoulderPad = engine::Mesh::Box({0.26f, 0.1f, 0.3f});
    MeshPtr bomb = engine::Mesh::Sphere(0.22f, Segments);
    MeshPtr fuse = engine::Mesh::Cylinder(0.025f, 0.14f, 5);

    MaterialPtr dead = std::make_shared<engine::Material>("EnemyDead", DeadGray);
    MaterialPtr steel = std::make_shared<engine::Material>("EnemySteel", Steel);
    MaterialPtr wood = std::make_shared<engine::Material>("EnemyWood", Wood);
    MaterialPtr leather = std::make_shared<engine::Material>("EnemyLeather", Leather);
    MaterialPtr iron = std::make_shared<engine::Material>("EnemyIron", Iron);
    MaterialPtr brass = std::make_shared<engine::Material>("EnemyBrass", Brass);

    std::shared_ptr<const engine::AnimationClip> run = RunClip();
    std::shared_ptr<const engine::AnimationClip> attack = AttackClip();
    std::shared_ptr<const engine::AnimationClip> spawn = SpawnClip();
    std::shared_ptr<const engine::AnimationClip> die = DieClip();
};

// The attachment points of a built figure.
struct Figure {
    engine::Transform* body = nullptr;
    engine::Transform* head = nullptr;
    engine::Transform* leftHand = nullptr;
    engine::Transform* rightHand = nullptr;
};

// A limb hanging from its joint, so the animations swing it about the shoulder or hip.
engine::Transform& AddLimb(EnemyBase& enemy, engine::Transform& parent, const char* name,
                           Vector3 joint, const MeshPtr& mesh, float length,
                           const MaterialPtr& look) {
    engine::SceneObject* limb = AddPart(parent, name, joint);
    enemy.targetMeshRenderers.emplace_back(*AddModel(limb->GetTransform(),
                                                     std::string(name) + "Mesh", mesh, look,
                                                     {0.0f, -length * 0.5f, 0.0f}));
    return limb->GetTransform();
}

Figure AddFigure(EnemyBase& enemy, engine::Transform& meshParent, const EnemyKit& kit,
                 const MaterialPtr& look) {
    Figure figure;
    engine::Transform& root = AddPart(meshParent, FigurePart, Vector3::Zero())->GetTransform();
    const float torsoCentre = HipHeight + TorsoSize.y * 0.5f;
    auto* torso = AddModel(root, "body", kit.torso, look, {0.0f, torsoCentre, 0.0f});
    enemy.targetMeshRenderers.emplace_back(*torso);
    figure.body = &torso->GetTransform();
    auto* head = AddModel(*figure.body, "head", kit.head, look,
                          {0.0f, TorsoSize.y * 0.5f + 0.05f + HeadRadius, 0.0f});
    enemy.targetMeshRenderers.emplace_back(*head);
    figure.head = &head->GetTransform();

    engine::Transform& leftArm = AddLimb(enemy, *figure.body, LeftArmPart,
                                         {-ShoulderX, ShoulderY, 0.0f}, kit.arm, ArmSize.y, look);
    engine::Transform& rightArm = AddLimb(enemy, *figure.body, RightArmPart,
                                          {ShoulderX, ShoulderY, 0.0f}, kit.arm, ArmSize.y, look);
    figure.leftHand = &AddPart(leftArm, "handL", {0.0f, -HandDrop, 0.0f})->GetTransform();
    figure.rightHand = &AddPart(rightArm, "handR", {0.0f, -HandDrop, 0.0f})->GetTransform();
    AddLimb(enemy, root, LeftLegPart, {-HipX, HipHeight, 0.0f}, kit.leg, LegSize.y, look);
    AddLimb(enemy, root, RightLegPart, {HipX, HipHeight, 0.0f}, kit.leg, LegSize.y, look);
    return figure;
}

// A piece that flies off as the enemy is hurt: a kinematic body resting on `parent`, with a
// box of `size` around `centre` to land on the ground with. It stays off the enemy layer, so
// aiming never takes it for an enemy.
engine::Transform& AddPiece(EnemyBase& enemy, engine::Transform& parent, const char* name,
                            Vector3 position, Vector3 eulerAngles, Vector3 size, Vector3 centre) {
    engine::SceneObject* piece = AddPart(parent, name, position, eulerAngles);
    auto* body = piece->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetMass(PieceMass(size));
    piece->AddComponent<engine::BoxCollider>(size, centre);
    enemy.ExplosionObjects.emplace_back(*body);
    return piece->GetTransform();
}

// Weapons are held in the right hand pointing forward, along the piece's z. A cylinder or
// cone stands along y, so the models are turned by 90 degrees about x.
constexpr Vector3 AlongZ{90.0f, 0.0f, 0.0f};

void AddClub(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit, float size) {
    engine::Transform& club = AddPiece(enemy, *figure.rightHand, "Club", {0.0f, 0.0f, 0.05f},
                                       Vector3::Zero(), {0.22f, 0.22f, 1.0f}, {0.0f, 0.0f, 0.45f});
    // The collider grows with the piece's scale.
    club.SetLocalScale(Vector3::One() * size);
    AddModel(club, "Handle", kit.handle, kit.wood, {0.0f, 0.0f, 0.3f}, AlongZ);
    AddModel(club, "ClubHead", kit.clubHead, kit.wood, {0.0f, 0.0f, 0.7f}, AlongZ);
}

void AddAxe(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& axe = AddPiece(enemy, *figure.rightHand, "Axe", {0.0f, 0.0f, 0.05f},
                                      Vector3::Zero(), {0.1f, 0.35f, 0.8f}, {0.0f, 0.08f, 0.35f});
    AddModel(axe, "Handle", kit.handle, kit.wood, {0.0f, 0.0f, 0.3f}, AlongZ);
    AddModel(axe, "Blade", kit.axeBlade, kit.steel, {0.0f, 0.12f, 0.58f});
}

void AddSword(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& sword = AddPiece(enemy, *figure.rightHand, "Sword", {0.0f, 0.0f, 0.05f},
                                        Vector3::Zero(), {0.28f, 0.1f, 0.95f}, {0.0f, 0.0f, 0.4f});
    AddModel(sword, "Grip", kit.grip, kit.leather, {0.0f, 0.0f, 0.0f}, AlongZ);
    AddModel(sword, "Guard", kit.swordGuard, kit.brass, {0.0f, 0.0f, 0.08f});
    AddModel(sword, "Blade", kit.swordBlade, kit.steel, {0.0f, 0.0f, 0.47f});
}

void AddSpear(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& spear = AddPiece(enemy, *figure.rightHand, "Spear", {0.0f, 0.0f, 0.0f},
                                        Vector3::Zero(), {0.14f, 0.14f, 1.85f}, {0.0f, 0.0f, 0.4f});
    AddModel(spear, "Shaft", kit.spearShaft, kit.wood, {0.0f, 0.0f, 0.3f}, AlongZ);
    AddModel(spear, "Tip", kit.spearTip, kit.steel, {0.0f, 0.0f, 1.22f}, AlongZ);
}

void AddShield(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& shield = AddPiece(enemy, *figure.leftHand, "Shield", {-0.06f, 0.22f, 0.14f},
                                         Vector3::Zero(), {0.64f, 0.64f, 0.08f}, Vector3::Zero());
    AddModel(shield, "Board", kit.shield, kit.wood, Vector3::Zero(), AlongZ);
    AddModel(shield, "Boss", kit.shieldBoss, kit.steel, {0.0f, 0.0f, 0.04f});
}

void AddCap(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& cap = AddPiece(enemy, *figure.head, "Cap", {0.0f, 0.13f, 0.0f},
                                      Vector3::Zero(), {0.42f, 0.1f, 0.42f}, Vector3::Zero());
    AddModel(cap, "Crown", kit.cap, kit.leather, Vector3::Zero());
}

void AddKettleHelmet(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& helmet = AddPiece(enemy, *figure.head, "Helmet", {0.0f, 0.12f, 0.0f},
                                         Vector3::Zero(), {0.6f, 0.18f, 0.6f}, Vector3::Zero());
    AddModel(helmet, "Crown", kit.kettleHelmet, kit.steel, Vector3::Zero());
    AddModel(helmet, "Brim", kit.helmetBrim, kit.steel, {0.0f, -0.06f, 0.0f});
}

void AddPointedHelmet(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit) {
    engine::Transform& helmet = AddPiece(enemy, *figure.head, "Helmet", {0.0f, 0.16f, 0.0f},
                                         Vector3::Zero(), {0.46f, 0.3f, 0.46f}, Vector3::Zero());
    AddModel(helmet, "Crown", kit.pointedHelmet, kit.steel, Vector3::Zero());
}

void AddShoulderPad(EnemyBase& enemy, const Figure& figure, const EnemyKit& kit, float side,
                    const char* name) {
    engine::Transform& pad =
        AddPiece(enemy, *figure.body, name, {side * ShoulderX, TorsoSize.y * 0.5f + 0.03f, 0.0f},
                 {0.0f, 0.0f, -side * 15.0f}, {0.26f, 0.1f, 0.3f}, Vector3::Zero());
    AddModel(pad, "Plate", kit.shoulderPad, kit.steel, Vector3::Zero());
}

// The bomb is carried in the right hand with its fuse lit; it is no piece: it blows up.
void AddBomb(Kel::Bowline::BombEnemy& enemy, const Figure& figure, const EnemyKit& kit) {
    auto* bomb = AddModel(*figure.rightHand, "Bomb", kit.bomb, kit.iron, {0.0f, -0.1f, 0.18f});
    enemy.bombTransform = &bomb->GetTransform();
    AddModel(bomb->GetTransform(), "FuseCord", kit.fuse, kit.leather, {0.0f, 0.26f, 0.0f});
    // Turned so the sparks fly up out of the fuse.
    engine::SceneObject* spark =
        AddPart(bomb->GetTransform(), "Fuse", {0.0f, 0.34f, 0.0f}, {-90.0f, 0.0f, 0.0f});
    engine::ParticleSystem::Settings settings;
    settings.playOnEnable = false;
    settings.duration = 1.0f;
    settings.startLifetime = {0.15f, 0.35f};
    settings.startSpeed = {0.6f, 1.6f};
    settings.startSize = {0.04f, 0.1f};
    settings.startColour = {1.0f, 0.85f, 0.3f, 1.0f};
    settings.endColour = Color{1.0f, 0.25f, 0.05f, 0.0f};
    settings.emissionRate = 30.0f;
    settings.shape.angle = 30.0f;
    settings.simulationSpace = engine::ParticleSystem::Space::World;
    auto* particles = spark->AddComponent<engine::ParticleSystem>();
    particles->SetSettings(settings);
    enemy.fireParticle = particles;
}

// What sets one kind apart besides its numbers: its colour and what it carries.
struct KindLook {
    PoolID kind;
    Color colour;
};

constexpr KindLook Looks[] = {
    {PoolID::EnemyLevel1, {0.85f, 0.26f, 0.22f, 1.0f}},
    {PoolID::EnemyLevel2, {0.93f, 0.56f, 0.18f, 1.0f}},
    {PoolID::EnemySwordLevel3, {0.26f, 0.43f, 0.86f, 1.0f}},
    {PoolID::EnemyBombLevel5, {0.56f, 0.3f, 0.7f, 1.0f}},
    {PoolID::EnemySpearShieldLevel4, {0.2f, 0.6f, 0.36f, 1.0f}},
    {PoolID::EnemyGiantLevel6, {0.48f, 0.34f, 0.22f, 1.0f}},
};

Color ColourOf(PoolID kind) {
    for (const KindLook& look : Looks)
        if (look.kind == kind)
            return look.colour;
    throw std::logic_error("no look for the enemy kind " +
                           std::string(Kel::Managers::Pool::PoolIDName(kind)));
}

EnemyBase& AddEnemyOfKind(engine::SceneObject& root, PoolID kind) {
    switch (kind) {
    case PoolID::EnemyBombLevel5:
        return *root.AddComponent<Kel::Bowline::BombEnemy>();
    case PoolID::EnemyGiantLevel6:
        return *root.AddComponent<Kel::Bowline::GiantEnemy>();
    default:
        return *root.AddComponent<Kel::Bowline::LowEnemy>();
    }
}

// The pieces, in the order they fly off: the weapon last, so the enemy looks armed longest.
void AddGear(EnemyBase& enemy, PoolID kind, const Figure& figure, const EnemyKit& kit) {
    switch (kind) {
    case PoolID::EnemyLevel1:
        AddCap(enemy, figure, kit);
        AddClub(enemy, figure, kit, 1.0f);
        break;
    case PoolID::EnemyLevel2:
        AddShoulderPad(enemy, figure, kit, 1.0f, "ShoulderPad");
        AddKettleHelmet(enemy, figure, kit);
        AddAxe(enemy, figure, kit);
        break;
    case PoolID::EnemySwordLevel3:
        AddShoulderPad(enemy, figure, kit, -1.0f, "ShoulderPad");
        AddPointedHelmet(enemy, figure, kit);
        AddSword(enemy, figure, kit);
        break;
    case PoolID::EnemySpearShieldLevel4:
        AddKettleHelmet(enemy, figure, kit);
        AddShield(enemy, figure, kit);
        AddSpear(enemy, figure, kit);
        break;
    case PoolID::EnemyBombLevel5:
        // Its reset does not put pieces back, so it carries none: only the bomb.
        AddBomb(static_cast<Kel::Bowline::BombEnemy&>(enemy), figure, kit);
        break;
    case PoolID::EnemyGiantLevel6:
        AddShoulderPad(enemy, figure, kit, -1.0f, "ShoulderPadL");
        AddShoulderPad(enemy, figure, kit, 1.0f, "ShoulderPadR");
        AddPointedHelmet(enemy, figure, kit);
        AddClub(enemy, figure, kit, 1.6f);
        break;
    default:
        throw std::logic_error("not an enemy kind: " +
                               std::string(Kel::Managers::Pool::PoolIDName(kind)));
    }
}

// Where a dying enemy bursts into bits of its own colour: from the chest, flying out and
// falling, fading as they go.
void AddDeathBurst(EnemyBase& enemy, engine::SceneObject& root, Color colour) {
    engine::SceneObject* holder = AddPart(root.GetTransform(), "DeathBurst", {0.0f, 1.1f, 0.0f});
    engine::ParticleSystem::Settings settings;
    settings.playOnEnable = false;
    settings.looping = false;
    settings.duration = 0.1f;
    settings.emissionRate = 0.0f;
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 0.35f;
    settings.startSpeed = {2.0f, 5.0f};
    settings.startSize = {0.16f, 0.32f};
    settings.startLifetime = {0.45f, 0.8f};
    settings.startColour = colour;
    settings.endColour = Color{colour.r, colour.g, colour.b, 0.0f};
    settings.gravity = 9.0f;
    settings.simulationSpace = engine::ParticleSystem::Space::World;
    settings.disableWhenDone = true;
    auto* burst = holder->AddComponent<engine::ParticleSystem>();
    burst->SetSettings(settings);
    enemy.deathBurst = burst;
    // Off until the death: an idle system would still be looked at every frame.
    holder->SetActive(false);
}

} // namespace

void AddHurtLooks(EnemyBase& enemy, std::shared_ptr<engine::Material> flash) {
    engine::SceneObject& root = enemy.Owner();
    auto* hitFlash = root.AddComponent<Kel::Bowline::HitFlash>();
    hitFlash->enemy = &enemy;
    hitFlash->flashMaterial = std::move(flash);
    hitFlash->SetEnabled(false); // on only while it flashes
    enemy.hitFlash = hitFlash;
    AddDeathBurst(enemy, root, enemy.orjMaterial ? enemy.orjMaterial->Colour() : Color::White());
}

namespace {

void BuildEnemy(engine::SceneObject& root, const EnemyData& data, const EnemyKit& kit,
                const MaterialPtr& look, const MaterialPtr& flash) {
    root.SetTag("Enemy");
    root.SetLayer(EnemyLayer);
    auto* element = root.AddComponent<Kel::Managers::Pool::PoolElement>();
    EnemyBase& enemy = AddEnemyOfKind(root, data.kind);
    auto* hook = root.AddComponent<Kel::Bowline::SpecialGoToPool>();
    hook->enemyBase = &enemy;
    element->specialGoToPool = hook;

    auto* collider = root.AddComponent<engine::CapsuleCollider>(
        ColliderRadius, ColliderHeight, 1, Vector3{0.0f, ColliderHeight * 0.5f, 0.0f});
    // A trigger pushes nothing: the pieces and the archers' tiles are never shoved about.
    collider->SetTrigger(true);
    enemy.myCollider = collider;

    enemy.StartHealth = data.startHealth;
    enemy.Health = data.startHealth;
    enemy.Speed = data.speed;
    enemy.runSpeed = data.runSpeed;
    enemy.MoneyValue = data.moneyValue;
    enemy.Exp = data.exp;
    enemy.StartScale = data.startScale;
    enemy.ExplosionPercent = data.explosionPercent;
    enemy.otherDeadArcherCount = data.otherDeadArcherCount;
    root.GetTransform().SetLocalScale(Vector3::One() * data.startScale);

    AddGroundShadow(root.GetTransform(), 1.1f);
    engine::SceneObject* meshParent = AddPart(root.GetTransform(), "Mesh", Vector3::Zero());
    enemy.MeshParent = &meshParent->GetTransform();
    auto* animator = meshParent->AddComponent<engine::VertexAnimator>();
    for (const auto& clip : {kit.run, kit.attack, kit.spawn, kit.die})
        animator->AddClip(clip);
    enemy.EnemyAnimator = animator;
    enemy.RunAnimationTrigger = EnemyRunClip;
    enemy.AttackAnimationTrigger = EnemyAttackClip;
    enemy.SpawnAnimationTrigger = EnemySpawnClip;
    enemy.DieAnimationTrigger = EnemyDieClip;
    enemy.orjMaterial = look;
    enemy.grayMaterial = kit.dead;

    const Figure figure = AddFigure(enemy, *enemy.MeshParent, kit, look);
    // Stuck arrows ride in the torso and go with it when the body shrinks away.
    enemy.ArrowTargetParent = &AddPart(*figure.body, "Arrows", Vector3::Zero())->GetTransform();
    enemy.continuousDamageFxTransformInfo =
        &AddPart(*figure.body, "BurnPoint", {0.0f, 0.1f, 0.0f})->GetTransform();
    // Off the mesh parent, so an aimed arrow's flight is not squashed with the body.
    enemy.ArrowHitPoint = &AddPart(root.GetTransform(), "ArrowHitPoint", HitPoint)->GetTransform();

    AddGear(enemy, data.kind, figure, kit);
    enemy.GetExplosionObjectInfo();

    AddHurtLooks(enemy, flash);
    if (auto* bomber = dynamic_cast<Kel::Bowline::BombEnemy*>(&enemy)) {
        bomber->targetRadius = data.bombRadius;
        bomber->targetExplosionDamageOtherEnemy = data.bombDamage;
    }
}

} // namespace

void AddEnemyTemplates(AssetSources& sources, const std::vector<EnemyData>& enemies) {
    const auto kit = std::make_shared<const EnemyKit>();
    for (const EnemyData& data : enemies) {
        const std::string name(Kel::Managers::Pool::PoolIDName(data.kind));
        // One living look per kind, shared by all its copies, and its flash: the colour
        // washed nearly white, so a hit reads on every kind.
        const Color colour = ColourOf(data.kind);
        auto look = std::make_shared<engine::Material>(name, colour);
        auto flash = std::make_shared<engine::Material>(name + "Flash",
                                                        Color::Lerp(colour, Color::White(), 0.75f));
        sources.templates[name] = std::make_shared<const engine::ObjectTemplate>(
            name,
            [data, kit, look, flash](engine::SceneObject& root) {
                BuildEnemy(root, data, *kit, look, flash);
            },
            false);
    }
}

} // namespace content
