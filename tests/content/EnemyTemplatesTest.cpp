/*
 * Checks for each enemy kind that the object its pool hands out is wired completely and behaves
 * through its whole life: it appears, walks, attacks, is hurt, loses pieces, dies, returns to the
 * pool and is used again. The fixture takes one enemy into a test level and reads the numbers of
 * its kind from the game's data file. Spawn sets the enemy going, and frames must then be run for
 * its state to move on. Expected times and hit counts are worked out from those numbers, while the
 * class and the count of pieces come from the table EnemyCases.
 */
#include "content/EnemyTemplates.h"

#include "content/GameContentLevel.h"

#include "content/EnemyDataLoader.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowController.h"
#include "game/enemies/BombEnemy.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/GiantEnemy.h"
#include "game/enemies/HitFlash.h"
#include "game/enemies/LowEnemy.h"
#include "game/enemies/SpecialGoToPool.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Bowline::ArrowController;
using Kel::Bowline::EnemyBase;
using Kel::Managers::Pool::PoolElement;
using Kel::Managers::Pool::PoolID;

// What the data file does not tell about a kind. A new kind needs a row in the table below, or
// none of these tests run for it.
struct EnemyCase {
    PoolID kind;
    // A plain function pointer, so that rows checking for different classes have the same type;
    // Is<T> fills it.
    bool (*isItsClass)(EnemyBase&);
    // How many parts can break off the figure. With 0 the steps about falling pieces are skipped.
    std::size_t pieces;
};

// A class derived from T passes too, as dynamic_cast accepts it.
template <class T>
bool Is(EnemyBase& enemy) {
    return dynamic_cast<T*>(&enemy) != nullptr;
}

const EnemyCase EnemyCases[] = {
    {PoolID::EnemyLevel1, Is<Kel::Bowline::LowEnemy>, 2},
    {PoolID::EnemyLevel2, Is<Kel::Bowline::LowEnemy>, 3},
    {PoolID::EnemySwordLevel3, Is<Kel::Bowline::LowEnemy>, 3},
    {PoolID::EnemyBombLevel5, Is<Kel::Bowline::BombEnemy>, 0},
    {PoolID::EnemySpearShieldLevel4, Is<Kel::Bowline::LowEnemy>, 3},
    {PoolID::EnemyGiantLevel6, Is<Kel::Bowline::GiantEnemy>, 4},
};

// Makes GoogleTest print a failing case by its kind instead of as raw bytes.
void PrintTo(const EnemyCase& c, std::ostream* out) {
    *out << Kel::Managers::Pool::PoolIDName(c.kind);
}

std::string KindName(const ::testing::TestParamInfo<EnemyCase>& info) {
    return std::string(Kel::Managers::Pool::PoolIDName(info.param.kind));
}

// Reads the file on each call and returns a copy, since the list ends with the call. A kind
// without an entry fails the test but still yields a record, so the caller runs on.
EnemyData DataOf(PoolID kind) {
    for (const EnemyData& data : LoadEnemyDataFile())
        if (data.kind == kind)
            return data;
    ADD_FAILURE() << "assets/enemies.json has no " << Kel::Managers::Pool::PoolIDName(kind);
    return {};
}

// Found as the animator finds a part: by name, at any depth below it.
const engine::Transform* Descendant(const engine::Transform& parent, const std::string& name) {
    // Depth first: a child is compared before its own children, and its whole branch before the
    // next sibling, so the first match in that order wins. The starting part itself is not
    // compared.
    for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
        const engine::Transform* child = parent.GetChild(i);
        if (child->Owner().Name() == name)
            return child;
        if (const engine::Transform* found = Descendant(*child, name))
            return found;
    }
    return nullptr;
}

// The enemy's root counts as within, as do parts at any depth that hang below it.
bool Within(const engine::Transform& part, const engine::SceneObject& enemy) {
    return &part.Owner() == &enemy || part.IsChildOf(enemy.GetTransform());
}

class EnemyTemplateTest : public ::testing::TestWithParam<EnemyCase> {
protected:
    // When the pool hands out nothing, `enemy` stays null, which is why each test first asserts
    // that it is set. The enemy waits at z = -40, away from the lane the tests use, until Spawn
    // places it.
    EnemyTemplateTest() {
        engine::SceneObject* object = level.Take(GetParam().kind, {0.0f, 0.0f, -40.0f});
        enemy = object ? object->GetComponent<EnemyBase>() : nullptr;
    }

