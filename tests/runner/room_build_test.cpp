/*
 * Builds rooms from container records and checks the instances, tiles, views and lists of the room
 * being played. RoomWorld carries the flow: Load makes the objects, LoadRooms makes the room
 * templates, and Play copies one template into world.room. The RoomInstances tests skip the
 * templates and create instances straight in world.room, then run its removal or activation pass.
 * New ids continue from the counters in the LoadState header, which some tests set first to get
 * known numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/error_report.h"
#include "room_test_support.h"
#include "runner/instances/instance_changes.h"
#include "runner/objects/game_object.h"
#include "script/code.h"
#include "runner/instances/collision_tree_service.h"
#include "runner/load/load_state.h"

using event_test::Object;
using room_test::RoomInstance;
using room_test::RoomRecord;
using room_test::RoomWorld;

namespace {

// Objects 0 back (depth 10), 1 front (depth -5), 2 middle (depth 0).
void LoadDepthObjects(RoomWorld& world)
{
    auto back = Object("obj_back");
    back.depth = 10;
    auto front = Object("obj_front");
    front.depth = -5;
    auto middle = Object("obj_middle");
    // An object's index is its place in this list, which the tests use as objectIndex. A failed
    // ASSERT leaves just this helper, and the calling test goes on.
    ASSERT_TRUE(world.Load({back, front, middle}));
}

// A code of -1 means no creation code, and an object of -1 makes an entry that the room build
// skips.
RoomInstance Placed(int32_t x, int32_t y, int32_t object, int32_t id, int32_t code = -1)
{
    RoomInstance instance;
    instance.x = x;
    instance.y = y;
    instance.objectIndex = object;
    instance.id = id;
    instance.creationCodeId = code;
    return instance;
}

TEST(RoomBuild, MakesTheTemplateInstancesInDepthOrderWithTheirCreationCodePending)
{
    RoomWorld world;
    LoadDepthObjects(world);
    std::vector<int32_t> codeRanOn;
    // The handler notes which instance it ran on, so the test can tell both whether and for whom
    // the code ran. It holds codeRanOn by reference, which is declared before it and outlives the
    // runs.
    const int32_t code = world.Bind([&](CInstance* self, CInstance*) { codeRanOn.push_back(self->id); });

    RoomRecord record;
    record.name = "room_start";
    RoomInstance first = Placed(10, 20, 0, 100001, code);
    first.xScale = 2.0f;
    first.yScale = 0.5f;
    // The top byte is the alpha and the lower three are the blend colour: 0x80112233 gives alpha
    // 128/255 and blend 0x112233.
    first.colour = 0x80112233u;
    first.angle = 45.0f;
    record.instances = {first, Placed(30, 40, 1, 100002), Placed(50, 60, -1, 100003), Placed(0, 0, 2, 100004),
                        Placed(70, 80, 0, 100005)};
    ASSERT_TRUE(world.LoadRooms({record}, {0}));
    world.Play(0);

    // Front (-5), middle (0), then the two back instances (10) in template order; -1 is skipped.
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{100002, 100004, 100001, 100005}));
    // The create events wait in template order, unlike the active list above, which is sorted by
    // depth. Both orders must hold at once.
    EXPECT_EQ(world.room.pendingCreateIds, (std::vector<int32_t>{100001, 100002, 100004, 100005}));
    EXPECT_EQ(Instance_FindById(100003), nullptr);

    CInstance* made = Instance_FindById(100001);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->x, 10.0f);
    EXPECT_EQ(made->y, 20.0f);
    EXPECT_EQ(made->objectIndex, 0);
    EXPECT_EQ(made->imageXScale, 2.0f);
    EXPECT_EQ(made->imageYScale, 0.5f);
    EXPECT_EQ(made->imageBlend, 0x112233u);
    EXPECT_FLOAT_EQ(made->imageAlpha, 128.0f / 255.0f);
    EXPECT_EQ(made->imageAngle, 45.0f);
    EXPECT_EQ(made->depth, 10.0f);
    // Instances 100001 and 100005 share object 0, and each must be registered with it.
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 2);
    EXPECT_EQ(Instance_FindById(100002)->creationCode, nullptr);

    // The creation code is bound, not run: room start runs it after the create event.
    EXPECT_TRUE(codeRanOn.empty());
    ASSERT_NE(made->creationCode, nullptr);
    // Runs the bound code by hand with the instance as self, which shows that the pointer leads to
    // the code given in the record.
    Code_Run(made, made, made->creationCode, nullptr, 0);
    EXPECT_EQ(codeRanOn, (std::vector<int32_t>{100001}));
}

TEST(RoomBuild, APlayingCopyTakesTheSettingsViewsAndBackgroundsOfItsTemplate)
{
    RoomWorld world;
    RoomRecord record;
    record.name = "room_settings";
    record.caption = "Level";
    record.width = 1024;
    record.height = 768;
    record.speed = 60;
    record.colour = 0x123456;
    record.viewsEnabled = true;
    // Slot 1 is changed and slot 0 left alone, so a view copied to the wrong slot shows up in the
    // checks below.
    record.views[1].visible = true;
    record.views[1].viewX = 100;
    record.views[1].portWidth = 320;
    record.views[1].followedObject = 3;
    record.backgrounds[2].visible = true;
    record.backgrounds[2].backgroundIndex = 7;
    record.backgrounds[2].x = 5;
    record.backgrounds[2].horizontalSpeed = -2;
    ASSERT_TRUE(world.LoadRooms({record}, {0}));
    world.Play(0);

    const CGameRoom& room = world.room;
    // The test reads through a const reference to world.room, so it sees the scrolling done
    // further down as well.
    EXPECT_STREQ(room.caption, "Level");
    EXPECT_EQ(room.width, 1024);
    EXPECT_EQ(room.height, 768);
    EXPECT_EQ(room.speed, 60);
    EXPECT_EQ(room.colour, 0x123456);
    EXPECT_EQ(room.viewsEnabled, 1);
    EXPECT_EQ(room.views[1].visible, 1);
    EXPECT_EQ(room.views[1].viewX, 100.0f);
    EXPECT_EQ(room.views[1].portWidth, 320);
    EXPECT_EQ(room.views[1].followObject, 3);
    EXPECT_EQ(room.views[0].visible, 0);
    EXPECT_EQ(room.views[0].viewWidth, 640.0f);   // the record's defaults
    EXPECT_EQ(room.backgrounds[2].backgroundIndex, 7);
    EXPECT_EQ(room.backgrounds[2].x, 5.0f);
    EXPECT_EQ(room.backgrounds[2].hspeed, -2.0f);
    EXPECT_EQ(room.backgrounds[2].blend, 0xFFFFFF);
    EXPECT_TRUE(room.pendingCreateIds.empty());
    EXPECT_EQ(room.activeInstances.count, 0);

    world.room.ScrollBackgrounds();
    world.room.ScrollBackgrounds();
    // Each scroll adds the speed once: 5 - 2 - 2 = 1. The vertical speed was left at its default,
    // so y does not move.
    EXPECT_EQ(room.backgrounds[2].x, 1.0f);
    EXPECT_EQ(room.backgrounds[2].y, 0.0f);
}

TEST(RoomBuild, TemplateTilesBecomeRunTimeTiles)
{
    RoomWorld world;
    RoomRecord record;
    container_writer::RoomTile tile;
    tile.x = 8;
    tile.y = 16;
    tile.backgroundIndex = 2;
    tile.width = 32;
    tile.height = 24;
    tile.depth = -100;
    tile.id = 10000001;
    tile.xScale = 1.5f;
    // Split like an instance's colour: alpha 0x40 is 64/255, and the blend is 0xABCDEF.
    tile.colour = 0x40ABCDEFu;
    record.tiles = {tile};
    ASSERT_TRUE(world.LoadRooms({record}, {0}));
    world.Play(0);

    // Must stop the test on failure, since the next line takes a reference to element 0.
    ASSERT_EQ(world.room.tiles.size(), 1u);
    const RoomTile& made = world.room.tiles[0];
    EXPECT_EQ(made.x, 8.0f);
    EXPECT_EQ(made.y, 16.0f);
    EXPECT_EQ(made.depth, -100.0f);
    EXPECT_EQ(made.id, 10000001);
    EXPECT_EQ(made.width, 32);
    EXPECT_EQ(made.xscale, 1.5f);
    EXPECT_EQ(made.blend, 0xABCDEF);
    EXPECT_FLOAT_EQ(made.alpha, 64.0f / 255.0f);
    EXPECT_EQ(made.visible, 1);
}

TEST(RoomBuild, ACopyWithoutInstancesMakesNoneAndTakesTheRunTimeTiles)
{
    RoomWorld world;
    LoadDepthObjects(world);
    RoomRecord record;
    record.instances = {Placed(0, 0, 0, 100001)};
    ASSERT_TRUE(world.LoadRooms({record}, {0}));
    world.Play(0);
    // The template has no tiles, so a tile found in the copy can only come from the playing room's
    // run-time list.
    world.room.AddTile(RoomTile{});

    CGameRoom copy;
    // With false, the copy gets the template entries but makes no instances. Making them would
    // produce a second instance with id 100001.
    copy.CopyFrom(&world.room, false);
    EXPECT_EQ(copy.activeInstances.count, 0);
    EXPECT_TRUE(copy.pendingCreateIds.empty());
    EXPECT_EQ(copy.templateInstances.size(), 1u);
    ASSERT_EQ(copy.tiles.size(), 1u);
    EXPECT_EQ(copy.tiles[0].id, world.room.tiles[0].id);
    EXPECT_EQ(Instance_FindById(100001), world.room.activeInstances.first);   // the source room's, untouched
}

TEST(RoomBuild, InstancesAddedToATemplateHaveNewIdsAndNoCreationCode)
{
    RoomWorld world;
    LoadDepthObjects(world);
    int32_t foreignRuns = 0;
    const int32_t code = world.Bind([&](CInstance*, CInstance*) { ++foreignRuns; });
    // Entry 0 of the code-object table is another room's instance creation code.
    RoomRecord other;
    other.instances = {Placed(0, 0, 0, 100001, code)};
    RoomRecord target;
    ASSERT_TRUE(world.LoadRooms({other, target}, {0, 1}));
    ASSERT_NE(Code_GetCodeObject(0), nullptr);
    // Ids are handed out by raising this counter first, so the next two are 100501 and 100502.
    LoadState_Get().header.lastInstanceId = 100500;

    CGameRoom* templateRoom = Room_Get(1);
    // Template positions are whole numbers, cut towards zero: 12.9 becomes 12 and -3.7 becomes -3,
    // where rounding down would give -4.
    EXPECT_EQ(templateRoom->AddInstanceTemplate(12.9, -3.7, 2), 100501);
    EXPECT_EQ(templateRoom->AddInstanceTemplate(0.0, 0.0, 1), 100502);
    ASSERT_EQ(templateRoom->templateInstances.size(), 2u);
    EXPECT_EQ(templateRoom->templateInstances[0].x, 12);
    EXPECT_EQ(templateRoom->templateInstances[0].y, -3);

    world.Play(1);
    const CInstance* added = Instance_FindById(100501);
    ASSERT_NE(added, nullptr);
    // A code id left at 0 would bind the other room's code to this instance; the added entry must
    // carry none.
    EXPECT_EQ(added->creationCode, nullptr);
    // Without a colour given, an added instance is opaque and white, so it draws unchanged.
    EXPECT_EQ(added->imageAlpha, 1.0f);
    EXPECT_EQ(added->imageBlend, 0xFFFFFFu);
    EXPECT_EQ(world.room.pendingCreateIds, (std::vector<int32_t>{100501, 100502}));
    EXPECT_EQ(foreignRuns, 0);
}

TEST(RoomBuild, TilesAddedToATemplateAndCleared)
{
    RoomWorld world;
    ASSERT_TRUE(world.LoadRooms({RoomRecord{}}, {0}));
    LoadState_Get().header.lastTileId = 10000040;
    CGameRoom* templateRoom = Room_Get(0);
    // The new id is the counter plus one. In 0xFF00FF00 the top byte is the alpha, which leaves
    // 0x00FF00 as the blend.
    EXPECT_EQ(templateRoom->AddTemplateTile(3, 0, 16, 16, 16, 64, 32, 1000, 1.0f, 2.0f, 0xFF00FF00u), 10000041);
    world.Play(0);
    ASSERT_EQ(world.room.tiles.size(), 1u);
    EXPECT_EQ(world.room.tiles[0].id, 10000041);
    EXPECT_EQ(world.room.tiles[0].x, 64.0f);
    EXPECT_EQ(world.room.tiles[0].depth, 1000.0f);
    EXPECT_EQ(world.room.tiles[0].yscale, 2.0f);
    EXPECT_EQ(world.room.tiles[0].blend, 0x00FF00);

    // Clears the template and not the room in play, so the second Play is needed to see the effect
    // in a fresh copy.
    templateRoom->ClearTemplateTiles();
    world.Play(0);
    EXPECT_TRUE(world.room.tiles.empty());
}

TEST(RoomInstances, NewInstancesTakeNewIdsAndTheirPlaceByDepth)
{
    RoomWorld world;
    LoadDepthObjects(world);
    LoadState_Get().header.lastInstanceId = 100200;
    CInstance* back = world.room.CreateInstance(1.0f, 2.0f, 0);
    CInstance* front = world.room.CreateInstance(3.0f, 4.0f, 1);
    // The given depth 3 takes the place of object 0's own depth 10, which puts this instance
    // between -5 and 10.
    CInstance* between = world.room.CreateInstanceAtDepth(5.0f, 6.0f, 3.0f, 0);
    EXPECT_EQ(back->id, 100201);
    EXPECT_EQ(front->id, 100202);
    EXPECT_EQ(between->id, 100203);
    EXPECT_EQ(between->depth, 3.0f);
    // The back instance was made first yet stands last: the place in the list follows depth, not
    // the order of creation.
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{100202, 100203, 100201}));
    EXPECT_EQ(Instance_FindById(100203), between);
    // The counter holds the last id given out, not the next free one.
    EXPECT_EQ(LoadState_Get().header.lastInstanceId, 100203);
}

TEST(RoomInstances, TheRemovalPassDeletesOnlyMarkedInstancesAndResetsTheCount)
{
    RoomWorld world;
    LoadDepthObjects(world);
    CInstance* keep = world.room.CreateInstance(0.0f, 0.0f, 0);
    CInstance* drop = world.room.CreateInstance(0.0f, 0.0f, 0);
    CInstance* last = world.room.CreateInstance(0.0f, 0.0f, 0);
    // Kept apart because the removal pass deletes the instance, and drop must not be read after
    // that.
    const int32_t dropId = drop->id;
    // Every one waits for a re-sort; the deleted ones must leave the change lists.
    for (CInstance* instance : {keep, drop, last}) {
        // Being in both change lists makes the removal pass unhook each deleted instance from
        // both; an entry left behind would point at freed memory.
        InstanceChanges_QueueDepthChanged(instance);
        InstanceChanges_QueueObjectChanged(instance);
    }
    Command_DestroyInstance(drop);
    Command_DestroyInstance(last);
    EXPECT_EQ(Command_DestroyedCount(), 2);
    EXPECT_EQ(world.room.activeInstances.count, 3);   // marked, still listed

    world.room.RemoveDestroyedInstances();
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{keep->id}));
    // The tail of the list was destroyed, so the last pointer has to move back to the survivor.
    EXPECT_EQ(world.room.activeInstances.last, keep);
    EXPECT_EQ(Instance_FindById(dropId), nullptr);
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 1);
    int32_t objectChanged = 0;
    // The callback captures nothing, so the counter travels through the void pointer.
    InstanceChanges_ForEachObjectChanged([](void* count, CInstance*) { ++*static_cast<int32_t*>(count); },
                                         &objectChanged);
    EXPECT_EQ(objectChanged, 1);
    EXPECT_TRUE(InstanceChanges_HoldsObjectChanged(keep));
    EXPECT_TRUE(InstanceChanges_HoldsDepthChanged(keep));
    InstanceChanges_Apply(&world.room);
    // The count is read after both the removal pass and Apply, so this shows the result of the two
    // together.
    EXPECT_EQ(Command_DestroyedCount(), 0);
}

TEST(RoomInstances, TheCollisionTreeIsRebuiltOnlyAfterMoreThan250Destructions)
{
    struct Case {
        int32_t destroyed;
        bool treeOption;
        int rebuilds;
    };
    // The cases sit on both sides of the limit: 251 destructions rebuild the tree once and 250 do
    // not. With the option off, 251 do not either.
    for (const Case& c : {Case{251, true, 1}, Case{250, true, 0}, Case{251, false, 0}}) {
        struct Tree final : CollisionTreeService {
            bool Present() override { return false; }
            void Refresh() override {}
            void Search(const InstanceBox&, TreeVisitor, void*) override {}
            void SearchSegment(int32_t, int32_t, int32_t, int32_t, TreeVisitor, void*) override {}
            int32_t RootLevel() override { return 0; }
            void AddInstance(CInstance*) override { ++added; }
            void DeleteTree() override { ++deleted; }
            void RebuildTree() override { ++rebuilt; }
            void MarkDirty(CInstance*) override {}
            void UpdateBox(CInstance*, const InstanceBox&) override {}
            void RemoveInstance(CInstance*) override {}
            int added = 0;
            int deleted = 0;
            int rebuilt = 0;
        } tree;
        RoomWorld world;
        LoadDepthObjects(world);
        // Installed before the first instance is created, since the test expects one AddInstance
        // call per creation.
        CollisionTree.Install(&tree);
        GameOptions_Get().flags = c.treeOption ? kOptionCollisionTree : 0;
        for (int32_t i = 0; i < c.destroyed; ++i)
            Command_DestroyInstance(world.room.CreateInstance(0.0f, 0.0f, 2));
        // One pass handles the whole batch, so the limit is compared with the number destroyed
        // since the last pass.
        world.room.RemoveDestroyedInstances();
        // Takes the tree out before the checks, so that the world's teardown and later tests do
        // not reach a local object.
        CollisionTree.Install(nullptr);
        // Holds for the case with the option off too: entering the tree does not depend on that
        // flag, while the rebuild does.
        EXPECT_EQ(tree.added, c.destroyed) << c.destroyed;   // every new instance entered the tree
        EXPECT_EQ(tree.deleted, c.rebuilds) << c.destroyed;
        EXPECT_EQ(tree.rebuilt, c.rebuilds) << c.destroyed;
        EXPECT_EQ(world.room.activeInstances.count, 0);
    }
}

TEST(RoomInstances, ActivationMovesInstancesBetweenTheListsAndTheirObjects)
{
    RoomWorld world;
    LoadDepthObjects(world);
    CInstance* a = world.room.CreateInstance(0.0f, 0.0f, 0);
    CInstance* b = world.room.CreateInstance(0.0f, 0.0f, 1);
    CInstance* c = world.room.CreateInstance(0.0f, 0.0f, 2);
    // Setting the flag moves nothing yet; the instance changes lists when ApplyActivation runs.
    a->deactivated = true;
    c->deactivated = true;
    world.room.ApplyActivation();
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{b->id}));
    ASSERT_EQ(world.room.deactivatedInstances.count, 2);
    EXPECT_EQ(world.room.deactivatedInstances.first, c);   // the active list's order: c (depth 0) before a
    EXPECT_EQ(world.room.deactivatedInstances.last, a);
    // A deactivated instance also leaves its object's lists, so walking an object's instances does
    // not meet it.
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 0);
    EXPECT_EQ(Object_Get(2)->AllInstances().Count(), 0);

    a->deactivated = false;
    world.room.ApplyActivation();
    // The returning instance has depth 10 and stands after b, whose depth is -5.
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{b->id, a->id}));
    // With a gone, c is alone, so both ends of the deactivated list must point to it.
    EXPECT_EQ(world.room.deactivatedInstances.first, c);
    EXPECT_EQ(world.room.deactivatedInstances.last, c);
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 1);
}

TEST(RoomInstances, AnInstanceDestroyedAndDeactivatedInOneStageLeavesBothListsWhole)
{
    RoomWorld world;
    LoadDepthObjects(world);
    CInstance* first = world.room.CreateInstance(0.0f, 0.0f, 1);
    CInstance* doomed = world.room.CreateInstance(0.0f, 0.0f, 2);
    CInstance* parked = world.room.CreateInstance(0.0f, 0.0f, 0);
    // One instance is parked beforehand so the deactivated list is not empty; a wrong unlink would
    // then show in its count or its ends.
    parked->deactivated = true;
    world.room.ApplyActivation();
    // The flag now says deactivated while the instance is still in the active list. Removal must
    // unlink it from the list it is really in, not from the one the flag suggests.
    doomed->deactivated = true;   // queued, not applied yet
    Command_DestroyInstance(doomed);
    world.room.RemoveDestroyedInstances();
    EXPECT_EQ(world.ActiveIds(), (std::vector<int32_t>{first->id}));
    EXPECT_EQ(world.room.activeInstances.last, first);
    // Still one: the destroyed instance never entered this list, so its removal must not lower the
    // count.
    EXPECT_EQ(world.room.deactivatedInstances.count, 1);
    EXPECT_EQ(world.room.deactivatedInstances.first, parked);
    EXPECT_EQ(world.room.deactivatedInstances.last, parked);
}

}  // namespace
