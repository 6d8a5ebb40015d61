/*
 * Fills an object pool from small templates and checks how objects leave it, come back and are
 * reset at the end of a level. Fill hands entries to the manager and initialises it; GetObjectById
 * takes the longest idle object of a kind or makes a new one, and deactivating an object queues it
 * again. The manager also lists objects moved away from the pool parent, so that the events ending
 * a level can bring them home. Probe counters on the pooled objects reveal the order of these
 * steps.
 */
#include "services/PoolingManager.h"

#include "core/Callback.h"
#include "core/EventRunner.h"
#include "services/MainManagerHarness.h"

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

using Pool::PoolElement;
using Pool::PoolID;
using Pool::PoolObject;

// Counts what happens to a pooled object and where it sat when it went out.
class Probe : public engine::Component {
public:
    int enables = 0;
    int disables = 0;
    // The parent at the moment of deactivation, which tells whether a move home came before or
    // after it. Null until then, and also for an object at the top level.
    engine::Transform* parentAtDisable = nullptr;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override {
        ++disables;
        parentAtDisable = GetTransform().Parent();
    }
};

// The builder keeps its own copy of the scale because the template runs it after this function has
// returned. Templates are inactive by default; `active` lets a test check that idle objects end up
// inactive either way.
std::shared_ptr<const engine::ObjectTemplate> Pooled(const std::string& name, bool active = false,
                                                     engine::Vector3 scale = {1, 1, 1}) {
    return std::make_shared<const engine::ObjectTemplate>(
        name,
        [scale](engine::SceneObject& root) {
            root.GetTransform().SetLocalScale(scale);
            root.AddComponent<PoolElement>();
            root.AddComponent<Probe>();
        },
        active);
}

// The entry name has to equal the name of its kind, or the manager treats the kind as having no
// pool. The template gets the same name, so a test can tell the kind of an object from its name.
PoolObject Entry(PoolID kind, int count, bool goBack = true, bool activeTemplate = false) {
    return {Pooled(std::string(Pool::PoolIDName(kind)), activeTemplate),
            std::string(Pool::PoolIDName(kind)), count, goBack};
}

// Entries for every kind in PoolID order, `count` objects each.
std::vector<PoolObject> EveryKind(int count, bool goBack = true) {
    std::vector<PoolObject> entries;
    for (int i = 0; i < Pool::PoolIDCount; ++i)
        entries.push_back(Entry(static_cast<PoolID>(i), count, goBack));
    return entries;
}

class PoolingManagerTest : public ::testing::Test {
protected:
    PoolingManagerTest() {
        engine::SceneObject* holder = engine::CreateObject("Pools");
        pools = holder->AddComponent<PoolingManager>();
        parent = engine::CreateObject("PoolParent", &holder->GetTransform());
        pools->poolParent = &parent->GetTransform();
        level = engine::CreateObject("LevelObject");
    }
    // Told that the game is quitting, the pools take nothing back, so objects going out during the
    // teardown are not queued.
    ~PoolingManagerTest() override { pools->OnApplicationQuit(); }

    // The data is set before Initialize, which builds the pools from it. A manager that is already
    // initialised logs an error on another call, so a test fills its pools once.
    void Fill(std::vector<PoolObject> entries) {
        auto data = std::make_shared<Pool::ScriptablePooling>();
        data->poolObjects = std::move(entries);
        pools->poolingData = data;
        pools->Initialize();
    }

    engine::Transform& PoolParent() const { return parent->GetTransform(); }
    // This helper and ProbeOf dereference the result unchecked, so the object must carry the
    // component. Objects from Effect have an element but no Probe.
    static PoolElement& ElementOf(engine::SceneObject* object) {
        return *object->GetComponent<PoolElement>();
    }
    static Probe& ProbeOf(engine::SceneObject* object) { return *object->GetComponent<Probe>(); }

    Testing::MainManagerHarness harness;
    PoolingManager* pools = nullptr;
    engine::SceneObject* parent = nullptr;
    engine::SceneObject* level = nullptr;
};

