// The object built-ins: fields and flags read and written, ancestors, parents refused when missing
// or when they would make a cycle, objects added and deleted, and events cleared.
#include <gtest/gtest.h>

#include "core/console.h"
#include "resource_builtins_test_support.h"
#include "runner/objects/game_object.h"
#include "runner/objects/object_table.h"

namespace {

using resource_test::Real;

// 0 obj_root (no parent, stored as -100); 1 obj_mid (parent 0); 2 obj_leaf (parent 1), solid, persistent, sprite 4, depth -5,
// mask 6, with a step event; 3 obj_alone, invisible, with physics.
class ObjectBuiltins : public resource_test::ResourceGame {
protected:
    void SetUp() override
    {
        container_writer::ContainerWriter& w = writer;
        container_writer::ObjectRecord leaf{.name = "obj_leaf", .spriteIndex = 4, .solid = true, .depth = -5,
                                            .persistent = true, .parentIndex = 1, .maskIndex = 6};
        // Load() is called here without scripts, so its own test_event entry lands at index 0, the
        // code this event names. Passing scripts to Load() would push test_event further back and
        // bind the event to another entry.
        leaf.events[3].push_back({0, {0}});   // code 0: the one compiled entry
        w.Objects({{.name = "obj_root"}, {.name = "obj_mid", .parentIndex = 0}, leaf,
                   {.name = "obj_alone", .visible = false, .physicsEnabled = true}});
        // Comes last because Load() finishes the container: records have to be in the writer by
        // then.
        Load();
    }
};

TEST_F(ObjectBuiltins, FieldsAndFlagsAnswerTheirDefaultsForAMissingObject)
{
    // Expected answers by column: leaf for object 2, alone for object 3, missing for an index
    // without an object.
    struct Case {
        const char* name;
        double leaf, alone, missing;
    };
    const Case cases[] = {
        {"object_exists", 1, 1, 0},         {"object_get_sprite", 4, -1, -1}, {"object_get_depth", -5, 0, -1},
        // The game data gives an object without a parent the parent index -100.
        {"object_get_mask", 6, -1, -1},     {"object_get_parent", 1, -100, -1},
        {"object_get_solid", 1, 0, 0},      {"object_get_visible", 1, 0, 0}, {"object_get_persistent", 1, 0, 0},
        {"object_get_physics", 0, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.name, {Real(2)}), c.leaf) << c.name;
        EXPECT_EQ(Call(c.name, {Real(3)}), c.alone) << c.name;
        // The indices just outside the loaded range 0 to 3. A fifth object in SetUp would make 4
        // exist and break this column.
        for (double missing : {-1.0, 4.0})
            EXPECT_EQ(Call(c.name, {Real(missing)}), c.missing) << c.name << " " << missing;
    }
    EXPECT_EQ(Text("object_get_name", {Real(2)}), "obj_leaf");
    EXPECT_EQ(Text("object_name", {Real(9)}), "<undefined>");
}

TEST_F(ObjectBuiltins, SettersWriteTheFieldsAndFlagBits)
{
    Do("object_set_sprite", {Real(3), Real(8)});
    Do("object_set_depth", {Real(3), Real(12)});
    Do("object_set_mask", {Real(3), Real(2)});
    Do("object_set_solid", {Real(3), Real(1)});
    Do("object_set_visible", {Real(3), Real(1)});
    Do("object_set_persistent", {Real(3), Real(1)});
    Do("object_set_collisions", {Real(3), Real(0)});
    const CGameObject& alone = *Object_Get(3);
    EXPECT_EQ(alone.spriteIndex, 8);
    EXPECT_EQ(alone.depth, 12);
    EXPECT_EQ(alone.maskIndex, 2);
    // The mask 0x17 picks bits 0, 1, 2 and 4. The result 0x7 means the lower three are set and bit
    // 4 is clear; bit 3 is left out, so its value does not affect the check.
    EXPECT_EQ(alone.flags & 0x17u, 0x7u) << "solid, visible and persistent set; collisions cleared";
    Do("object_set_solid", {Real(3), Real(0)});
    EXPECT_EQ(Call("object_get_solid", {Real(3)}), 0);
    Do("object_set_sprite", {Real(9), Real(8)});   // a missing object: nothing
    EXPECT_EQ(Object_Count(), 4);
}