    /// Puts the enemy into play as the spawner does: facing the archers, then SpawnAndMove.
    void Spawn(engine::Vector3 spawnPoint, engine::Vector3 movePoint) {
        enemy->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
        enemy->SpawnAndMove(spawnPoint, movePoint, engine::Vector3::Zero());
    }

    /// An arrow of the game's pool, fired from `start` at the enemy's hit point as an aimed
    /// volley fires it; runs until it has struck or 2 s have passed. True when it struck.
    bool ShootAndWait(engine::Vector3 start) {
        engine::SceneObject* object = level.pools->GetObjectById(
            PoolID::Arrow, start, engine::Quaternion::Identity(), engine::Vector3::Zero());
        ArrowController* arrow = object ? object->GetComponent<ArrowController>() : nullptr;
        // No arrow to be had counts as a miss, and the caller's assertion reports it.
        if (!arrow)
            return false;
        arrow->PreciseShot(*enemy->ArrowHitPoint, 3.0f, nullptr, 0.0f);
        // Each step counts as 0.02 s, so the wait ends after about 100 steps.
        for (float waited = 0.0f; waited < 2.0f; waited += 0.02f) {
            level.Step();
            // The arrow's collider going off is the sign that it struck something. Hanging below
            // this enemy's arrow parent then tells that it struck this enemy.
            if (!arrow->myCollider->Enabled())
                return arrow->GetTransform().IsChildOf(*enemy->ArrowTargetParent);
        }
        return false;
    }

    std::size_t DetachedPieces() const {
        // A piece is kinematic while it is part of the body and stops being so when it breaks off;
        // empty slots are not counted.
        std::size_t detached = 0;
        for (const auto& piece : enemy->ExplosionObjects)
            detached += piece && !piece->IsKinematic() ? 1 : 0;
        return detached;
    }

    // Declared before `enemy`, which points to an object that lives in this level.
    Testing::GameContentLevel level;
    EnemyBase* enemy = nullptr;
    // Read from the file and not from the enemy, so that a template that ignores the file is
    // noticed.
    EnemyData data = DataOf(GetParam().kind);
};