TEST_F(PoolingManagerTest, StartUpFillsEveryKindInEntryOrder) {
    std::vector<PoolObject> entries;
    // Neighbouring kinds differ in count, return flag and template state, so a mix-up between them
    // shows. Kind 5, for example, gets 5 % 3 + 1 = 3 objects that do not go back, from an inactive
    // template.
    for (int i = 0; i < Pool::PoolIDCount; ++i)
        entries.push_back(Entry(static_cast<PoolID>(i), i % 3 + 1, i % 2 == 0, i % 4 == 0));
    Fill(entries);

    // Sixteen kinds: five rounds of 1 + 2 + 3 and a last 1 make 31 objects.
    ASSERT_EQ(PoolParent().ChildCount(),
              1u + 2u + 3u + 1u + 2u + 3u + 1u + 2u + 3u + 1u + 2u + 3u + 1u + 2u + 3u + 1u);
    for (std::size_t c = 0; c < PoolParent().ChildCount(); ++c) {
        engine::SceneObject& object = PoolParent().GetChild(c)->Owner();
        // Holds for active templates as well, so filling has to switch those objects off.
        EXPECT_FALSE(object.ActiveSelf()) << object.Name();
        const auto kind = static_cast<int>(object.GetComponent<PoolElement>()->PoolId());
        EXPECT_EQ(object.Name(), Pool::PoolIDName(static_cast<PoolID>(kind)));
        EXPECT_EQ(object.GetComponent<PoolElement>()->GoBackOnDisable(), kind % 2 == 0);
    }
    for (int i = 0; i < Pool::PoolIDCount; ++i) {
        const auto kind = static_cast<PoolID>(i);
        EXPECT_EQ(pools->IdleCount(kind), static_cast<std::size_t>(i % 3 + 1))
            << Pool::PoolIDName(kind);
        // Taken after the idle count is read, since each object handed out lowers it.
        engine::SceneObject* taken = pools->GetObjectById(kind, engine::Vector3{1, 2, 3});
        ASSERT_NE(taken, nullptr) << Pool::PoolIDName(kind);
        EXPECT_TRUE(taken->ActiveInHierarchy());
        EXPECT_EQ(ElementOf(taken).PoolId(), kind);
        EXPECT_EQ(taken->GetTransform().Position(), (engine::Vector3{1, 2, 3}));
        EXPECT_EQ(taken->GetTransform().Parent(), &PoolParent()) << "a taken object stays put";
    }
    // A value outside the enumeration has to count as an empty kind.
    EXPECT_FALSE(pools->IsInitialized() && pools->IdleCount(static_cast<PoolID>(99)) != 0);
}

TEST_F(PoolingManagerTest, DeactivatedObjectsComeBackAndTheLongestIdleGoesFirst) {
    // The first two entries hold no objects and keep the list in PoolID order.
    Fill({Entry(PoolID::Currency, 0), Entry(PoolID::Dollar, 0), Entry(PoolID::Arrow, 2)});
    engine::SceneObject* first = pools->GetObjectById(PoolID::Arrow);
    engine::SceneObject* second = pools->GetObjectById(PoolID::Arrow);
    ASSERT_NE(first, second);
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 0u);

    // Both arrows are out, so the order of the queue now depends on the returns alone: second goes
    // back before first and is handed out before it. Deactivator counts as a return just like
    // SetActive(false).
    second->SetActive(false);
    ElementOf(first).Deactivator();
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 2u);
    EXPECT_TRUE(ElementOf(first).IsIdle());

    EXPECT_EQ(pools->GetObjectById(PoolID::Arrow), second);
    EXPECT_EQ(pools->GetObjectById(PoolID::Arrow), first);
    EXPECT_EQ(PoolParent().ChildCount(), 2u) << "nothing new was made";
    // One activation for each time it was handed out, so filling the pool did not enable it.
    EXPECT_EQ(ProbeOf(first).enables, 2);
}

TEST_F(PoolingManagerTest, AnEmptyPoolGrowsByOneAndReusesWhatComesBack) {
    Fill({Entry(PoolID::Currency, 0), Entry(PoolID::Dollar, 1)});

    // The entry holds no objects, so the first request already has to make one.
    engine::SceneObject* made = pools->GetObjectById(PoolID::Currency, engine::Vector3{0, 0, 5});
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ActiveInHierarchy());
    EXPECT_EQ(made->GetTransform().Parent(), &PoolParent());
    EXPECT_EQ(made->GetTransform().Position(), (engine::Vector3{0, 0, 5}));
    EXPECT_EQ(ElementOf(made).PoolId(), PoolID::Currency);
    EXPECT_TRUE(ElementOf(made).GoBackOnDisable());
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 0u) << "a new object joins on its return";
    made->SetActive(false);
    EXPECT_EQ(pools->GetObjectById(PoolID::Currency), made);

    engine::SceneObject* pooled = pools->GetObjectById(PoolID::Dollar);
    // The only pooled dollar is out by now, so this one is newly made.
    engine::SceneObject* grown = pools->GetObjectById(PoolID::Dollar);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(pooled, grown);
    // One currency object, the pooled dollar and the grown one.
    EXPECT_EQ(PoolParent().ChildCount(), 3u);
}

