// activate_enemy_on_layer, layer_dead_animations, the path-enemy spawn switch and the colour-trail
// timeline's moments, each called straight from the test.
#include <gtest/gtest.h>

#include "camera_world.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/level_flow/room_code_world.h"
#include "runner/objects/event_dispatch.h"
#include "runner/objects/game_object.h"

namespace {

namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace camera_test;

// Calls a compiled script the way the runner does, with an array of argument pointers and a result
// cell. The same instance is passed as self and as other. The arguments are released here, so a
// Text value built for one call needs no release by the caller and must not be used again
// afterwards.
void CallScript(GameScriptEntry script, CInstance* self, std::initializer_list<ScriptValue> arguments)
{
    std::vector<ScriptValue> values(arguments);
    std::vector<ScriptValue*> pointers;
    // The pointers are taken once the vector is complete; adding a value later could move the
    // storage and leave them dangling.
    for (ScriptValue& value : values) pointers.push_back(&value);
    ScriptValue result = ScriptValue::MakeUndefined();
    script(self, self, result, int32_t(pointers.size()), pointers.data());
    result.Release();
    for (ScriptValue& value : values) value.Release();
}

// The cell starts as undefined so that Cell_Set has a valid value to replace. Whoever receives the
// text has to release it, which CallScript does for its arguments.
ScriptValue Text(const char* text)
{
    ScriptValue value = ScriptValue::MakeUndefined();
    Cell_Set(value, text);
    return value;
}

ScriptValue Real(double value) { return ScriptValue::MakeReal(value); }

// Two results come from the pair of states. A queued layer deactivates the enemy unless the game
// state is "dead", and a number as game state counts as not dead. The caller is shown for "active"
// and "complete" and hidden for every other layer state in the table, a number included.
TEST(ActivateEnemyOnLayer, FollowsTheLayersStateWord)
{
    struct Case {
        const char* layerState;   // null: a number
        const char* gameState;    // null: a number
        bool deactivated;
        bool visible;
    };
    const Case cases[] = {
        {"queue", "active", true, false},
        {"queue", "dead", false, false},
        {"queue", nullptr, true, false},
        {"active", "active", false, true},
        {"complete", "dead", false, true},
        {"destroy", "active", false, false},
        {nullptr, "active", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layerState ? c.layerState : "a number") + " / " + (c.gameState ? c.gameState : "a number"));
        CameraWorld world;
        CInstance* layer = world.Make(obj::obj_layer);
        if (c.layerState) Cell_Set(Self_Cell(layer, slot::state), c.layerState);
        else SetVar(layer, slot::state, 3);
        if (c.gameState) Cell_Set(Global_Cell(global::gameState), c.gameState);
        else SetGlobal(global::gameState, 0);
        CInstance* enemy = world.Make(obj::obj_flashWall);
        CInstance* self = world.Make(obj::obj_player2);
        // The flag starts as the opposite of the expected value, so a script that leaves it alone
        // fails in every row.
        self->visible = !c.visible;
        CallScript(ksl_Script_activate_enemy_on_layer, self, {Real(layer->id), Real(obj::obj_flashWall)});
        EXPECT_EQ(enemy->deactivated, c.deactivated);
        EXPECT_EQ(self->visible, c.visible);
        EXPECT_EQ(TakeError(), "");
    }
}

// Both ids must end the script before it writes anything. The caller starts visible because an
// unknown state would hide it, so a flag that is still true means that the state was not evaluated
// at all.
TEST(ActivateEnemyOnLayer, LayerZeroOrAMissingLayerChangesNothing)
{
    CameraWorld world;
    CInstance* enemy = world.Make(obj::obj_flashWall);
    CInstance* self = world.Make(obj::obj_player2);
    Cell_Set(Global_Cell(global::gameState), "active");
    // The second id belongs to no instance in this world.
    for (const double layer : {0.0, 123456.0}) {
        self->visible = true;
        CallScript(ksl_Script_activate_enemy_on_layer, self, {Real(layer), Real(obj::obj_flashWall)});
        EXPECT_TRUE(self->visible);
        EXPECT_FALSE(enemy->deactivated);
    }
    EXPECT_EQ(TakeError(), "");
}

