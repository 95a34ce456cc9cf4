/*
 * Builds small containers in memory, loads them with Object_Load and checks what the object table
 * then answers about fields, events, parents, names and instances. An ObjectSpec describes one
 * object, ObjectRecord writes it into a ContainerBytes and returns its offset, and the offsets go
 * to Chunk as the list the loader reads, where position is the object index and a zero offset is
 * an index without an object. The table belongs to the whole process, so the fixture initialises
 * it before a test and frees it afterwards, and tests that load several containers in a loop
 * initialise it again for each.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_bytes_test_support.h"
#include "core/core_pass.h"
#include "core/core_service_fakes.h"
#include "core/error_report.h"
#include "core/instance.h"
#include "core/runner_options.h"
#include "core/runtime_error.h"
#include "runner/app/services/service_host_runner.h"
#include "runner/instances/instance_lifecycle.h"
#include "runner/load/runner_process.h"
#include "runner/objects/object_table.h"
#include "script/code.h"
#include "services/service_host.h"

using container_test::CompiledGameScope;
using container_test::ContainerBytes;

namespace {

// The type picks one of the record's event lists, the number picks the slot in it, and the code id
// ends up as code->index of the loaded event.
struct EventSpec {
    int32_t type;
    int32_t number;
    int32_t codeId;
};

struct ObjectSpec {
    std::string name = "obj";
    // With all bits set the word is kept whole and reads as -1, no sprite.
    uint32_t spriteWord = 0xFFFFFFFFu;
    bool visible = true;
    bool solid = false;
    int32_t depth = 0;
    bool persistent = false;
    int32_t parent = -100;
    int32_t mask = -1;
    std::vector<EventSpec> events;
};

// An OBJT record in the layout of `dataVersion`, with physics values 1..N where it has them.
uint32_t ObjectRecord(ContainerBytes& data, const ObjectSpec& spec, int32_t dataVersion = 15,
                      const std::vector<float>& points = {})
{
    // The name is written ahead of the record, which stores its offset; text written later would
    // land between words that have to stay adjacent.
    const uint32_t name = data.Text(spec.name);
    // Events: per type a list of event records {number, action list inline}.
    std::vector<uint32_t> typeLists;
    // Types without events still get an empty list, because a type is found by its position among
    // the lists.
    for (int32_t type = 0; type < kEventTypeCount; ++type) {
        std::vector<uint32_t> records;
        for (const EventSpec& event : spec.events) {
            if (event.type != type)
                continue;
            // Word 8 of the action carries the code id; the other words stay zero.
            std::vector<uint32_t> action(14, 0);
            action[8] = static_cast<uint32_t>(event.codeId);
            // The action goes out before the event record, whose parts must be adjacent: the
            // number at +0, the list count 1 at +4 and the action's offset at +8.
            const uint32_t actionRecord = data.Words(action);
            records.push_back(data.Int(event.number));
            data.List({actionRecord});
        }
        typeLists.push_back(data.List(records));
    }
    // From here to the type list everything is appended without a gap, since the record has no
    // offsets to its later parts. These eight words take the first 32 bytes.
    const uint32_t record = data.Words({name, spec.spriteWord, spec.visible, spec.solid, static_cast<uint32_t>(spec.depth),
                                        spec.persistent, static_cast<uint32_t>(spec.parent),
                                        static_cast<uint32_t>(spec.mask)});
    if (dataVersion >= 6) {
        data.Words({1, 1, 2});   // enabled, sensor, polygon
        data.Float(0.5f);        // density
        data.Float(0.25f);       // restitution
        data.Int(3);             // group
        data.Float(0.125f);      // linear damping
        data.Float(0.0625f);     // angular damping
        // Two floats make a point, so {1, 2, 3, 4} gives a count of 2. Pass an even number of
        // values: a leftover one would sit where the type list is expected.
        data.Word(static_cast<uint32_t>(points.size() / 2));
        if (dataVersion >= 9) {
            data.Float(0.75f);   // friction
            data.Word(0);        // awake
            data.Word(1);        // kinematic
        }
        for (float value : points)
            data.Float(value);
    }
    // The type list follows directly, so its place depends on the version and the points: at
    // version 15 without points it starts after 8 + 12 = 20 words.
    data.List(typeLists);
    return record;
}

// TearDown runs before the members are destroyed, so the objects are freed while the code scope
// and the container bytes still exist.
class ObjectTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Object_Init();
    }
    void TearDown() override
    {
        Object_FreeAll();
    }

    // A failed assertion here leaves only this helper; the calling test is marked as failed but
    // runs on.
    void Load(const std::vector<uint32_t>& records, int32_t dataVersion = 15)
    {
        ASSERT_TRUE(data.Chunk(records).LoadWith(Object_Load, dataVersion));
    }

    container_test::HeaderScope header;
    CompiledGameScope game;
    ContainerBytes data;
};

TEST_F(ObjectTableTest, LoadsTheFieldsOfEachRecord)
{
    ObjectSpec wall;
    wall.name = "obj_wall";
    wall.spriteWord = 0x80000005u;   // bit 31 alone is not part of the index
    wall.visible = false;
    wall.solid = true;
    wall.depth = -20;
    wall.persistent = true;
    wall.parent = 0;
    wall.mask = 7;
    ObjectSpec base;
    base.name = "obj_base";
    Load({ObjectRecord(data, base), 0, ObjectRecord(data, wall)});

    // The count covers the empty index 1 as well, so it is one more than the last index and not
    // the number of objects.
    EXPECT_EQ(Object_Count(), 3);
    EXPECT_TRUE(Object_Exists(0));
    EXPECT_FALSE(Object_Exists(1));
    ASSERT_TRUE(Object_Exists(2));
    const CGameObject* object = Object_Get(2);
    EXPECT_EQ(object->index, 2);
    EXPECT_STREQ(object->Name(), "obj_wall");
    EXPECT_EQ(object->spriteIndex, 5);
    // CollisionsEnabled is set although the record has no word for it, and Visible is missing
    // because the wall was written as invisible.
    EXPECT_EQ(object->flags, ObjectFlag::Solid | ObjectFlag::Persistent | ObjectFlag::CollisionsEnabled);
    EXPECT_EQ(object->depth, -20);
    EXPECT_EQ(object->parentIndex, 0);
    EXPECT_EQ(object->maskIndex, 7);
    EXPECT_EQ(object->parent, Object_Get(0));
    EXPECT_EQ(Object_Get(0)->flags, ObjectFlag::Visible | ObjectFlag::CollisionsEnabled);
    EXPECT_EQ(Object_Get(0)->spriteIndex, -1);
    EXPECT_EQ(Object_Get(0)->parent, nullptr);
    EXPECT_EQ(Object_Get(1), nullptr) << "an index without a record has no object";
}

TEST_F(ObjectTableTest, SpriteWordKeepsTheHighBitsWhenAnyOfBits28To30IsSet)
{
    struct Case {
        uint32_t word;
        int32_t index;
    };
    // In 0x80000005 bits 28 to 30 are clear, so bit 31 is dropped and 5 remains. In 0x90000001 bit
    // 28 is set, so the whole word is kept and reads as a negative number. 0x10000000 has bit 28
    // alone and stays as it is.
    for (const Case& c : {Case{0x80000005u, 5}, Case{0xFFFFFFFFu, -1}, Case{0x90000001u, int32_t(0x90000001u)},
                          Case{0x00000003u, 3}, Case{0x10000000u, 0x10000000}})
        EXPECT_EQ(Object_SpriteIndexFromWord(c.word), c.index) << std::hex << c.word;
}

// The top bit a sprite word drops marks the process (the debug overlay's "*"), gathered over every
// load: a later game without it keeps the mark.
TEST_F(ObjectTableTest, TheLoaderMarksTheProcessWhenASpriteWordDropsItsTopBit)
{
    // A reference, so that the test can reset the loader's own mark between cases and put the
    // earlier value back at the end.
    uint32_t& mark = RunnerProcess_Get().objectLoaderMark;
    const uint32_t saved = mark;
    struct Case {
        uint32_t word;
        bool marked;
    };
    // The marking case has to stay last: the plain load after the loop relies on the mark it
    // leaves behind.
    for (const Case& c : {Case{0xFFFFFFFFu, false}, Case{0x90000001u, false}, Case{0x00000003u, false},
                          Case{0x80000005u, true}}) {
        // Loading never clears the mark, so without this reset one marked case would colour those
        // after it.
        mark = 0;
        ContainerBytes bytes;
        ObjectSpec spec;
        spec.spriteWord = c.word;
        ASSERT_TRUE(bytes.Chunk({ObjectRecord(bytes, spec)}).LoadWith(Object_Load, 15));
        EXPECT_EQ(ServiceHost_Runner().ObjectLoaderMarked(), c.marked) << std::hex << c.word;
        Object_FreeAll();
        Object_Init();
    }
    ObjectSpec plain;
    plain.spriteWord = 3;
    Load({ObjectRecord(data, plain)});
    EXPECT_TRUE(ServiceHost_Runner().ObjectLoaderMarked()) << "the marked game before it keeps the mark";
    mark = saved;
}

// The physics block by data version: none below 6; friction, awake and kinematic from 9.
TEST_F(ObjectTableTest, PhysicsBlockFollowsTheDataVersion)
{
    struct Case {
        int32_t version;
        bool hasPhysics;
        float friction;
        uint8_t awake;
        uint8_t kinematic;
    };
    // Friction 0.2, awake 1 and kinematic 0 are what an object has when its record lacks those
    // words. ObjectRecord writes 0.75, 0 and 1, which differ in all three, so a value that was
    // read can't be mistaken for a default.
    for (const Case& c : {Case{5, false, 0.2f, 1, 0}, Case{6, true, 0.2f, 1, 0}, Case{8, true, 0.2f, 1, 0},
                          Case{9, true, 0.75f, 0, 1}, Case{15, true, 0.75f, 0, 1}}) {
        Object_Init();
        ContainerBytes bytes;
        ObjectSpec spec;
        spec.events = {{EventType::Step, 0, 4}};
        const uint32_t record = ObjectRecord(bytes, spec, c.version, {1.0f, 2.0f, 3.0f, 4.0f});
        ASSERT_TRUE(bytes.Chunk({record}).LoadWith(Object_Load, c.version)) << c.version;
        const CGameObject* object = Object_Get(0);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->physicsEnabled, c.hasPhysics ? 1 : 0) << c.version;
        EXPECT_EQ(object->physicsFriction, c.friction) << c.version;
        EXPECT_EQ(object->physicsAwake, c.awake) << c.version;
        EXPECT_EQ(object->physicsKinematic, c.kinematic) << c.version;
        // The four floats passed above make two points; below version 6 ObjectRecord writes no
        // block and the list stays empty.
        EXPECT_EQ(object->physicsPoints.size(), c.hasPhysics ? 2u : 0u) << c.version;
        // The event part is found after the block whatever its length.
        ASSERT_NE(object->GetOwnEvent(EventType::Step, 0), nullptr) << c.version;
        EXPECT_EQ(object->GetOwnEvent(EventType::Step, 0)->code->index, 4) << c.version;
        if (c.hasPhysics) {
            EXPECT_EQ(object->physicsSensor, 1);
            EXPECT_EQ(object->physicsShape, 2);
            EXPECT_EQ(object->physicsDensity, 0.5f);
            EXPECT_EQ(object->physicsRestitution, 0.25f);
            EXPECT_EQ(object->physicsGroup, 3);
            EXPECT_EQ(object->physicsLinearDamping, 0.125f);
            EXPECT_EQ(object->physicsAngularDamping, 0.0625f);
            EXPECT_EQ(object->physicsPoints[1].x, 3.0f);
            EXPECT_EQ(object->physicsPoints[1].y, 4.0f);
        }
    }
}

TEST_F(ObjectTableTest, EventsFillSparseSlotsAndASecondRecordReloadsTheSameEvent)
{
    ObjectSpec spec;
    // Both Alarm 3 entries keep their order within the Alarm list, so the one with code 6 is
    // loaded second and replaces code 5.
    spec.events = {{EventType::Create, 0, 1}, {EventType::Other, 200, 2}, {EventType::Alarm, 3, 5}, {EventType::Alarm, 3, 6}};
    Load({ObjectRecord(data, spec)});
    const CGameObject* object = Object_Get(0);

    // Slots run from 0 to the highest number used, so a single event 200 makes 201 of them, and
    // those between hold null.
    EXPECT_EQ(object->EventSlotCount(EventType::Other), 201);
    EXPECT_EQ(object->EventSlot(EventType::Other, 199), nullptr);
    ASSERT_NE(object->GetOwnEvent(EventType::Other, 200), nullptr);
    EXPECT_EQ(object->GetOwnEvent(EventType::Other, 200)->code->index, 2);

    EXPECT_EQ(object->EventSlotCount(EventType::Alarm), 4);
    ASSERT_NE(object->GetOwnEvent(EventType::Alarm, 3), nullptr);
    EXPECT_EQ(object->GetOwnEvent(EventType::Alarm, 3)->code->index, 6);
    EXPECT_EQ(object->GetOwnEvent(EventType::Alarm, 2), nullptr);
    // A number beyond the last slot is an ordinary miss that gives null, unlike a negative number,
    // which is a fatal error.
    EXPECT_EQ(object->GetOwnEvent(EventType::Alarm, 4), nullptr);
    EXPECT_EQ(object->GetOwnEvent(EventType::Draw, 0), nullptr);
    EXPECT_EQ(object->EventSlotCount(EventType::Draw), 0);
}

TEST_F(ObjectTableTest, WithoutCodeObjectsEveryEventIsEmpty)
{
    // This must come before Load, because the code ids of the events are resolved against this
    // build while loading.
    Code_Build() = CodeBuild{};
    ObjectSpec spec;
    spec.events = {{EventType::Create, 0, 1}, {EventType::Step, 2, 3}};
    Load({ObjectRecord(data, spec)});
    const CGameObject* object = Object_Get(0);
    EXPECT_EQ(object->GetOwnEvent(EventType::Create, 0), nullptr);
    EXPECT_EQ(object->GetOwnEvent(EventType::Step, 2), nullptr);
    // Compare the gaps in a sparse list, where the slot itself is null: here a record did fill the
    // slot, but GetOwnEvent gives null since no code is present.
    ASSERT_NE(object->EventSlot(EventType::Step, 2), nullptr);   // the slot is there, empty
    EXPECT_FALSE(object->EventSlot(EventType::Step, 2)->Present());
}

TEST_F(ObjectTableTest, NamesAndFind)
{
    ObjectSpec a;
    a.name = "obj_player";
    ObjectSpec b;
    b.name = "obj_turtle";
    Load({ObjectRecord(data, a), ObjectRecord(data, b)});
    EXPECT_STREQ(Object_GetName(1), "obj_turtle");
    EXPECT_EQ(Object_Find("obj_turtle"), 1);
    // The search respects case and compares whole names, so the prefix "obj" finds nothing either.
    EXPECT_EQ(Object_Find("OBJ_TURTLE"), -1);
    EXPECT_EQ(Object_Find("obj"), -1);
    EXPECT_EQ(Object_Find(nullptr), -1);
    // One index below the range, one just past the two loaded objects and one far beyond it.
    for (int32_t index : {-1, 2, 100000})
        EXPECT_STREQ(Object_GetName(index), "<undefined>") << index;
}

TEST_F(ObjectTableTest, AddGivesOutIndicesFromTheLoadedCount)
{
    // Only the last of 337 entries has a record, so the expected index 337 shows that adding
    // continues from the length of the list and not from the number of objects.
    std::vector<uint32_t> records(337, 0);
    ObjectSpec spec;
    records[336] = ObjectRecord(data, spec);
    Load(records);
    EXPECT_EQ(Object_Add(), 337);
    EXPECT_STREQ(Object_GetName(337), "__newobject337");
    EXPECT_EQ(Object_Add(), 338);
    EXPECT_STREQ(Object_GetName(338), "__newobject338");
    EXPECT_EQ(Object_Find("__newobject338"), 338);
    const CGameObject* added = Object_Get(338);
    EXPECT_EQ(added->flags, ObjectFlag::Defaults);
    EXPECT_EQ(added->spriteIndex, -1);
    EXPECT_EQ(added->parentIndex, -1);
}

TEST_F(ObjectTableTest, DeleteLeavesTheOtherIndicesAndUnlinksChildren)
{
    std::vector<uint32_t> records;
    for (int32_t i = 0; i < 8; ++i) {
        ObjectSpec spec;
        spec.name = "obj_" + std::to_string(i);
        // Object 6 alone has a parent, the one deleted below.
        spec.parent = i == 6 ? 5 : -100;
        records.push_back(ObjectRecord(data, spec));
    }
    Load(records);
    ASSERT_EQ(Object_Get(6)->parent, Object_Get(5));
    EXPECT_TRUE(Object_Delete(5));
    EXPECT_FALSE(Object_Exists(5));
    EXPECT_STREQ(Object_GetName(5), "<undefined>");
    EXPECT_EQ(Object_Get(6)->parent, nullptr);
    // Deleting clears the link but keeps the index the child was loaded with. IsDescendantOf is
    // false all the same, as it follows links.
    EXPECT_EQ(Object_Get(6)->parentIndex, 5);
    EXPECT_FALSE(Object_Get(6)->IsDescendantOf(5));
    EXPECT_STREQ(Object_GetName(7), "obj_7");
    EXPECT_EQ(Object_Find("obj_7"), 7);
    EXPECT_TRUE(Object_Delete(5));   // nothing left to delete
    // Deleting leaves a hole and does not shrink the range, so later indices such as 7 keep their
    // meaning.
    EXPECT_EQ(Object_Count(), 8);
}

TEST_F(ObjectTableTest, KeysSharingABucketAreBothFound)
{
    std::vector<uint32_t> records(530, 0);
    ObjectSpec a;
    a.name = "obj_17";
    ObjectSpec b;
    b.name = "obj_529";
    records[17] = ObjectRecord(data, a);
    records[529] = ObjectRecord(data, b);
    Load(records);
    // 529 - 17 = 512, so both keys share a bucket as long as the bucket count divides 512. If that
    // count changes, this stops the test instead of letting it pass without a collision.
    ASSERT_EQ(17 & (kObjectTableBuckets - 1), 529 & (kObjectTableBuckets - 1));
    EXPECT_STREQ(Object_GetName(17), "obj_17");
    EXPECT_STREQ(Object_GetName(529), "obj_529");
    EXPECT_EQ(Object_Find("obj_529"), 529);
    // Removing one key must leave the other reachable in the shared bucket.
    Object_Delete(17);
    EXPECT_STREQ(Object_GetName(529), "obj_529");
}

TEST_F(ObjectTableTest, ParentsLinkOnlyToExistingObjects)
{
    ObjectSpec root;
    ObjectSpec child;
    child.parent = 0;
    ObjectSpec grandchild;
    grandchild.parent = 1;
    ObjectSpec orphan;
    orphan.parent = 40;   // no such object
    ObjectSpec negative;
    negative.parent = -1;
    Load({ObjectRecord(data, root), ObjectRecord(data, child), ObjectRecord(data, grandchild), ObjectRecord(data, orphan),
          ObjectRecord(data, negative)});
    const CGameObject* object = Object_Get(2);
    EXPECT_EQ(object->parent, Object_Get(1));
    // The walk goes from 2 to 1 to 0, so direct and distant parents both count, but an object is
    // not its own descendant.
    EXPECT_TRUE(object->IsDescendantOf(1));
    EXPECT_TRUE(object->IsDescendantOf(0));
    EXPECT_FALSE(object->IsDescendantOf(2));
    EXPECT_FALSE(Object_Get(0)->IsDescendantOf(2));
    EXPECT_EQ(Object_Get(3)->parent, nullptr);
    // The missing parent's index is not enough: without a link there is nothing to walk.
    EXPECT_FALSE(Object_Get(3)->IsDescendantOf(40));
    EXPECT_EQ(Object_Get(4)->parent, nullptr);
}

// A cycle in the container's parent indices is not linked, so every walk up the parents ends.
TEST_F(ObjectTableTest, ParentCyclesAreNotLinked)
{
    ObjectSpec a;
    a.parent = 2;
    ObjectSpec b;
    b.parent = 0;
    ObjectSpec c;
    c.parent = 1;
    ObjectSpec self;
    self.parent = 3;
    Load({ObjectRecord(data, a), ObjectRecord(data, b), ObjectRecord(data, c), ObjectRecord(data, self)});
    // The parents run 0 to 2 to 1 to 0. Counting the links leaves open which of the three is
    // dropped.
    int32_t linked = 0;
    for (int32_t i = 0; i < 3; ++i)
        linked += Object_Get(i)->parent != nullptr;
    EXPECT_EQ(linked, 2);   // one link of the three-object cycle is left out
    EXPECT_EQ(Object_Get(3)->parent, nullptr);
    EXPECT_FALSE(Object_Get(3)->IsDescendantOf(3));
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Object_Get(i)->IsDescendantOf(i)) << i;

    CInstance record(0.0f, 0.0f, 100001, 0);
    CInstance* instance = &record;
    // Adding and removing also walk up the parents, so getting past these calls is itself the
    // check: in a linked cycle they would not end.
    Object_Get(0)->AddInstance(instance);
    Object_Get(0)->RemoveInstance(instance);
    EXPECT_TRUE(Object_Prepare());
}

TEST_F(ObjectTableTest, InstanceListsFollowTheParents)
{
    ObjectSpec grandparent;
    ObjectSpec parent;
    parent.parent = 0;
    ObjectSpec child;
    child.parent = 1;
    Load({ObjectRecord(data, grandparent), ObjectRecord(data, parent), ObjectRecord(data, child)});
    // Constructed directly and not through Instance_Create, so the test decides when each enters
    // the lists.
    CInstance firstRecord(0.0f, 0.0f, 100001, 2);
    CInstance secondRecord(0.0f, 0.0f, 100002, 1);
    CInstance* first = &firstRecord;
    CInstance* second = &secondRecord;

    // An instance enters the own list of its object and the AllInstances list of that object and
    // each of its ancestors. The first reaches objects 2, 1 and 0, the second 1 and 0, hence the
    // totals 1, 2 and 2.
    Object_Get(2)->AddInstance(first);
    Object_Get(1)->AddInstance(second);
    EXPECT_EQ(Object_Get(2)->Instances().Count(), 1);
    EXPECT_EQ(Object_Get(1)->Instances().Count(), 1);
    EXPECT_EQ(Object_Get(1)->Instances().First()->instance, second);
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 0);
    EXPECT_EQ(Object_Get(2)->AllInstances().Count(), 1);
    EXPECT_EQ(Object_Get(1)->AllInstances().Count(), 2);
    EXPECT_EQ(Object_Get(0)->AllInstances().Count(), 2);
    // Instances are listed in the order they were added, whichever descendant they belong to.
    EXPECT_EQ(Object_Get(0)->AllInstances().First()->instance, first);
    EXPECT_EQ(Object_Get(0)->AllInstances().Last()->instance, second);

    Object_Get(2)->RemoveInstance(first);
    EXPECT_EQ(Object_Get(2)->AllInstances().Count(), 0);
    EXPECT_EQ(Object_Get(0)->AllInstances().Count(), 1);
    EXPECT_EQ(Object_Get(0)->AllInstances().First()->instance, second);
    Object_Get(2)->RemoveInstance(first);   // not listed: nothing changes
    EXPECT_EQ(Object_Get(1)->AllInstances().Count(), 1);

    // The second instance is still listed under objects 1 and 0 here, so there is something to
    // clear.
    Object_ClearInstanceLists();
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Object_Get(i)->Instances().Count(), 0);
        EXPECT_EQ(Object_Get(i)->AllInstances().Count(), 0);
    }
}

TEST_F(ObjectTableTest, NewInstancesTakeTheLoadedObjectsSettings)
{
    ObjectSpec spec;
    spec.spriteWord = 4;
    spec.mask = 9;
    spec.depth = 15;
    spec.solid = true;
    Load({ObjectRecord(data, spec)});
    EXPECT_EQ(Object_Get(0)->flags, ObjectFlag::Solid | ObjectFlag::Visible | ObjectFlag::CollisionsEnabled);
    EXPECT_NE(Object_Get(0)->physicsEnabled, 0);   // the record's physics block says enabled

    CInstance* instance = Instance_Create(0, 0, 100001, 0, true);
    EXPECT_EQ(instance->object, Object_Get(0));
    EXPECT_EQ(instance->spriteIndex, 4);
    EXPECT_EQ(instance->maskIndex, 9);
    EXPECT_EQ(instance->depth, 15.0f);
    EXPECT_TRUE(instance->solid);
    EXPECT_TRUE(instance->visible);
    EXPECT_FALSE(instance->persistent);
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 1);
    Instance_Delete(instance);
    EXPECT_EQ(Object_Get(0)->Instances().Count(), 0);

    // Creation succeeds without an object: the instance keeps the index it was asked for and its
    // object pointer is null.
    CInstance* orphan = Instance_Create(0, 0, 100002, 1, true);   // no object 1
    EXPECT_EQ(orphan->object, nullptr);
    EXPECT_EQ(orphan->objectIndex, 1);
    Instance_Delete(orphan);
}

TEST_F(ObjectTableTest, PrepareCompilesEveryObjectNamingItInTheErrorContext)
{
    ObjectSpec a;
    a.events = {{EventType::Step, 0, 1}};
    ObjectSpec b;
    b.events = {{EventType::Draw, 64, 2}};
    Load({ObjectRecord(data, a), ObjectRecord(data, b)});
    // Cleared first, so that the values checked below can only come from Object_Prepare.
    ErrorState_Get().context = ErrorContext{};
    EXPECT_TRUE(Object_Prepare());
    // The context keeps the event handled last, Draw 64 of object 1, which shows that preparing
    // went past object 0.
    EXPECT_EQ(ErrorState_Get().context.objectIndex, 1);
    EXPECT_EQ(ErrorState_Get().context.eventType, EventType::Draw);
    EXPECT_EQ(ErrorState_Get().context.eventNumber, 64);
}

// Each case damages one part of a valid one-object container.
TEST_F(ObjectTableTest, DamagedRecordsAreRefusedWithoutReadingPastTheEnd)
{
    enum Damage { ListCount, RecordOffset, NameOffset, TypeCount, NegativeNumber, HugeNumber, PointCount, ActionOffset };
    // The loop counts through the enum, so a new case belongs between ListCount and ActionOffset.
    for (int damage = ListCount; damage <= ActionOffset; ++damage) {
        Object_Init();
        ContainerBytes bad;
        ObjectSpec spec;
        spec.events = {{EventType::Step, 1, 1}};
        const uint32_t record = ObjectRecord(bad, spec, 15);
        // The record's words: 8 fixed, 12 of physics, then the type list.
        const uint32_t typeList = record + 20 * 4;
        // A list is its count followed by offsets, so the added 4 skips the count before indexing
        // by type.
        const uint32_t stepList = bad.WordAt(typeList + 4 + 4 * EventType::Step);
        const uint32_t eventRecord = bad.WordAt(stepList + 4);
        container_test::Chunk chunk = bad.Chunk({record});
        const uint32_t list = static_cast<uint32_t>(chunk.payloadOffset);
        switch (damage) {
        // At 4 bytes an entry this count makes 2^32 bytes, which is 0 in 32-bit arithmetic, so a
        // bounds check has to compute wider or divide.
        case ListCount: bad.Patch(list, 0x40000000u); break;
        // Adding 4 to this offset wraps round to 2, so a check on the sum alone would accept it.
        case RecordOffset: bad.Patch(list + 4, 0xFFFFFFFEu); break;
        case NameOffset: bad.Patch(record, static_cast<uint32_t>(bad.bytes.size()) + 100); break;
        case TypeCount: bad.Patch(typeList, 13); break;
        case NegativeNumber: bad.Patch(eventRecord, 0xFFFFFFFFu); break;
        // Slots run to the number plus one, which overflows a signed 32-bit count here.
        case HugeNumber: bad.Patch(eventRecord, 0x7FFFFFFFu); break;
        // Word 16 is the point count: 8 fixed words, then 8 of physics before it. At 8 bytes a
        // point, 0x20000000 points again wrap to 0.
        case PointCount: bad.Patch(record + 16 * 4, 0x20000000u); break;
        case ActionOffset: bad.Patch(eventRecord + 8, 0xFFFFFF00u); break;
        }
        EXPECT_FALSE(chunk.LoadWith(Object_Load)) << damage;
        // A refused load must not leave a partly filled object behind.
        EXPECT_FALSE(Object_Exists(0)) << damage;
    }
}

TEST_F(ObjectTableTest, RecordCutShortByTheContainerIsRefused)
{
    ContainerBytes cut;
    // The list is written first, with a zero to be patched, so that the short record is the last
    // thing in the container and reading a sixth word would pass the end.
    const uint32_t list = cut.List({0});
    const uint32_t name = cut.Text("obj_cut");
    const uint32_t record = cut.Words({name, 0, 1, 0, 5});   // five of the eight fixed words
    cut.Patch(list + 4, record);
    // The payload is 8 bytes, a count and one offset. The extra parentheses keep the macro from
    // splitting its argument at the commas inside the braces.
    EXPECT_FALSE((container_test::Chunk{cut.Span(), list, 8}.LoadWith(Object_Load)));
    EXPECT_FALSE(Object_Exists(0));
}

TEST_F(ObjectTableTest, InvalidEventArgumentIsAFatalError)
{
    const RunnerOptions savedOptions = g_RunnerOptions;
    g_RunnerOptions.headless = true;
    // Static, so that the lambda can reach it without a capture; it survives repeated runs of the
    // test and is therefore emptied first.
    static std::vector<int> exits;
    exits.clear();
    // Records the exit code instead of ending the process, which lets GetOwnEvent return and the
    // loop go on.
    TestProcessExit_Install([](int code) { exits.push_back(code); });

    ObjectSpec spec;
    spec.events = {{EventType::Step, 0, 1}};
    Load({ObjectRecord(data, spec)});
    const CGameObject* object = Object_Get(0);
    struct Case {
        int32_t type;
        int32_t number;
    };
    // Two types outside the range, then a valid type with a negative number.
    for (const Case& c : {Case{12, 0}, Case{-1, 0}, Case{EventType::Step, -1}}) {
        exits.clear();
        CorePass_Begin();   // a pass for each case: the error ends the game
        EXPECT_EQ(object->GetOwnEvent(c.type, c.number), nullptr);
        ASSERT_EQ(exits.size(), 1u) << c.type << "," << c.number;
        EXPECT_EQ(exits[0], 1);
        EXPECT_NE(Error_LastText().find("Invalid event argument"), std::string::npos);
    }
    // The exit hook and the options are process-wide, so both are put back for the tests that
    // follow.
    TestProcessExit_Install(nullptr);
    CorePass_End();
    g_RunnerOptions = savedOptions;
}

}  // namespace