TEST_P(EnemyTemplateTest, IsAWholeEnemyWithTheNumbersOfItsKind) {
    ASSERT_NE(enemy, nullptr);
    engine::SceneObject& root = enemy->Owner();
    EXPECT_TRUE(GetParam().isItsClass(*enemy));
    EXPECT_FLOAT_EQ(enemy->StartHealth, data.startHealth);
    EXPECT_FLOAT_EQ(enemy->Speed, data.speed);
    EXPECT_FLOAT_EQ(enemy->runSpeed, data.runSpeed);
    EXPECT_EQ(enemy->MoneyValue, data.moneyValue);
    EXPECT_FLOAT_EQ(enemy->Exp, data.exp);
    EXPECT_FLOAT_EQ(enemy->StartScale, data.startScale);
    EXPECT_FLOAT_EQ(enemy->ExplosionPercent, data.explosionPercent);
    EXPECT_EQ(enemy->otherDeadArcherCount, data.otherDeadArcherCount);

    // Back to the pool it closes itself.
    auto* element = root.GetComponent<PoolElement>();
    ASSERT_NE(element, nullptr);
    auto* hook = dynamic_cast<Kel::Bowline::SpecialGoToPool*>(element->specialGoToPool.Get());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->enemyBase.Get(), enemy);

    // Exactly one collider is on the enemy layer: the hit collider, tagged for the arrows.
    ASSERT_TRUE(enemy->myCollider);
    EXPECT_TRUE(enemy->myCollider->Owner().CompareTag("Enemy"));
    // Going up from the struck collider must lead to this enemy, wherever in the figure the
    // collider sits.
    EXPECT_EQ(enemy->myCollider->Owner().GetComponentInParent<EnemyBase>(), enemy);
    std::size_t onEnemyLayer = 0;
    for (engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>(true))
        onEnemyLayer += collider->Owner().Layer() == EnemyLayer ? 1 : 0;
    EXPECT_EQ(onEnemyLayer, 1u);
    EXPECT_EQ(enemy->myCollider->Owner().Layer(), EnemyLayer);

    // The loop goes over the addresses of the references, so each is checked for being set before
    // it is followed.
    for (const auto* part : {&enemy->MeshParent, &enemy->ArrowTargetParent, &enemy->ArrowHitPoint,
                             &enemy->continuousDamageFxTransformInfo}) {
        ASSERT_TRUE(*part);
        EXPECT_TRUE(Within(**part, root)) << (*part)->Owner().Name();
    }
    EXPECT_NE(&enemy->MeshParent->Owner(), &root) << "the appear and death scale only the body";

    // Every clip the enemy plays is there, and moves parts the figure has.
    ASSERT_TRUE(enemy->EnemyAnimator);
    for (const std::string* name : {&enemy->RunAnimationTrigger, &enemy->AttackAnimationTrigger,
                                    &enemy->SpawnAnimationTrigger, &enemy->DieAnimationTrigger}) {
        // Clips are looked up by name, and so are the parts their tracks move; a part renamed in
        // the figure but not in the clip would be left standing still.
        const engine::AnimationClip* clip = enemy->EnemyAnimator->FindClip(*name);
        ASSERT_NE(clip, nullptr) << *name;
        for (const auto& track : clip->Tracks())
            EXPECT_NE(Descendant(enemy->EnemyAnimator->GetTransform(), track.part), nullptr)
                << *name << " moves " << track.part;
    }

    ASSERT_TRUE(enemy->orjMaterial && enemy->grayMaterial);
    // The colours are compared, not just the materials, because a dead enemy has to look different
    // from a live one.
    EXPECT_NE(enemy->orjMaterial->Colour(), enemy->grayMaterial->Colour());
    EXPECT_GE(enemy->targetMeshRenderers.size(), 6u) << "body, head, two arms, two legs";
    for (const auto& renderer : enemy->targetMeshRenderers) {
        ASSERT_TRUE(renderer);
        EXPECT_EQ(renderer->GetMaterial(), enemy->orjMaterial);
        ASSERT_TRUE(renderer->GetMesh());
        EXPECT_GT(renderer->GetMesh()->TriangleCount(), 0u);
    }

    // Three lists run side by side: entry i of each gives a piece, its parent and its resting
    // place there. Their sizes are asserted first, as the loop uses one index for all of them.
    ASSERT_EQ(enemy->ExplosionObjects.size(), GetParam().pieces);
    ASSERT_EQ(enemy->ExplosionObjectParentInfo.size(), GetParam().pieces);
    ASSERT_EQ(enemy->ExplosionObjectLocalPositionInfo.size(), GetParam().pieces);
    for (std::size_t i = 0; i < GetParam().pieces; ++i) {
        engine::Rigidbody* piece = enemy->ExplosionObjects[i].Get();
        ASSERT_NE(piece, nullptr);
        // Kinematic at rest, or the piece would fall off the body by itself.
        EXPECT_TRUE(piece->IsKinematic());
        EXPECT_TRUE(Within(piece->GetTransform(), root));
        EXPECT_EQ(piece->GetTransform().Parent(), enemy->ExplosionObjectParentInfo[i].Get());
        EXPECT_NE(piece->Owner().GetComponent<engine::Collider>(), nullptr)
            << piece->Owner().Name() << " needs a shape to land on the ground";
        EXPECT_FALSE(piece->Owner().GetComponentsInChildren<engine::MeshRenderer>().empty());
    }

    // For the other kinds the cast gives null and the block is passed over.
    if (auto* bomber = dynamic_cast<Kel::Bowline::BombEnemy*>(enemy)) {
        EXPECT_TRUE(bomber->bombTransform && Within(*bomber->bombTransform, root));
        EXPECT_TRUE(bomber->fireParticle);
        EXPECT_FLOAT_EQ(bomber->targetRadius, data.bombRadius);
        EXPECT_FLOAT_EQ(bomber->targetExplosionDamageOtherEnemy, data.bombDamage);
    }
}

TEST_P(EnemyTemplateTest, AppearsAndWalksToItsMovePointAtItsSpeed) {
    ASSERT_NE(enemy, nullptr);
    const engine::Vector3 spawn{2.0f, 0.0f, 20.0f};
    const engine::Vector3 attackLine{2.0f, 0.0f, 10.0f};
    // Set up before the enemy spawns, so that errors logged at any point of the walk are caught.
    engine::LogCapture log;
    Spawn(spawn, attackLine);
    level.Run(0.14f);
    EXPECT_EQ(enemy->GetTransform().Position(), spawn);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), enemy->SpawnAnimationTrigger);

    // The walk starts 1.95 s after SpawnAndMove; halfway along it after half its time.
    const float walkTime = 10.0f / enemy->Speed;
    // The way from z = 20 to z = 10 is 10 long. At a speed of 2.5 it takes 4 s, so this check
    // falls 1.95 + 2 = 3.95 s after the spawn; the 0.14 s already run are taken off.
    level.Run(1.95f - 0.14f + walkTime * 0.5f);
    const engine::Vector3 halfway = enemy->GetTransform().Position();
    EXPECT_FLOAT_EQ(halfway.x, 2.0f);
    // The tolerance is the distance walked in 0.05 s, so it grows with the speed: 0.125 at a speed
    // of 2.5.
    EXPECT_NEAR(halfway.z, 15.0f, enemy->Speed * 0.05f);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), enemy->RunAnimationTrigger);
    // runSpeed sets how fast the run clip plays, while Speed sets how fast the enemy moves.
    EXPECT_FLOAT_EQ(enemy->EnemyAnimator->Speed(), enemy->runSpeed);
    EXPECT_FALSE(enemy->immortal);

    // At the attack line it turns on the archers.
    level.Run(walkTime * 0.5f + 0.06f);
    // The run ends 0.06 s after the computed arrival, so that the frame of arrival has surely
    // passed.
    EXPECT_TRUE(enemy->immortal);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), enemy->AttackAnimationTrigger);
    // The message is only built when the check fails, so there is an error to take from the front.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