TEST_F(PoolingManagerTest, AGrownObjectKeepsTheTemplatesScaleUnderAScaledParent) {
    PoolParent().SetLocalScale({2, 2, 2});
    // Under a parent scaled by 2, a world scale of 3 needs a local scale of 1.5. Copying the
    // template's local scale unchanged would give 6.
    Fill({{Pooled("Coin", true, {3, 3, 3}), "Currency", 0, true}});
    const engine::Quaternion turned = engine::Quaternion::Euler({0, 90, 0});

    engine::SceneObject* made = pools->GetObjectById(PoolID::Currency, {4, 0, 0}, turned);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->ActiveInHierarchy());
    EXPECT_NEAR(made->GetTransform().LossyScale().x, 3.0f, 1e-4f);
    EXPECT_NEAR(made->GetTransform().Position().x, 4.0f, 1e-4f);
    // A turn of 90 degrees about y points the forward axis along x.
    EXPECT_NEAR(made->GetTransform().Forward().x, 1.0f, 1e-4f);
}

TEST_F(PoolingManagerTest, AKindWithoutANamedEntryHasNothingToHandOut) {
    // There are three ways to have no pool here: an entry in the right place with the wrong name,
    // a kind past the end of the list, and a value outside the enumeration. Each request returns
    // null and logs one error.
    PoolObject misnamed = Entry(PoolID::Dollar, 0);
    misnamed.poolName = "Dollars";
    Fill({Entry(PoolID::Currency, 0), misnamed});
    engine::LogCapture log;

    EXPECT_EQ(pools->GetObjectById(PoolID::Dollar), nullptr);
    EXPECT_EQ(pools->GetObjectById(PoolID::TrajectorySphere), nullptr);
    EXPECT_EQ(pools->GetObjectById(static_cast<PoolID>(40)), nullptr);
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("Dollar pool is empty", engine::LogLevel::Error));
}

TEST_F(PoolingManagerTest, ATemplateWithoutAPoolElementIsReported) {
    auto bare = std::make_shared<const engine::ObjectTemplate>(
        "Bare", [](engine::SceneObject&) {}, false);
    engine::LogCapture log;
    Fill({{bare, "Currency", 2, true}});

    EXPECT_TRUE(log.Contains("'Bare'", engine::LogLevel::Error));
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 0u);
    // An empty queue would normally grow, but an object without an element cannot be pooled, so
    // the request yields null.
    EXPECT_EQ(pools->GetObjectById(PoolID::Currency), nullptr);
}