// A wall's flash is placed at the centre of its sprite: the 32 x 16 wall at 100, 200 gives 116,
// 208 and the 16 x 16 wall at 300, 40 gives 308, 48. A circle's flash takes the position of its
// owner unchanged.
TEST(LayerDeadAnimations, FlashesEveryWallAndCircleOfAnActiveLayer)
{
    CameraWorld world;
    // Stand-ins for the walls, small circles and big circles: objects whose events this world does not bind.
    const int32_t walls = obj::obj_player, small = obj::obj_player2, big = obj::obj_tut_mergeghost;
    CInstance* wallA = world.Make(walls, 100, 200);
    wallA->spriteIndex = 1;   // 32 x 16
    CInstance* wallB = world.Make(walls, 300, 40);
    wallB->spriteIndex = 0;   // 16 x 16
    CInstance* ring = world.Make(big, 50, 60);
    CInstance* caller = world.Make(obj::obj_layer);
    // The arguments are the layer's state word, then the objects for walls, small circles and big
    // circles. obj_camera_zoom has no instance in this world and serves as the empty group.
    CallScript(ksl_Script_layer_dead_animations, caller, {Text("active"), Real(walls), Real(obj::obj_camera_zoom), Real(big)});
    struct Flash {
        CInstance* owner;
        int32_t object;
        double x, y, growMax, size;
        float depth;
    };
    // The size and depth of the two wall rows are fillers; those columns are compared for circles
    // alone.
    const Flash flashes[] = {
        {wallA, obj::obj_flashWall, 116, 208, 6, 0, 0},
        {wallB, obj::obj_flashWall, 308, 48, 6, 0, 0},
        {ring, obj::obj_flashCircle, 50, 60, 21, 64, -20},
    };
    for (const Flash& f : flashes) {
        CInstance* flash = nullptr;
        // The script leaves the id of the new flash in the instance it was made for. Searching the
        // active list for that id ties each flash to its owner, which a count per object could not
        // do.
        for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
            if (i->id == int32_t(Var(f.owner, slot::a))) flash = i;
        // This has to stop the test, since the lines below dereference the pointer.
        ASSERT_NE(flash, nullptr);
        EXPECT_EQ(flash->objectIndex, f.object);
        EXPECT_EQ(flash->x, f.x);
        EXPECT_EQ(flash->y, f.y);
        EXPECT_EQ(Var(flash, slot::growMax), f.growMax);
        if (f.object == obj::obj_flashCircle) {
            EXPECT_EQ(Var(flash, slot::size), f.size);
            EXPECT_EQ(flash->depth, f.depth);
            EXPECT_EQ(Var(flash, slot::growRate), 1);
        }
    }
    EXPECT_EQ(world.CountOf(obj::obj_flashWall), 2);
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1) << "an object without instances makes nothing";

    // The small circles take size 32.
    CallScript(ksl_Script_layer_dead_animations, caller, {Text("active"), Real(obj::obj_camera_zoom), Real(small), Real(obj::obj_camera_zoom)});
    // No instance of the small circle object exists yet, so the count stays at the one flash made
    // for the big circle.
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 1);
    CInstance* smallOne = world.Make(obj::obj_gelShape_2, 5, 6);
    CallScript(ksl_Script_layer_dead_animations, caller, {Text("active"), Real(obj::obj_camera_zoom), Real(small), Real(obj::obj_camera_zoom)});
    EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 2) << "obj_gelShape_2 is a child of obj_player2";
    // Zero stands for "not found", so a missing flash fails the comparison with 32 instead of
    // passing unnoticed.
    double smallSize = 0;
    for (CInstance* i = Room_Current()->activeInstances.first; i; i = i->next)
        if (i->id == int32_t(Var(smallOne, slot::a))) smallSize = Var(i, slot::size);
    EXPECT_EQ(smallSize, 32);

    // All three groups have instances by now, so a run that ignored the word would add two wall
    // flashes and two circle flashes. A number in place of the word must be refused like a wrong
    // word.
    for (const ScriptValue& word : {Text("inactive"), Text("queue"), Real(1)}) {
        CallScript(ksl_Script_layer_dead_animations, caller, {word, Real(walls), Real(small), Real(big)});
        EXPECT_EQ(world.CountOf(obj::obj_flashCircle), 2);
        EXPECT_EQ(world.CountOf(obj::obj_flashWall), 2);
    }
    EXPECT_EQ(TakeError(), "");
}