TEST_P(EnemyTemplateTest, TheGamesArrowsHurtItDropItsPiecesAndKillIt) {
    ASSERT_NE(enemy, nullptr);
    const EnemyCase& kind = GetParam();
    engine::LogCapture quiet; // the level has no money manager to pay the kill
    // The move point is far off at z = -100, so the enemy does not reach its attack line, where it
    // would turn immortal in the middle of the test.
    Spawn({0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, -100.0f});
    level.Run(0.5f);

    const float damage = 33.0f;
    // One arrow takes 33 health, and a started arrow counts whole: 100 / 33 is 3.03, so 4 arrows
    // are needed.
    const int needed = static_cast<int>(std::ceil(data.startHealth / damage));
    int hits = 0;
    bool sawFirstPiece = false;
    // Two arrows more than needed are allowed, which ends the loop for an enemy that will not die;
    // the exact count is checked afterwards.
    while (enemy->Live && hits < needed + 2) {
        const std::size_t detachedBefore = DetachedPieces();
        // Taken anew for each arrow, since the enemy moves on between the shots. The arrow starts
        // 1 to the side and 6 in front of it.
        const engine::Vector3 at = enemy->GetTransform().Position();
        ASSERT_TRUE(ShootAndWait({at.x + 1.0f, 1.0f, at.z - 6.0f})) << "arrow " << hits + 1;
        ++hits;
        // The killing hit skips the checks below, which hold for a living enemy.
        if (!enemy->Live)
            break;
        EXPECT_FLOAT_EQ(enemy->Health, data.startHealth - damage * static_cast<float>(hits));
        if (kind.pieces == 0 || sawFirstPiece)
            continue;
        // With 100 health and an explosionPercent of 0.3 the first piece falls below 70, so the
        // first arrow, leaving 67, does it. With 0.5 the limit is 50 and it takes the second
        // arrow, leaving 34.
        const bool belowFirstThreshold =
            enemy->Health < data.startHealth * (1.0f - data.explosionPercent);
        // Exactly one piece may come off at the first threshold, and none before it.
        ASSERT_EQ(DetachedPieces(), detachedBefore + (belowFirstThreshold ? 1 : 0));
        if (!belowFirstThreshold)
            continue;
        // The first piece falls free and comes to rest on the ground.
        sawFirstPiece = true;
        engine::Rigidbody& piece = *enemy->ExplosionObjects.front();
        // Without a parent the piece stays where it falls instead of being carried along by the
        // walking enemy.
        EXPECT_EQ(piece.GetTransform().Parent(), nullptr);
        level.Run(1.5f);
        EXPECT_NEAR(piece.GetTransform().Position().y, 0.1f, 0.25f) << piece.Owner().Name();
    }
    EXPECT_FALSE(enemy->Live);
    EXPECT_EQ(hits, needed);
    // A kind with pieces must survive at least one hit that takes it below its first threshold.
    // With 30 health the first arrow would kill it and this check would fail, so keep that in mind
    // when changing the data file.
    EXPECT_EQ(sawFirstPiece, kind.pieces > 0);
    EXPECT_EQ(enemy->EnemyAnimator->CurrentClip(), enemy->DieAnimationTrigger);
    for (const auto& renderer : enemy->targetMeshRenderers)
        EXPECT_EQ(renderer->GetMaterial(), enemy->grayMaterial);

    // 1.5 s after its death it waits in its pool again, clean.
    level.Run(1.6f);
    auto* element = enemy->Owner().GetComponent<PoolElement>();
    EXPECT_FALSE(enemy->Owner().ActiveSelf());
    EXPECT_TRUE(element->IsIdle());
    EXPECT_TRUE(enemy->Arrows.empty());

    // Taken again it has its pieces back where they rest.
    engine::SceneObject* again = nullptr;
    // The pool may hand out other idle enemies first, so it is asked until the same object
    // returns, at most 100 times.
    for (int i = 0; i < 100 && again != &enemy->Owner(); ++i)
        again = level.Take(kind.kind, {0.0f, 0.0f, -40.0f});
    ASSERT_EQ(again, &enemy->Owner());
    Spawn({0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, 4.0f});
    EXPECT_TRUE(enemy->Live);
    EXPECT_FLOAT_EQ(enemy->Health, data.startHealth);
    for (std::size_t i = 0; i < kind.pieces; ++i) {
        const engine::Rigidbody& piece = *enemy->ExplosionObjects[i];
        // Everything the fall changed has to be undone: the piece is kinematic and active again,
        // and back under its parent at its stored place.
        EXPECT_TRUE(piece.IsKinematic());
        EXPECT_TRUE(piece.Owner().ActiveSelf());
        EXPECT_EQ(piece.GetTransform().Parent(), enemy->ExplosionObjectParentInfo[i].Get());
        EXPECT_EQ(piece.GetTransform().LocalPosition(), enemy->ExplosionObjectLocalPositionInfo[i]);
    }
}

