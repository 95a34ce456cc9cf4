/*
 * Tests how an instance takes on an object's settings, how it enters and leaves the lists that
 * refer to it, and how its sprite, bounding box, skeleton and physics body follow later changes. A
 * fake world supplies sprites and objects and records what reaches the collision tree. The central
 * rule is that changing the object takes effect in two steps: the settings are copied at once,
 * while the object's lists and the depth order wait for Instance_Resort. Deleting an instance
 * between those steps must still remove it from wherever it is filed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "core/fake_skeleton.h"
#include "core/instance.h"
#include "core/core_settings.h"
#include "instance_world.h"
#include "runner/app/game_pass.h"
#include "runner/load/object_model_service.h"
#include "runner/instances/instance_changes.h"
#include "runner/instances/instance_geometry.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/instances/instances_state.h"
#include "runner/instances/physics_body_service.h"
#include "runner/objects/frame_events.h"
#include "runner/rooms/room.h"

namespace {

using instance_test::FakeSkeleton;
using instance_test::FakeWorld;
using instance_test::MakeInstance;

// Starts a fresh game pass before and after each test. The current room is cleared first on the
// way out, so no later test finds a pointer to a room that was local to an earlier one.
class InstanceLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { GamePass_Begin(); }
    void TearDown() override
    {
        GameState_SetCurrentRoom(nullptr);
        GamePass_Begin();
    }

    FakeWorld world;
};

TEST_F(InstanceLifecycleTest, TakesTheObjectsSettingsAndJoinsItsLists)
{
    world.AddSprite(4, 8, 8, {0, 0, 7, 7}, 0, 0, 3);
    // The flags 0b101 make the instance solid and persistent but not visible. Mask 9 is taken over
    // as a plain index, although no such sprite was added.
    world.AddObject(2, 4, -50.0f, 0b101).maskIndex = 9;
    auto instance = MakeInstance(0, 0, 100001, 2, true);
    EXPECT_EQ(instance->object, world.ObjectOf(2));
    EXPECT_EQ(instance->objectIndex, 2);
    EXPECT_EQ(instance->spriteIndex, 4);
    EXPECT_EQ(instance->maskIndex, 9);
    EXPECT_EQ(instance->depth, -50.0f);
    EXPECT_TRUE(instance->solid);
    EXPECT_FALSE(instance->visible);
    EXPECT_TRUE(instance->persistent);
    EXPECT_EQ(world.Listed(2), std::vector<CInstance*>{instance.get()});

    // With false as the last argument the instance still has its object but is not filed under it,
    // so the list keeps its single entry.
    auto unlisted = MakeInstance(0, 0, 100002, 2, false);
    EXPECT_EQ(world.Listed(2).size(), 1u);

    instance.reset();
    EXPECT_TRUE(world.Listed(2).empty());
}

// The index is stored even though nothing is found for it, and the object pointer becomes null.
// The instance still leaves the lists of its former object.
TEST_F(InstanceLifecycleTest, AnObjectIndexWithoutObjectLeavesSpriteAndMaskAlone)
{
    world.AddObject(1, -1, 0, 0);
    auto instance = MakeInstance(0, 0, 100001, 1, true);
    // Values that differ from the object's -1, so that an overwrite would show.
    instance->spriteIndex = 3;
    instance->maskIndex = 5;
    Instance_SetObject(*instance, 77, true);
    EXPECT_EQ(instance->objectIndex, 77);
    EXPECT_EQ(instance->object, nullptr);
    EXPECT_EQ(instance->spriteIndex, 3);
    EXPECT_EQ(instance->maskIndex, 5);
    EXPECT_TRUE(world.Listed(1).empty());
}

TEST_F(InstanceLifecycleTest, SpriteChangeRestartsTheImageOnlyPastTheLastFrame)
{
    world.AddSprite(1, 4, 4, {0, 0, 3, 3}, 0, 0, 3);
    auto instance = MakeInstance(0, 0);
    // The image restarts when its index is at or past the frame count. Sprite 1 has 3 frames, so
    // 2.9 stays and 3.0 becomes 0. The missing sprite 99 counts as having no frames, so 0.5
    // becomes 0. Negative indices are below either count and stay.
    struct Case {
        int32_t sprite;
        float imageIndex;
        float expected;
    } cases[] = {{1, 2.9f, 2.9f}, {1, 3.0f, 0.0f}, {1, -1.0f, -1.0f}, {99, 0.5f, 0.0f}, {99, -1.0f, -1.0f}};
    for (const Case& c : cases) {
        instance->imageIndex = c.imageIndex;
        // Cleared in each round, because the box must be marked even when the same sprite is set
        // again, as in the second and third cases.
        instance->bboxDirty = false;
        Instance_SetSprite(*instance, c.sprite);
        EXPECT_EQ(instance->imageIndex, c.expected) << c.sprite << " " << c.imageIndex;
        EXPECT_EQ(instance->spriteIndex, c.sprite);
        EXPECT_TRUE(instance->bboxDirty);
    }
}

TEST_F(InstanceLifecycleTest, GeometrySettersMarkTheBoxOnlyOnAChange)
{
    // `unchanged` equals what an instance made at (5, 6) already has: scale 1, angle 0, mask -1.
    // Each position row keeps the other coordinate fixed, so only one of them is tested.
    struct Setter {
        const char* name;
        void (*apply)(CInstance&, float);
        float unchanged;
        float changed;
    } setters[] = {
        {"position x", [](CInstance& i, float v) { Instance_SetPosition(i, v, 6); }, 5, 7},
        {"position y", [](CInstance& i, float v) { Instance_SetPosition(i, 5, v); }, 6, 8},
        {"xscale", [](CInstance& i, float v) { Instance_SetXScale(i, v); }, 1, 2},
        {"yscale", [](CInstance& i, float v) { Instance_SetYScale(i, v); }, 1, -1},
        {"angle", [](CInstance& i, float v) { Instance_SetAngle(i, v); }, 0, 45},
        {"mask", [](CInstance& i, float v) { Instance_SetMaskIndex(i, static_cast<int32_t>(v)); }, -1, 3},
    };
    for (const Setter& s : setters) {
        auto fresh = MakeInstance(5, 6);
        fresh->bboxDirty = false;
        // Making the instance may have touched the tree already, so counting starts here. A real
        // change must then report exactly once.
        world.tree.dirtyCount = 0;
        s.apply(*fresh, s.unchanged);
        EXPECT_FALSE(fresh->bboxDirty) << s.name;
        EXPECT_EQ(world.tree.dirtyCount, 0) << s.name;
        s.apply(*fresh, s.changed);
        EXPECT_TRUE(fresh->bboxDirty) << s.name;
        EXPECT_EQ(world.tree.dirtyCount, 1) << s.name;
    }
}

TEST_F(InstanceLifecycleTest, ChangeObjectTakesSettingsNowAndRefilesOnResort)
{
    world.AddSprite(1, 4, 4, {0, 0, 3, 3}, 0, 0);
    world.AddSprite(2, 4, 4, {0, 0, 3, 3}, 0, 0);
    world.AddObject(10, 1, 5.0f, 0b010);
    world.AddObject(20, 2, -5.0f, 0b001);
    auto instance = MakeInstance(0, 0, 100001, 10, true);

    Instance_ChangeObject(*instance, 20);
    EXPECT_EQ(instance->objectIndex, 20);
    EXPECT_EQ(instance->spriteIndex, 2);
    EXPECT_EQ(instance->depth, -5.0f);
    EXPECT_TRUE(instance->solid);
    EXPECT_FALSE(instance->visible);
    // Remembers whose lists still hold the instance. Instance_Resort needs it to take the instance
    // out of them, and clears it afterwards.
    EXPECT_EQ(instance->previousObject, world.ObjectOf(10));
    // The change is queued twice over, for the new object and for the new depth, since each needs
    // its own re-filing.
    EXPECT_TRUE(InstanceChanges_HoldsObjectChanged(instance.get()));
    EXPECT_TRUE(InstanceChanges_HoldsDepthChanged(instance.get()));
    // Until the re-filing, the instance stays in its old object's lists.
    EXPECT_EQ(world.Listed(10).size(), 1u);

    Instance_Resort(*instance);
    EXPECT_EQ(instance->previousObject, nullptr);
    EXPECT_TRUE(world.Listed(10).empty());
    EXPECT_EQ(world.Listed(20), std::vector<CInstance*>{instance.get()});
}

TEST_F(InstanceLifecycleTest, DeletingAChangedInstanceLeavesEveryListItWasIn)
{
    world.AddObject(10, -1, 0, 0);
    world.AddObject(20, -1, 0, 0);
    CInstance* instance = Instance_Create(0, 0, 100001, 10, true);
    Instance_ChangeObject(*instance, 20);
    Instance_Resort(*instance);   // now in object 20's lists
    // The instance now names object 10 but is filed under 20. Removing it by its current object
    // alone would leave a dangling pointer in the lists of 20.
    Instance_ChangeObject(*instance, 10);   // queued again; still in object 20's lists
    ASSERT_EQ(world.Listed(20).size(), 1u);

    Instance_Delete(instance);
    EXPECT_TRUE(world.Listed(10).empty());
    EXPECT_TRUE(world.Listed(20).empty());
    // The pointer is only compared here, never followed, as the instance is gone. An entry left in
    // a queue would be followed by a later re-filing.
    EXPECT_FALSE(InstanceChanges_HoldsObjectChanged(instance));
    EXPECT_FALSE(InstanceChanges_HoldsDepthChanged(instance));
    EXPECT_EQ(world.tree.removed, std::vector<CInstance*>{instance});
}

TEST_F(InstanceLifecycleTest, ResortMovesAnActiveInstanceToItsNewDepth)
{
    CGameRoom room;   // deletes the instances left in its lists
    GameState_SetCurrentRoom(&room);
    CInstance* a = Instance_Create(0, 0, 100001, -1, false);
    CInstance* b = Instance_Create(0, 0, 100002, -1, false);
    a->depth = 1;
    b->depth = 2;
    room.activeInstances.InsertByDepth(a);
    room.activeInstances.InsertByDepth(b);
    // Writing the depth directly does not move the instance; the list stays in its old order until
    // the resort. Lower depths come first, so b at 2 then precedes a at 3.
    a->depth = 3;
    Instance_Resort(*a);
    EXPECT_EQ(room.activeInstances.first, b);
    EXPECT_EQ(room.activeInstances.last, a);
    EXPECT_EQ(room.activeInstances.count, 2);

    // A deactivated instance keeps its place.
    b->deactivated = true;
    // An active instance at depth 10 would move behind a at 3.
    b->depth = 10;
    Instance_Resort(*b);
    EXPECT_EQ(room.activeInstances.first, b);
    // The room is a local that dies before TearDown runs, so the pointer to it has to be cleared
    // here.
    GameState_SetCurrentRoom(nullptr);
}

TEST_F(InstanceLifecycleTest, SkeletonSpritesGetASkeletonStateThatCountsTheFrames)
{
    world.AddSprite(1, 4, 4, {0, 0, 3, 3}, 0, 0, 5);
    // The huge frame count shows where the number comes from: Instance_ImageNumber must return the
    // skeleton's 40, not the sprite's own count.
    world.AddSprite(2, 4, 4, {0, 0, 3, 3}, 0, 0, 2147483647).info.kind = kSpriteKindSkeleton;
    world.makeSkeleton = [](int32_t) -> InstanceSkeleton* { return new FakeSkeleton(40); };
    auto instance = MakeInstance(0, 0);
    // No sprite is set yet, which counts as no frames.
    EXPECT_EQ(Instance_ImageNumber(*instance), 0);
    Instance_SetSprite(*instance, 1);
    EXPECT_EQ(instance->skeleton, nullptr);
    EXPECT_EQ(Instance_ImageNumber(*instance), 5);
    Instance_SetSprite(*instance, 2);
    ASSERT_NE(instance->skeleton, nullptr);
    EXPECT_EQ(Instance_ImageNumber(*instance), 40);
    Instance_SetSprite(*instance, 1);
    EXPECT_EQ(instance->skeleton, nullptr);
}

TEST_F(InstanceLifecycleTest, CopyMovesTheTargetIntoTheSourcesObjectLists)
{
    world.AddObject(1, -1, 0, 0);
    world.AddObject(2, -1, 4.0f, 0b111);
    auto source = MakeInstance(10, 20, 100001, 2, true);
    auto copy = MakeInstance(0, 0, 100002, 1, true);
    // The target starts out clean, so the one report expected below can only come from the copy.
    copy->bboxDirty = false;
    world.tree.dirtyCount = 0;

    Instance_Copy(*copy, *source, true);
    EXPECT_EQ(copy->object, world.ObjectOf(2));
    EXPECT_EQ(copy->x, 10.0f);
    EXPECT_TRUE(world.Listed(1).empty());
    // The copy joins behind the source, which was filed first.
    EXPECT_EQ(world.Listed(2), (std::vector<CInstance*>{source.get(), copy.get()}));
    EXPECT_EQ(world.tree.dirtyCount, 1);   // the source's box was dirty

    // Without `addToLists` the copy leaves its lists and joins none.
    auto loose = MakeInstance(0, 0, 100003, 1, true);
    Instance_Copy(*loose, *source, false);
    EXPECT_TRUE(world.Listed(1).empty());
    EXPECT_EQ(world.Listed(2).size(), 2u);
}

// Records what the instances ask of the physics module; an attached instance gets a body (an
// address that stands for one) and loses it when the body is destroyed.
class RecordingBodies final : public PhysicsBodyService {
public:
    // Being constructed installs the recorder as the physics service and being destroyed removes
    // it, so a test needs only a local variable.
    RecordingBodies() { PhysicsBodies.Install(this); }
    ~RecordingBodies() override { PhysicsBodies.Install(nullptr); }
    void Attach(CInstance& instance, CGameRoom*) override
    {
        attached.push_back(instance.id);
        // Only needs to be non-null; it is never used as a real body.
        instance.physicsBody = reinterpret_cast<CPhysicsObject*>(&m_body);
    }
    // Leaves physicsBody as it is. The test below expects null after a change of object, so
    // clearing the pointer is up to the caller.
    void Destroy(CInstance& instance, CGameRoom*) override { destroyed.push_back(instance.id); }

    std::vector<int32_t> attached;
    std::vector<int32_t> destroyed;

private:
    char m_body = 0;
};

TEST_F(InstanceLifecycleTest, PhysicsBodiesFollowTheObjectAndEndWithTheInstance)
{
    // Declared before the instances, so that it is still installed when they are destroyed.
    RecordingBodies bodies;
    world.AddSprite(1, 4, 4, {0, 0, 3, 3}, 0, 0);
    world.AddObject(0, 1, 0, 0).physicsEnabled = 1;
    world.AddObject(1, -1, 0, 0).physicsEnabled = 1;   // no sprite: no body
    world.AddObject(2, 1, 0, 0);                       // no physics
    auto ball = MakeInstance(0, 0, 100001, 0, true);
    auto bare = MakeInstance(0, 0, 100002, 1, true);
    auto plain = MakeInstance(0, 0, 100003, 2, true);
    for (CInstance* instance : {ball.get(), bare.get(), plain.get()})
        Instance_AttachPhysics(*instance, nullptr);
    EXPECT_EQ(bodies.attached, std::vector<int32_t>{100001});

    // Changing into an object without physics destroys the body; changing back makes a new one.
    Instance_ChangeObject(*ball, 2);
    EXPECT_EQ(bodies.destroyed, std::vector<int32_t>{100001});
    EXPECT_EQ(ball->physicsBody, nullptr);
    Instance_ChangeObject(*ball, 0);
    EXPECT_EQ(bodies.attached, (std::vector<int32_t>{100001, 100001}));

    // A rebuild destroys the old body and attaches a new one, which makes two destroyed and three
    // attached in total.
    Instance_RebuildPhysics(*ball, nullptr);
    EXPECT_EQ(bodies.destroyed, (std::vector<int32_t>{100001, 100001}));
    EXPECT_EQ(bodies.attached.size(), 3u);

    ball.reset();
    EXPECT_EQ(bodies.destroyed.size(), 3u);
    // These two never had a body, so deleting them must not ask for one to be destroyed.
    bare.reset();
    plain.reset();
    EXPECT_EQ(bodies.destroyed.size(), 3u);
}

TEST_F(InstanceLifecycleTest, NewInstancesTakeTheEventPassAsStampAndTheObjectModelsAccessors)
{
    // Records only the instances that are given accessors; the other calls are empty because the
    // interface demands them.
    class CountingModel final : public ObjectModelService {
    public:
        void CreateBuiltinObjects() override {}
        void BuildResourceObject() override {}
        void AddBuiltinAccessors(CInstance& instance) override { given.push_back(instance.id); }
        void CollectGarbage() override {}
        std::vector<int32_t> given;
    } model;
    ObjectModel.Install(&model);
    // The setting is global, so it is put back before the checks, whatever their outcome.
    const bool savedMode = CoreSettings_Get().objectModelMode;
    const int64_t firstPass = int64_t(EventPass_Counter());
    // Two passes begin before either instance is made, so both carry the first counter value plus
    // 2, with or without the object model.
    EventPass_Begin();
    EventPass_Begin();

    CoreSettings_Get().objectModelMode = false;
    auto before = MakeInstance(0, 0, 100001);
    CoreSettings_Get().objectModelMode = true;
    auto after = MakeInstance(0, 0, 100002);
    CoreSettings_Get().objectModelMode = savedMode;
    // The model is a local, so the service must stop pointing at it before the test ends.
    ObjectModel.Install(nullptr);

    EXPECT_EQ(before->creationStamp, firstPass + 2);
    EXPECT_EQ(after->creationStamp, firstPass + 2);
    EXPECT_EQ(model.given, std::vector<int32_t>{100002});
}

}  // namespace