// The create writes 0 and the room end event writes 1, so their order matters. In a restart the
// old instance's room end has to come before the new instance's create; the other way round the
// restarted room would be left with spawning on.
TEST(PathEnemySpawnSwitch, HoldsSpawningOffForItsRoomAndGivesItBackAtRoomEnd)
{
    CameraWorld world({.room = "room_parallels"});
    SetGlobal(global::pathEnemy_spawn, 1);
    CInstance* first = world.Make(obj::obj_pathEnemy_spawn_false, -32, -32);
    EXPECT_EQ(Global(global::pathEnemy_spawn), 0);
    // A restart: room end, then the placed instance again.
    Event_Perform(first, first, EventType::Other, 5);
    EXPECT_EQ(Global(global::pathEnemy_spawn), 1);
    CInstance* again = world.Make(obj::obj_pathEnemy_spawn_false, -32, -32);
    EXPECT_EQ(Global(global::pathEnemy_spawn), 0);
    // Ten plain frames show that no step or alarm gives the global back before the room ends.
    world.Frames(10);
    EXPECT_EQ(Global(global::pathEnemy_spawn), 0);
    Event_Perform(again, again, EventType::Other, 5);
    EXPECT_EQ(Global(global::pathEnemy_spawn), 1);
}

// Moments 1 and 11 copy a palette global and the other ten set fixed colours. Each runs on the
// same instance and overwrites the colour of the one before.
TEST(ColourTrail, EachMomentSetsItsColourReadingThePaletteWhenItRuns)
{
    CameraWorld world;
    CInstance* runner = world.Make(obj::obj_layer);
    EXPECT_FALSE(Self_Cell(runner, slot::color).Is(ValueKind::Real)) << "no color before the first moment";
    // A palette colour lives in the global slot found by adding its palette index to the first
    // colour slot.
    const int wall = global::first_colour + palette::wallColor;
    const int player = global::first_colour + palette::player1Color;
    // Red is the lowest byte, so rgb(244, 244, 155) is 244 + 62464 + 10158080 = 10220788, and
    // 16777215 in the first row is white.
    const auto rgb = [](int r, int g, int b) { return double(r + g * 256 + b * 65536); };
    using Moment = void (*)(CInstance*, CInstance*);
    struct Case {
        Moment moment;
        double colour;
    };
    const Case cases[] = {
        {Timeline_timeline_colorTrail_0, 16777215},        {Timeline_timeline_colorTrail_1, 333},
        {Timeline_timeline_colorTrail_2, rgb(244, 244, 155)}, {Timeline_timeline_colorTrail_3, rgb(243, 189, 24)},
        {Timeline_timeline_colorTrail_4, rgb(241, 241, 116)}, {Timeline_timeline_colorTrail_5, rgb(213, 213, 21)},
        {Timeline_timeline_colorTrail_6, rgb(239, 239, 97)},  {Timeline_timeline_colorTrail_7, rgb(213, 213, 21)},
        {Timeline_timeline_colorTrail_8, rgb(237, 237, 73)},  {Timeline_timeline_colorTrail_9, rgb(227, 227, 23)},
        {Timeline_timeline_colorTrail_10, rgb(236, 236, 62)}, {Timeline_timeline_colorTrail_11, 444},
    };
    // The two values are arbitrary, different from each other and from the fixed colours, so a
    // moment that reads the wrong global is caught.
    SetGlobal(wall, 333);
    SetGlobal(player, 444);
    for (const Case& c : cases) {
        c.moment(runner, runner);
        EXPECT_EQ(Var(runner, slot::color), c.colour);
    }
    // A palette change in between is picked up.
    SetGlobal(wall, 555);
    // The same moment gave 333 in the loop; 555 now shows that it keeps no copy of the palette.
    Timeline_timeline_colorTrail_1(runner, runner);
    EXPECT_EQ(Var(runner, slot::color), 555);
}

}  // namespace