TEST_P(EnemyTemplateTest, AHitFlashesItNearWhiteAndItsDeathBurstsInItsOwnColour) {
    ASSERT_NE(enemy, nullptr);
    engine::LogCapture quiet; // the level has no money manager to pay the kill
    Spawn({0.0f, 0.0f, 14.0f}, {0.0f, 0.0f, -100.0f});
    level.Run(0.5f);
    ASSERT_TRUE(enemy->hitFlash && enemy->deathBurst);
    const engine::Color own = enemy->orjMaterial->Colour();
    const auto brightness = [](engine::Color c) { return c.r + c.g + c.b; };

    // A light blow, meant to hurt without killing, so that the flash is seen on a living enemy.
    enemy->Damage(1.0f, engine::Vector3::Zero());
    const std::shared_ptr<engine::Material> flash =
        enemy->targetMeshRenderers.front()->GetMaterial();
    ASSERT_TRUE(flash);
    EXPECT_NE(flash, enemy->orjMaterial);
    // White adds up to 3. A body of brightness 1.0 must flash above 2.4, and one of 1.8 above 2.6,
    // so a pale enemy still changes visibly.
    EXPECT_GT(brightness(flash->Colour()), std::fmax(brightness(own) + 0.8f, 2.4f))
        << "near white on every kind";
    // The very same material is expected on each renderer, not just an equal colour.
    for (const auto& renderer : enemy->targetMeshRenderers)
        EXPECT_EQ(renderer->GetMaterial(), flash) << "the whole body flashes";
    level.Run(0.12f);
    for (const auto& renderer : enemy->targetMeshRenderers)
        EXPECT_EQ(renderer->GetMaterial(), enemy->orjMaterial);

    // The light blow before must not have set off the burst; only death does.
    EXPECT_FALSE(enemy->deathBurst->Owner().ActiveSelf());
    enemy->Damage(100000.0f, engine::Vector3::Zero());
    ASSERT_FALSE(enemy->Live);
    const engine::ParticleSystem& burst = *enemy->deathBurst;
    ASSERT_TRUE(burst.Owner().ActiveInHierarchy());
    // No frame has run since the blow, so the particles must be put out at the moment of death.
    EXPECT_GE(burst.ParticleCount(), 12u);
    level.Step();
    for (const engine::ParticleSystem::Particle& particle : burst.Particles()) {
        const engine::Color seen = burst.ColourOf(particle);
        // Alpha is set to 1 before comparing, so a particle that is partly faded still matches;
        // this takes the body's own colour to be opaque.
        EXPECT_EQ((engine::Color{seen.r, seen.g, seen.b, 1.0f}), own);
        // From the body, not from the ground it stands on.
        EXPECT_GT(burst.WorldPosition(particle).y, 0.3f);
    }
    level.Run(1.0f);
    EXPECT_FALSE(burst.Owner().ActiveSelf()) << "done, it is switched off again";
}

// KindName turns each row into a readable test name, which has to be unique, so a kind may stand
// in the table only once.
INSTANTIATE_TEST_SUITE_P(EveryEnemyKind, EnemyTemplateTest, ::testing::ValuesIn(EnemyCases),
                         KindName);

} // namespace
} // namespace content
