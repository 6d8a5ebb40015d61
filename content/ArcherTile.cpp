/*
 * Lays out the archers' tiles and builds them from simple shapes. ArcherTileLayout turns a number
 * of archers into rows and positions, and BuildArcherTiles makes an ArcherBlock for each: four
 * platform pieces, a figure under an object closed to zero scale, and a fixed point for the shots.
 * Materials are shared by the tiles of one build, the animation clips by every figure. The clips
 * address body parts by name, so the names given to the parts and those in the keys must stay the
 * same.
 */
#include "content/ArcherTile.h"

#include "content/LevelLayout.h"
#include "content/ModelParts.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArcherBlock.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string>

namespace content {

namespace {

using Kel::Bowline::ArcherBlockArea;

// Where a tile's parts sit, in its own space; the tile's top is at PieceHeight.
constexpr float PieceSize = 0.52f;
constexpr float PieceHeight = 0.3f;
// Piece centres are 0.54 apart and a piece is 0.52 wide, which leaves a gap of 0.02 between them
// and makes the whole tile 1.06 across.
constexpr float PieceOffset = 0.27f;
// The figure's parts are modelled a little small and drawn larger.
constexpr float FigureScale = 1.3f;
// These part positions are in the figure's own space, before FigureScale: the head at 0.82 stands
// 1.066 above the tile's top. They both place the parts and serve as clip keys, so changing one
// here keeps the clips in step with the resting pose.
constexpr engine::Vector3 BodyPosition{0.0f, 0.35f, 0.0f};
constexpr engine::Vector3 HeadPosition{0.0f, 0.82f, 0.0f};
constexpr engine::Vector3 BowArmPosition{-0.14f, 0.6f, 0.18f};
constexpr engine::Vector3 DrawArmPosition{0.1f, 0.62f, 0.12f};
// Differs from the resting position in z alone: the hand moves from 0.12 to -0.12.
constexpr engine::Vector3 DrawnArmPosition{0.1f, 0.62f, -0.12f};
// Arrows leave from in front of the bow, about a unit above the tile's top.
constexpr engine::Vector3 ShotStartPosition{0.0f, 0.7f * FigureScale, 0.5f * FigureScale};

// One set serves all the tiles of a build, so changing a material's colour would show on every
// archer made with it. That is why a dead archer has a grey material of its own to swap in.
struct Looks {
    std::shared_ptr<engine::Material> tile =
        std::make_shared<engine::Material>("Archer Tile", engine::Color{0.62f, 0.6f, 0.56f, 1});
    std::shared_ptr<engine::Material> archer =
        std::make_shared<engine::Material>("Archer", engine::Color{0.2f, 0.45f, 0.8f, 1});
    std::shared_ptr<engine::Material> deadArcher =
        std::make_shared<engine::Material>("Dead Archer", engine::Color{0.45f, 0.45f, 0.47f, 1});
    std::shared_ptr<engine::Material> skin =
        std::make_shared<engine::Material>("Archer Skin", engine::Color{0.95f, 0.78f, 0.62f, 1});
    std::shared_ptr<engine::Material> bow =
        std::make_shared<engine::Material>("Bow", engine::Color{0.5f, 0.3f, 0.12f, 1});
    std::shared_ptr<engine::Material> bowString =
        std::make_shared<engine::Material>("Bow String", engine::Color{0.92f, 0.9f, 0.85f, 1});
};

// The archer's three clips, shared by every figure.
const std::array<std::shared_ptr<const engine::AnimationClip>, 3>& ArcherClips() {
    // Built on the first call and kept for the rest of the run. The clips are const because all
    // the animators share them.
    static const std::array<std::shared_ptr<const engine::AnimationClip>, 3> clips = [] {
        const engine::Quaternion rest = engine::Quaternion::Identity();
        const engine::Quaternion raised = engine::Quaternion::Euler(-15.0f, 0.0f, 0.0f);

        // Drawing: the string hand goes back while the bow comes up.
        engine::AnimationClip stretch("ArcherStrecth", 0.25f, false);
        // The names in the keys are those given to AddPart in AddArcher; renaming a part in one
        // place alone would leave its keys without a target.
        stretch.AddPositionKey("drawArm", 0.0f, DrawArmPosition);
        stretch.AddPositionKey("drawArm", 0.25f, DrawnArmPosition);
        stretch.AddRotationKey("bowArm", 0.0f, rest);
        stretch.AddRotationKey("bowArm", 0.25f, raised);

        // The release: the hand snaps forward, then the bow settles.
        engine::AnimationClip shot("ArcherThrow", 0.3f, false);
        // Starts from the pose in which the drawing clip ends, the hand back and the bow raised,
        // so playing one after the other shows no jump.
        shot.AddPositionKey("drawArm", 0.0f, DrawnArmPosition);
        // The hand is forward again after 0.06 seconds and has no later key, while the bow takes
        // the full 0.3 seconds to come down.
        shot.AddPositionKey("drawArm", 0.06f, DrawArmPosition);
        shot.AddRotationKey("bowArm", 0.0f, raised);
        shot.AddRotationKey("bowArm", 0.3f, rest);

        // Falling backwards off the tile.
        engine::AnimationClip die("Die", 0.5f, false);
        die.AddRotationKey("body", 0.0f, rest);
        die.AddRotationKey("body", 0.5f, engine::Quaternion::Euler(-80.0f, 0.0f, 0.0f));
        die.AddPositionKey("body", 0.0f, BodyPosition);
        die.AddPositionKey("body", 0.5f, {0.0f, 0.2f, -0.1f});
        // Head, arms and body are siblings, so turning the body does not carry the others along.
        // Each needs keys of its own to land behind the tile's centre; the bow and string follow
        // the bow arm as its children.
        die.AddPositionKey("head", 0.0f, HeadPosition);
        die.AddPositionKey("head", 0.5f, {0.0f, 0.22f, -0.55f});
        die.AddPositionKey("bowArm", 0.0f, BowArmPosition);
        die.AddPositionKey("bowArm", 0.5f, {-0.14f, 0.25f, -0.2f});
        die.AddPositionKey("drawArm", 0.0f, DrawArmPosition);
        die.AddPositionKey("drawArm", 0.5f, {0.1f, 0.25f, -0.3f});

        return std::array<std::shared_ptr<const engine::AnimationClip>, 3>{
            std::make_shared<const engine::AnimationClip>(std::move(stretch)),
            std::make_shared<const engine::AnimationClip>(std::move(shot)),
            std::make_shared<const engine::AnimationClip>(std::move(die))};
    }();
    return clips;
}

// The position is local to the parent. The renderer is returned instead of the object, and callers
// reach the object through Owner(), for example to hang the bow on its arm or to add physics to a
// platform piece.
engine::MeshRenderer* AddPart(engine::SceneObject& parent, const char* name,
                              std::shared_ptr<engine::Mesh> mesh, engine::Vector3 position,
                              const std::shared_ptr<engine::Material>& material) {
    engine::SceneObject* part = engine::CreateObject(name, &parent.GetTransform());
    part->GetTransform().SetLocalPosition(position);
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(material);
    return renderer;
}

// A small glow of the element's colour around the bow, shown while a skill arrow is aimed.
engine::ParticleSystem* AddElementParticle(engine::SceneObject& archer, const char* name,
                                           engine::Color colour) {
    engine::SceneObject* object = engine::CreateObject(name, &archer.GetTransform());
    // The parent here is the animator's object, which lies above the scaled figure.
    // ShotStartPosition therefore already includes FigureScale: 0.7 becomes 0.91 up and 0.5
    // becomes 0.65 forward.
    object->GetTransform().SetLocalPosition(ShotStartPosition);
    auto* particle = object->AddComponent<engine::ParticleSystem>();
    engine::ParticleSystem::Settings settings;
    settings.duration = 1.0f;
    settings.startLifetime = {0.3f, 0.5f};
    settings.startSpeed = {0.3f, 0.8f};
    settings.startSize = {0.08f, 0.16f};
    settings.startColour = colour;
    settings.emissionRate = 25.0f;
    settings.shape.kind = engine::ParticleSystem::Shape::Kind::Sphere;
    settings.shape.radius = 0.15f;
    particle->SetSettings(settings);
    object->SetActive(false);
    return particle;
}

void AddPieces(engine::SceneObject& tileObject, Kel::Bowline::ArcherBlock& block,
               const Looks& looks) {
    // One box mesh is shared by the four pieces.
    const std::shared_ptr<engine::Mesh> mesh =
        engine::Mesh::Box({PieceSize, PieceHeight, PieceSize});
    int number = 1;
    // Pieces are numbered with z changing fastest: 1 is at (-0.27, -0.27) in x and z, 2 at (-0.27,
    // 0.27), 3 at (0.27, -0.27) and 4 at (0.27, 0.27). Each centre is raised by half the height,
    // so a piece reaches from 0 to 0.3.
    for (float x : {-PieceOffset, PieceOffset}) {
        for (float z : {-PieceOffset, PieceOffset}) {
            engine::MeshRenderer* piece =
                AddPart(tileObject, ("Piece " + std::to_string(number++)).c_str(), mesh,
                        {x, PieceHeight * 0.5f, z}, looks.tile);
            piece->Owner().AddComponent<engine::BoxCollider>();
            auto* body = piece->Owner().AddComponent<engine::Rigidbody>();
            // A kinematic body is not moved by gravity or collisions, so the platform holds
            // together for as long as its pieces stay kinematic.
            body->SetKinematic(true);
            block.platformParts.emplace_back(*body);
        }
    }
    // Comes after the loop, when all four pieces are in platformParts and stand in their places.
    block.GetPlatformPartInfos();
}

// Three nested objects keep three scales apart: "Open" for closed and open tiles, "Archer" for
// dying and reviving, "Figure" for the fixed size. Putting two of them on one object would let one
// change overwrite the other.
void AddArcher(engine::SceneObject& open, Kel::Bowline::ArcherBlock& block, const Looks& looks) {
    // The animator's object is the one that shrinks on death and grows on a revive.
    engine::SceneObject* animated = engine::CreateObject("Archer", &open.GetTransform());
    // Under the animator's object: a fallen archer's shadow shrinks away with it.
    AddGroundShadow(animated->GetTransform(), 0.9f);
    engine::SceneObject* archer = engine::CreateObject("Figure", &animated->GetTransform());
    archer->GetTransform().SetLocalScale(engine::Vector3::One() * FigureScale);
    // The body is the one part whose renderer the block receives, and it starts with the same
    // material that is stored as orjMaterial below.
    block.characterMeshRenderer =
        AddPart(*archer, "body", engine::Mesh::Capsule(0.18f, 0.7f), BodyPosition, looks.archer);
    AddPart(*archer, "head", engine::Mesh::Sphere(0.14f), HeadPosition, looks.skin);
    engine::MeshRenderer* bowArm = AddPart(
        *archer, "bowArm", engine::Mesh::Box({0.08f, 0.08f, 0.4f}), BowArmPosition, looks.skin);
    // The bow hangs on the arm and the string on the bow, so a key that turns the arm moves all
    // three. Their offsets add up along z: 0.18 for the arm and 0.22 for the bow put the bow at
    // 0.4 in the figure's space.
    engine::MeshRenderer* bow =
        AddPart(bowArm->Owner(), "bow", engine::Mesh::Cylinder(0.025f, 0.8f), {0.0f, 0.0f, 0.22f},
                looks.bow);
    AddPart(bow->Owner(), "string", engine::Mesh::Cylinder(0.006f, 0.78f), {0.0f, 0.0f, -0.06f},
            looks.bowString);
    AddPart(*archer, "drawArm", engine::Mesh::Box({0.08f, 0.08f, 0.3f}), DrawArmPosition,
            looks.skin);

    auto* animator = animated->AddComponent<engine::VertexAnimator>();
    for (const auto& clip : ArcherClips())
        animator->AddClip(clip);
    block.ArcherAnimator = animator;
    block.orjMaterial = looks.archer;
    block.grayMaterial = looks.deadArcher;

    // The glows go on the animator's object, beside the figure, so they shrink and grow with the
    // archer but are not enlarged by FigureScale.
    block.bombArrowParticle = AddElementParticle(*animated, "Bomb Glow", {1.0f, 0.55f, 0.1f, 1});
    block.fireArrowParticle = AddElementParticle(*animated, "Fire Glow", {1.0f, 0.25f, 0.05f, 1});
    block.lightningArrowParticle =
        AddElementParticle(*animated, "Lightning Glow", {0.5f, 0.8f, 1.0f, 1});
}

engine::Vector3 TilePosition(ArcherBlockArea row, float x) {
    switch (row) {
    case ArcherBlockArea::Front:
        return {x, 0.0f, LevelLayout::FrontRowZ};
    case ArcherBlockArea::Back:
        return {x, 0.0f, LevelLayout::BackRowZ};
    case ArcherBlockArea::First:
        return {x, 0.0f, LevelLayout::FirstRowZ};
    // The middle row leaves the switch for the return at the end, which also gives any value
    // without a case a position.
    case ArcherBlockArea::Mid:
        break;
    }
    return {x, 0.0f, LevelLayout::MidRowZ};
}

} // namespace

// A negative count gives an empty list and one above MaxArcherTiles is cut down to it. A smaller
// count gives the first tiles of a larger one, so existing places do not shift as the number of
// archers grows.
std::vector<ArcherTile> ArcherTileLayout(int count) {
    constexpr ArcherBlockArea rows[] = {ArcherBlockArea::Mid, ArcherBlockArea::Front,
                                        ArcherBlockArea::Back, ArcherBlockArea::First};
    // From the centre of the row outwards, left before right.
    constexpr float half = LevelLayout::TileSpacing * 0.5f;
    // With a spacing of 2 the columns are -1, 1, -3 and 3, so neighbours are one spacing apart and
    // the row is centred on x = 0.
    constexpr float columns[] = {-half, half, -3.0f * half, 3.0f * half};
    // Stops the build if TilesPerRow changes without this list of columns changing too.
    static_assert(std::size(columns) == LevelLayout::TilesPerRow);
    std::vector<ArcherTile> tiles;
    const int wanted = std::clamp(count, 0, LevelLayout::MaxArcherTiles);
    // A row is filled before the next begins: a count of 5 gives the four middle tiles and then
    // the front tile just left of the centre.
    for (ArcherBlockArea row : rows)
        for (float x : columns)
            if (static_cast<int>(tiles.size()) < wanted)
                tiles.push_back({row, TilePosition(row, x)});
    return tiles;
}

// The blocks are returned in the order of the given tiles, so the same index means the same tile
// in both lists.
std::vector<Kel::Bowline::ArcherBlock*> BuildArcherTiles(engine::SceneObject& parent,
                                                         const std::vector<ArcherTile>& tiles) {
    const Looks looks;
    std::vector<Kel::Bowline::ArcherBlock*> blocks;
    for (const ArcherTile& tile : tiles) {
        // A block is added to the list at the end of its round, so size() + 1 numbers the tiles
        // from 1.
        engine::SceneObject* tileObject = engine::CreateObject(
            "Archer Tile " + std::to_string(blocks.size() + 1), &parent.GetTransform());
        // Set as a world position, unlike the parts below it, so a parent that is itself moved
        // does not shift the tile.
        tileObject->GetTransform().SetPosition(tile.position);
        auto* block = tileObject->AddComponent<Kel::Bowline::ArcherBlock>();
        block->ArcherBlockArea = tile.row;
        AddPieces(*tileObject, *block, looks);

        // Closed tiles show an empty platform; the archer pops in when the block opens.
        engine::SceneObject* open = engine::CreateObject("Open", &tileObject->GetTransform());
        // Lifts the figure's origin to the tile's top, so scaling this object makes the archer
        // grow out of the platform's surface.
        open->GetTransform().SetLocalPosition({0.0f, PieceHeight, 0.0f});
        open->GetTransform().SetLocalScale(engine::Vector3::Zero());
        block->openObjectParent = &open->GetTransform();
        AddArcher(*open, *block, looks);

        // On the tile itself, not on the figure: the volley finds an archer by this point, so
        // it must not move when the figure pops in, dies or comes back larger.
        engine::SceneObject* shotStart =
            engine::CreateObject("Shot Start", &tileObject->GetTransform());
        // In the tile's space this is 1.21 up and 0.65 forward, the same spot as the glows once
        // the archer stands at full size.
        shotStart->GetTransform().SetLocalPosition(engine::Vector3{0.0f, PieceHeight, 0.0f} +
                                                   ShotStartPosition);
        block->ShotStartPosition = &shotStart->GetTransform();
        blocks.push_back(block);
    }
    return blocks;
}

} // namespace content