TEST_F(PoolingManagerTest, PlacementOverloadsPutTheObjectWhereAsked) {
    Fill(EveryKind(1));
    engine::SceneObject* marker = engine::CreateObject("Marker", &level->GetTransform());
    // The marker is turned so that a copied rotation can be told from the identity: forward
    // becomes (1, 0, 0).
    marker->GetTransform().SetPositionAndRotation({3, 0, 7}, engine::Quaternion::Euler({0, 90, 0}));

    engine::SceneObject* atMarker = pools->GetObjectById(PoolID::Arrow, marker->GetTransform());
    EXPECT_EQ(atMarker->GetTransform().Position(), (engine::Vector3{3, 0, 7}));
    EXPECT_NEAR(atMarker->GetTransform().Forward().x, 1.0f, 1e-4f);

    engine::SceneObject* scaled =
        pools->GetObjectById(PoolID::Dollar, {0, 1, 0}, engine::Quaternion::Identity(), {0, 0, 0});
    // A scale of zero is applied as given and not taken to mean that none was asked for.
    EXPECT_EQ(scaled->GetTransform().LocalScale(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(ProbeOf(scaled).enables, 1);

    engine::SceneObject* effect = pools->GetParticleById(PoolID::ArrowHit, marker->GetTransform());
    EXPECT_EQ(effect->GetTransform().Position(), (engine::Vector3{3, 0, 7}));
    // From a transform, an effect takes the position only; the arrow above took the marker's
    // rotation as well.
    EXPECT_EQ(effect->GetTransform().Rotation(), engine::Quaternion::Identity());
    EXPECT_EQ(effect->GetTransform().Parent(), &PoolParent()) << "no parentInfo, no move";
}

// A quiet emitter that only plays when told, on the root or on a part.
std::shared_ptr<const engine::ObjectTemplate> Effect(const std::string& name, bool onPart) {
    return std::make_shared<const engine::ObjectTemplate>(
        name,
        [onPart](engine::SceneObject& root) {
            root.AddComponent<PoolElement>();
            // With the emitter on a child, looking at the root alone would not find it.
            engine::SceneObject& holder =
                onPart ? *engine::CreateObject("Sparks", &root.GetTransform()) : root;
            engine::ParticleSystem::Settings settings;
            // An emitter that started on activation would hide whether GetParticleById had started
            // it.
            settings.playOnEnable = false;
            holder.AddComponent<engine::ParticleSystem>()->SetSettings(settings);
        },
        false);
}

TEST_F(PoolingManagerTest, EffectsAreHandedOutPlaying) {
    Fill({Entry(PoolID::Currency, 0),
          Entry(PoolID::Dollar, 0),
          Entry(PoolID::Arrow, 0),
          {Effect("Bomb", false), "BombExplosion", 2, true},
          {Effect("Fire", true), "FireExplosion", 1, true}});
    // The search includes inactive objects, because the fire is looked at again after it was
    // switched off.
    auto particlesOf = [](engine::SceneObject* object) {
        return object->GetComponentInChildren<engine::ParticleSystem>(true);
    };

    // The plain request is the comparison: it hands out the same kind of effect without playing
    // it.
    engine::SceneObject* plain = pools->GetObjectById(PoolID::BombExplosion);
    EXPECT_FALSE(particlesOf(plain)->IsPlaying());
    engine::SceneObject* bomb =
        pools->GetParticleById(PoolID::BombExplosion, {0, 0, 4}, {1, 1, 1}, nullptr);
    EXPECT_TRUE(particlesOf(bomb)->IsPlaying());
    engine::SceneObject* fire =
        pools->GetParticleById(PoolID::FireExplosion, {0, 0, 4}, {1, 1, 1}, {0, 90, 0}, nullptr);
    EXPECT_TRUE(particlesOf(fire)->IsPlaying()) << "an emitter on a part plays too";

    fire->SetActive(false);
    EXPECT_FALSE(particlesOf(fire)->IsPlaying());
    // The pool holds a single fire, so this is the object switched off above, which has to start
    // again on its second use.
    EXPECT_TRUE(particlesOf(pools->GetParticleById(PoolID::FireExplosion, parent->GetTransform()))
                    ->IsPlaying());
}

TEST_F(PoolingManagerTest, PlacementFollowsAPoolParentThatMoved) {
    Fill(EveryKind(2));
    const engine::Vector3 target{1, 2, 3};
    // The second home also turns the parent, by 45 * 5 = 225 degrees. Position and rotation are
    // asked for in world space, so neither may change where the arrow ends up.
    for (engine::Vector3 home : {engine::Vector3{0, 0, 0}, engine::Vector3{5, 0, -4}}) {
        PoolParent().SetPositionAndRotation(home, engine::Quaternion::Euler({0, 45 * home.x, 0}));
        engine::SceneObject* arrow =
            pools->GetObjectById(PoolID::Arrow, target, engine::Quaternion::Identity());
        EXPECT_NEAR(engine::Vector3::Distance(arrow->GetTransform().Position(), target), 0, 1e-4f)
            << "pool parent at x " << home.x;
        EXPECT_NEAR(arrow->GetTransform().Forward().z, 1.0f, 1e-4f);
        // Back in the pool before the parent moves, so the idle arrows travel with it.
        arrow->SetActive(false);
    }
}

TEST_F(PoolingManagerTest, AnEffectWithParentInfoMovesUnderThatParentAndIsTracked) {
    Fill(EveryKind(1));
    engine::SceneObject* body = engine::CreateObject("Body", &level->GetTransform());
    engine::SceneObject* fxPoint = engine::CreateObject("FxPoint", &body->GetTransform());
    body->GetTransform().SetPosition({10, 0, 0});

    engine::SceneObject* fire = pools->GetParticleById(
        PoolID::FireContinuousFx, {1, 2, 3}, {2, 2, 2}, {-90, 0, 0}, &fxPoint->GetTransform());
    ASSERT_NE(fire, nullptr);
    // The effect goes under the parent of the transform passed in, not under that transform:
    // fxPoint is given and body receives it.
    EXPECT_EQ(fire->GetTransform().Parent(), &body->GetTransform());
    EXPECT_NEAR(fire->GetTransform().Position().y, 2.0f, 1e-4f) << "world position kept";
    EXPECT_NEAR(fire->GetTransform().LossyScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(fire->GetTransform().Up().z, -1.0f, 1e-4f) << "world Euler angles (-90, 0, 0)";
    // Handing out the effect was itself a move away from the pool parent, so it is recorded like
    // one made by a test.
    ASSERT_EQ(pools->ParentsChangedPoolObjects().size(), 1u);
    EXPECT_EQ(pools->ParentsChangedPoolObjects()[0].Get(), &ElementOf(fire));
}

TEST_F(PoolingManagerTest, ParentChangesAwayFromThePoolParentAreRecordedEachTime) {
    Fill(EveryKind(2));
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    engine::SceneObject* enemy = engine::CreateObject("Enemy", &level->GetTransform());

    arrow->GetTransform().SetParent(&enemy->GetTransform());
    harness.Step();
    // Having no parent at all counts as being away from the pool parent too.
    arrow->GetTransform().SetParent(nullptr);
    harness.Step();
    arrow->GetTransform().SetParent(&PoolParent());
    harness.Step();
    harness.Step();

    const auto& changed = pools->ParentsChangedPoolObjects();
    ASSERT_EQ(changed.size(), 2u) << "under the enemy, then at the top; not back home";
    EXPECT_EQ(changed[0].Get(), &ElementOf(arrow));
    EXPECT_EQ(changed[1].Get(), &ElementOf(arrow));
}

TEST_F(PoolingManagerTest, EveryMoveIsRecordedAsItHappensWithoutWaitingForAFrame) {
    Fill(EveryKind(2));
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    engine::SceneObject* idle = &PoolParent().GetChild(0)->Owner();
    ASSERT_TRUE(ElementOf(idle).IsIdle());
    engine::SceneObject* enemy = engine::CreateObject("Enemy", &level->GetTransform());

    arrow->GetTransform().SetParent(&enemy->GetTransform());
    arrow->GetTransform().SetParent(&level->GetTransform());
    // Coming home adds no entry, and it does not take back the two made before.
    arrow->GetTransform().SetParent(&PoolParent());
    idle->GetTransform().SetParent(&level->GetTransform()); // an idle one counts as well

    // A reference to the manager's own list, so the last check would see an entry added by the
    // frame.
    const auto& changed = pools->ParentsChangedPoolObjects();
    ASSERT_EQ(changed.size(), 3u) << "under the enemy, under the level; not back home";
    EXPECT_EQ(changed[0].Get(), &ElementOf(arrow));
    EXPECT_EQ(changed[1].Get(), &ElementOf(arrow));
    EXPECT_EQ(changed[2].Get(), &ElementOf(idle));
    harness.Step();
    EXPECT_EQ(changed.size(), 3u) << "a frame adds nothing";
}

// Moved under an object that is switched off, the arrow goes out with the move.
TEST_F(PoolingManagerTest, AnObjectSwitchedOffByAMoveGoesBackAndComesHomeOnce) {
    Fill(EveryKind(1));
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    engine::SceneObject* sleeping = engine::CreateObject("Sleeping", &level->GetTransform());
    sleeping->SetActive(false);

    // The arrow's own active flag is still set, but under an inactive parent it goes out during
    // this call. The return has to clear the flag, or the arrow would come alive again under the
    // active pool parent.
    arrow->GetTransform().SetParent(&sleeping->GetTransform());

    EXPECT_EQ(ProbeOf(arrow).parentAtDisable, &sleeping->GetTransform());
    EXPECT_TRUE(ElementOf(arrow).IsIdle());
    EXPECT_FALSE(arrow->ActiveSelf()) << "waits inactive, not alive under its old parent";
    EXPECT_EQ(arrow->GetTransform().Parent(), &PoolParent());
    ASSERT_EQ(pools->ParentsChangedPoolObjects().size(), 1u) << "the way home is not a stray";
    EXPECT_EQ(pools->ParentsChangedPoolObjects()[0].Get(), &ElementOf(arrow));
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 1u);

    // The arrow is still listed as moved, so the reset meets an object that is already idle. It
    // must neither queue it a second time nor deactivate it again.
    Events::EventRunner::LevelFinish();
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 1u) << "queued once";
    EXPECT_EQ(ProbeOf(arrow).disables, 1);
    EXPECT_EQ(pools->GetObjectById(PoolID::Arrow), arrow);
    EXPECT_TRUE(arrow->ActiveInHierarchy());
}

TEST_F(PoolingManagerTest, AnElementPlacedByHandIsRecordedOnlyWhenMoved) {
    Fill(EveryKind(1));
    // The hand-placed element was not made by these pools, so it reaches them through the main
    // manager.
    harness.main->SetPoolingManager(pools);
    engine::SceneObject* placed = engine::CreateObject("Placed", &level->GetTransform());
    placed->AddComponent<PoolElement>()->Initialize(true, PoolID::Currency);

    placed->SetActive(false); // back to the main manager's pools, from where it was put
    // Its starting place under the level was never a move, and neither is the way into the pool
    // counted as one.
    EXPECT_TRUE(pools->ParentsChangedPoolObjects().empty());
    EXPECT_TRUE(ElementOf(placed).IsIdle());
    EXPECT_EQ(placed->GetTransform().Parent(), &PoolParent());

    engine::SceneObject* taken = pools->GetObjectById(PoolID::Currency);
    ASSERT_NE(taken, placed) << "the pool's own coin was queued first";
    EXPECT_EQ(pools->GetObjectById(PoolID::Currency), placed);
    // Once it has been through the pool, a move away is recorded as for the pool's own objects.
    placed->GetTransform().SetParent(&level->GetTransform());
    ASSERT_EQ(pools->ParentsChangedPoolObjects().size(), 1u);
    EXPECT_EQ(pools->ParentsChangedPoolObjects()[0].Get(), &ElementOf(placed));
}

// A type of this file, so that the parameter prints as its event's name.
struct LevelEnd {
    EventTypes type;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// LevelEnd. It serves failure messages and, through PrintToString, the names of the test cases.
void PrintTo(LevelEnd end, std::ostream* out) {
    *out << EventTypeName(end.type);
}

class PoolResetTest : public PoolingManagerTest, public ::testing::WithParamInterface<LevelEnd> {
protected:
    // Any parameter other than LevelRestart raises LevelFinish, so another event in the list of
    // values would need its own branch here.
    void Raise() {
        if (GetParam().type == EventTypes::LevelRestart)
            Events::EventRunner::LevelRestart();
        else
            Events::EventRunner::LevelFinish();
    }
};

TEST_P(PoolResetTest, TheEndOfALevelTakesEveryObjectBack) {
    std::vector<PoolObject> entries = EveryKind(3);
    // Lightning is the one kind here that does not return when it is deactivated.
    entries[static_cast<int>(PoolID::Lightning)].goBackOnDisable = false;
    Fill(entries);
    engine::SceneObject* enemy = engine::CreateObject("Enemy", &level->GetTransform());

    // The three arrows cover the places an object can be in at a reset: still at home, moved in an
    // earlier frame, and moved in the same frame.
    engine::SceneObject* lying = pools->GetObjectById(PoolID::Arrow);
    engine::SceneObject* stuck = pools->GetObjectById(PoolID::Arrow);
    stuck->GetTransform().SetParent(&enemy->GetTransform());
    harness.Step();
    engine::SceneObject* justStuck = pools->GetObjectById(PoolID::Arrow);
    justStuck->GetTransform().SetParent(&enemy->GetTransform()); // in the frame of the reset
    engine::SceneObject* flash = pools->GetObjectById(PoolID::Lightning);
    engine::SceneObject* idle = pools->GetObjectById(PoolID::Dollar);
    // Returned before the reset, so the count of three dollars below would be exceeded if the
    // reset queued it again.
    idle->SetActive(false);

    Raise();

    for (engine::SceneObject* arrow : {lying, stuck, justStuck}) {
        EXPECT_FALSE(arrow->ActiveSelf());
        EXPECT_EQ(arrow->GetTransform().Parent(), &PoolParent());
        EXPECT_EQ(ProbeOf(arrow).parentAtDisable, &PoolParent())
            << "moved home before it was deactivated";
        EXPECT_TRUE(ElementOf(arrow).IsIdle());
    }
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 3u);
    EXPECT_EQ(pools->IdleCount(PoolID::Dollar), 3u);
    EXPECT_EQ(ProbeOf(idle).disables, 1) << "an idle object is left alone";
    EXPECT_TRUE(pools->ParentsChangedPoolObjects().empty());
    EXPECT_EQ(enemy->GetTransform().ChildCount(), 0u);

    EXPECT_FALSE(flash->ActiveSelf());
    EXPECT_FALSE(ElementOf(flash).IsIdle()) << "a kind that does not go back is lost";
    // Three were made and one is out for good. The loop takes the two that are left and then lets
    // the pool grow by one, and none of these may be the lost flash.
    EXPECT_EQ(pools->IdleCount(PoolID::Lightning), 2u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(pools->GetObjectById(PoolID::Lightning), flash);
}

TEST_P(PoolResetTest, TheResetIsSubscribedOnceToEachEndOfLevel) {
    Fill(EveryKind(0));
    // Callbacks for the same method and object compare equal, so one built here can be counted
    // among those subscribed.
    const auto reset = Events::Callback::Of<&PoolingManager::ResetPool>(*pools);
    const auto& callbacks = harness.Bus().Callbacks(GetParam().type);
    EXPECT_EQ(std::count(callbacks.begin(), callbacks.end(), reset), 1);
    const auto& success = harness.Bus().Callbacks(EventTypes::LevelSuccess);
    // A success alone must not empty the level; the reset is tied to a restart and a finish.
    EXPECT_EQ(std::count(success.begin(), success.end(), reset), 0);
}

// The last argument names each case after its event. GoogleTest allows only letters, digits and
// underscores there, so the event names have to keep to them.
INSTANTIATE_TEST_SUITE_P(EndsOfALevel, PoolResetTest,
                         ::testing::Values(LevelEnd{EventTypes::LevelRestart},
                                           LevelEnd{EventTypes::LevelFinish}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

// A pooled effect burning on a pooled enemy goes out with the enemy.
TEST_F(PoolingManagerTest, AnObjectThatWentOutWithItsParentComesBackUsable) {
    Fill(EveryKind(1));
    engine::SceneObject* enemy = pools->GetObjectById(PoolID::EnemyLevel1);
    engine::SceneObject* fire = pools->GetObjectById(PoolID::FireContinuousFx);
    fire->GetTransform().SetParent(&enemy->GetTransform());

    // The fire goes out through its parent while its own flag is still set. Both objects return
    // within this call, and the fire has to leave the enemy, or it would be handed out under
    // whatever state the enemy is in.
    enemy->SetActive(false);

    EXPECT_TRUE(ElementOf(fire).IsIdle());
    EXPECT_FALSE(fire->ActiveSelf());
    EXPECT_EQ(fire->GetTransform().Parent(), &PoolParent());
    EXPECT_EQ(pools->GetObjectById(PoolID::EnemyLevel1), enemy);
    EXPECT_EQ(pools->GetObjectById(PoolID::FireContinuousFx), fire);
    EXPECT_TRUE(fire->ActiveInHierarchy()) << "handed out alive, not under a sleeping enemy";
    EXPECT_EQ(enemy->GetTransform().ChildCount(), 0u);
}

// Lets go of what the enemy carries, which needs a re-parent.
class CloseOnReturn : public Pool::PoolReturnHook {
public:
    std::vector<std::string>* journal = nullptr;
    PoolingManager* pools = nullptr;

    void SpecialGoToPoolAction() override {
        // The idle count is noted before anything else, as it shows whether the owner has already
        // joined its queue.
        journal->push_back("close, idle enemies: " +
                           std::to_string(pools->IdleCount(PoolID::EnemyLevel2)));
        // Taking child 0 each time works because every detached child leaves the list; a rising
        // index would skip some.
        while (GetTransform().ChildCount() > 0)
            GetTransform().GetChild(0)->SetParent(nullptr);
    }
};

TEST_F(PoolingManagerTest, TheReturnHookRunsBeforeTheObjectJoinsItsQueue) {
    Fill(EveryKind(1));
    std::vector<std::string> journal;
    engine::SceneObject* enemy = pools->GetObjectById(PoolID::EnemyLevel2);
    auto* hook = enemy->AddComponent<CloseOnReturn>();
    hook->journal = &journal;
    hook->pools = pools;
    ElementOf(enemy).specialGoToPool = hook;
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    arrow->GetTransform().SetParent(&enemy->GetTransform());

    engine::LogCapture log;
    // The kind has one object and it is out, so the 0 in the journal shows that the hook ran
    // first, and the count of 1 afterwards that the enemy was queued after it.
    enemy->SetActive(false);

    EXPECT_FALSE(log.HasErrors()) << "the hook may re-parent";
    EXPECT_EQ(journal, std::vector<std::string>{"close, idle enemies: 0"});
    EXPECT_EQ(pools->IdleCount(PoolID::EnemyLevel2), 1u);
    EXPECT_EQ(enemy->GetTransform().ChildCount(), 0u);
    // The hook left the arrow at the top level, and from there it still finds its way to the pool.
    EXPECT_TRUE(ElementOf(arrow).IsIdle());
    EXPECT_FALSE(arrow->ActiveSelf()) << "the freed arrow waits inactive";
    EXPECT_EQ(arrow->GetTransform().Parent(), &PoolParent());
}

TEST_F(PoolingManagerTest, ExplicitReturnsQueueWithoutDoubling) {
    Fill(EveryKind(1));
    engine::SceneObject* coin = pools->GetObjectById(PoolID::Currency);
    coin->GetTransform().SetParent(&level->GetTransform());
    // With the object alone, the call moves it home and queues it but leaves it active. The
    // overload that also takes a kind, used for the dollar, deactivates it.
    pools->GoBackToPool(*coin);
    EXPECT_TRUE(coin->ActiveSelf()) << "returned as it is";
    EXPECT_EQ(coin->GetTransform().Parent(), &PoolParent());
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 1u);

    // Two more returns of a coin that is already idle, one through its element and one by
    // deactivation; neither may add a place in the queue.
    pools->GoBackToPool(ElementOf(coin));
    coin->SetActive(false);
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 1u) << "one object, one place in the queue";

    engine::SceneObject* dollar = pools->GetObjectById(PoolID::Dollar);
    pools->GoBackToPool(PoolID::Dollar, *dollar);
    EXPECT_FALSE(dollar->ActiveSelf());
    EXPECT_EQ(pools->IdleCount(PoolID::Dollar), 1u);
    EXPECT_EQ(pools->GetObjectById(PoolID::Dollar), dollar);
    // The dollar is out again, so a new one has to be made. A second place in the queue would have
    // handed out the same object twice.
    EXPECT_NE(pools->GetObjectById(PoolID::Dollar), dollar);
}

TEST_F(PoolingManagerTest, OnlyDeactivatingTheObjectSendsItBack) {
    Fill(EveryKind(1));
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    // The object stays active here and only the component is switched off, so the element has to
    // tell the two apart.
    ElementOf(arrow).SetEnabled(false);
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 0u) << "a disabled element is not a return";

    engine::SceneObject* dot = pools->GetObjectById(PoolID::TrajectorySphere);
    engine::LogCapture log;
    engine::Destroy(dot);
    // Lets the destruction take effect before the counts are read.
    harness.Step();
    EXPECT_EQ(pools->IdleCount(PoolID::TrajectorySphere), 0u) << "destroyed, not returned";
    EXPECT_TRUE(log.Contains("element Destroyed : TrajectorySphere", engine::LogLevel::Info));
}

TEST_F(PoolingManagerTest, IdleObjectsThatWereDestroyedAreSkipped) {
    Fill(EveryKind(2));
    // Children lie in entry order, two for each kind, so the first two are the currency objects.
    engine::SceneObject* first = &PoolParent().GetChild(0)->Owner();
    ASSERT_EQ(ElementOf(first).PoolId(), PoolID::Currency);
    engine::SceneObject* second = &PoolParent().GetChild(1)->Owner();
    engine::LogCapture log;
    // Destroyed at once while still queued, at the front. The count must leave it out and the next
    // request must pass over it.
    engine::DestroyNow(first);

    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 1u);
    EXPECT_EQ(pools->GetObjectById(PoolID::Currency), second);
    EXPECT_NE(pools->GetObjectById(PoolID::Currency), nullptr) << "then it grows";
}