TEST_F(ObjectBuiltins, AncestorsAreFoundUpTheParentChain)
{
    struct Case {
        double object, ancestor, expected;
    };
    // From object 2 the chain runs 2, 1, 0, so both 1 and 0 count as ancestors, while an object is
    // not its own ancestor (2, 2) and the relation does not run downwards (0, 2). Ancestor -1
    // answers 1 for an object that exists, even the parentless 3, and 0 for the missing 9.
    for (const Case& c : {Case{2, 1, 1}, Case{2, 0, 1}, Case{2, -1, 1}, Case{3, -1, 1}, Case{0, 2, 0},
                          Case{2, 3, 0}, Case{9, -1, 0}, Case{2, 2, 0}})
        EXPECT_EQ(Call("object_is_ancestor", {Real(c.object), Real(c.ancestor)}), c.expected)
            << c.object << " " << c.ancestor;
}

TEST_F(ObjectBuiltins, ParentsThatAreMissingOrMakeACycleAreRefused)
{
    // Object 2 already reaches 0 through 1, so this parent would close the loop 0, 2, 1, 0.
    Do("object_set_parent", {Real(0), Real(2)});
    EXPECT_TRUE(ErrorHas("Creating a cycle in the parent relation."));
    EXPECT_EQ(Call("object_get_parent", {Real(0)}), -100) << "as the game data left it";
    EXPECT_EQ(Call("object_get_parent", {Real(2)}), 1);
    Do("object_set_parent", {Real(3), Real(7)});
    EXPECT_TRUE(ErrorHas("Setting a non-existing parent."));
    Do("object_set_parent", {Real(3), Real(3)});   // itself: nothing
    // An empty text proves something only because each ErrorHas above also cleared the error it
    // read.
    EXPECT_EQ(TakeError(), "");

    Do("object_set_parent", {Real(3), Real(1)});
    EXPECT_EQ(Call("object_is_ancestor", {Real(3), Real(0)}), 1);
    // The parent is kept both as an index and as a pointer, and the two have to agree after a
    // change.
    EXPECT_EQ(Object_Get(3)->parent, Object_Get(1));
    EXPECT_TRUE(Object_Get(3)->IsDescendantOf(0));
    // No parent: index and link both go.
    Do("object_set_parent", {Real(2), Real(-1)});
    // A parent removed by script reads back as -1, unlike the -100 that loading leaves.
    EXPECT_EQ(Call("object_get_parent", {Real(2)}), -1);
    EXPECT_EQ(Object_Get(2)->parent, nullptr);
    EXPECT_FALSE(Object_Get(2)->IsDescendantOf(1));
    EXPECT_EQ(TakeError(), "");
}

TEST_F(ObjectBuiltins, ObjectsAreAddedDeletedAndLoseTheirEvents)
{
    // Objects 0 to 3 are loaded, so the new one gets index 4.
    EXPECT_EQ(Call("object_add", {}), 4);
    EXPECT_EQ(Call("object_exists", {Real(4)}), 1);
    EXPECT_EQ(Call("object_delete", {Real(4)}), 1);
    EXPECT_EQ(Call("object_exists", {Real(4)}), 0);
    EXPECT_EQ(Call("object_delete", {Real(4)}), 0);
    EXPECT_TRUE(ErrorHas("Trying to delete non-existing object."));

    // Without this check the final HasEvent test could pass on an object that never had the event.
    ASSERT_TRUE(Object_Get(2)->HasEvent(3, 0));
    Do("object_event_clear", {Real(2), Real(3), Real(1)});   // no such event: nothing
    EXPECT_TRUE(Object_Get(2)->HasEvent(3, 0));
    Do("object_event_clear", {Real(2), Real(3), Real(0)});
    EXPECT_FALSE(Object_Get(2)->HasEvent(3, 0));

    // Drops the output so far, so that the message found below comes from this call.
    console.Clear();
    Do("object_event_add", {Real(2), Real(3), Real(0), Real(0)});
    EXPECT_TRUE(console.Contains("object_event_add :: deprecated function\n")) << console.Text();
}

}  // namespace