TEST_F(PoolingManagerTest, NothingComesBackOnceTheGameIsQuitting) {
    Fill(EveryKind(1));
    engine::SceneObject* arrow = pools->GetObjectById(PoolID::Arrow);
    // The fixture's destructor makes this call again, so it has to bear being repeated.
    pools->OnApplicationQuit();
    // The notice also reaches an arrow that is out of the pool, and the return is refused although
    // its kind normally goes back.
    EXPECT_TRUE(ElementOf(arrow).IsApplicationQuitting());
    arrow->SetActive(false);
    EXPECT_EQ(pools->IdleCount(PoolID::Arrow), 0u);
}

TEST_F(PoolingManagerTest, StartsUpOnceAndNeedsItsData) {
    engine::LogCapture log;
    // A start without data fails but leaves the manager uninitialised, so the Fill below can still
    // start it.
    pools->Initialize();
    EXPECT_TRUE(log.Contains("no pooling data", engine::LogLevel::Error));
    EXPECT_FALSE(pools->IsInitialized());

    Fill(EveryKind(1));
    // Drops what was logged so far, so the next check sees only the repeated call.
    log.Clear();
    pools->Initialize();
    EXPECT_TRUE(log.HasErrors());
    // Still one object for each kind: the refused call made no second set.
    EXPECT_EQ(PoolParent().ChildCount(), static_cast<std::size_t>(Pool::PoolIDCount));
    const auto reset = Events::Callback::Of<&PoolingManager::ResetPool>(*pools);
    const auto& callbacks = harness.Bus().Callbacks(EventTypes::LevelRestart);
    EXPECT_EQ(std::count(callbacks.begin(), callbacks.end(), reset), 1);
}

TEST_F(PoolingManagerTest, TheTestObjectIsTakenFromTheChosenKind) {
    Fill(EveryKind(1));
    pools->testPoolId = PoolID::EnemyGiantLevel6;
    pools->GetTestObject();
    // The call hands nothing to the test, so the idle counts show which kind it took from.
    EXPECT_EQ(pools->IdleCount(PoolID::EnemyGiantLevel6), 0u);
    EXPECT_EQ(pools->IdleCount(PoolID::Currency), 1u);
}

} // namespace
} // namespace Kel::Managers
