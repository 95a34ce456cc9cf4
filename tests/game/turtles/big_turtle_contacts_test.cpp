// obj_bigTurtle_multi's contacts: the corner probes of its wall, mask and turret handlers four
// shell cells apart (walls and masks send it down the screen from any corner, turrets up from the
// lower ones), the separation that sets its speed, and the head pushed out of the shell while a
// cell is unscored and hurt only in the body's square.
#include <gtest/gtest.h>

#include <vector>

#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/turtles/turtle_assets.h"
#include "turtle_world.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;
namespace var = game_variable;
using enemy_test::BuiltinOf;
using enemy_test::SetBuiltin;
using enemy_test::SetVar;
using enemy_test::VarOf;
using turtle_test::TurtleWorld;

// Each handler meets each layout in a fresh world, so no box, speed or mode carries over between
// the 24 combinations. The same boxes can give opposite answers: the two lower corners send the
// turtle down (270) for a wall and up (90) for a turret.
TEST(BigTurtleContacts, CornerProbesFourCellsApartTurnItAndSlowItToThreeTenths)
{
    struct Wall {
        double x, y;
    };
    struct Case {
        const char* name;
        std::vector<Wall> walls;   // 16 x 16 boxes; the turtle is at (400, 300), its corners +256
        double wallDirection, turretDirection;   // -1: nothing changes
    };
    // A box starts 8 pixels before the corner it covers on both axes: {648, 548} spans 648 to 664
    // and 548 to 564, around the corner (656, 556). The last layout surrounds points 128 pixels
    // from the origin, such as (528, 428), and must change nothing.
    const Case cases[] = {
        {"both lower corners", {{392, 548}, {648, 548}}, 270, 90},
        {"all four", {{392, 292}, {648, 292}, {392, 548}, {648, 548}}, 270, 270},
        {"top-left and bottom-left", {{392, 292}, {392, 548}}, 270, 90},
        {"the corners of a small turtle's square", {{520, 420}, {520, 292}, {392, 420}}, -1, -1},
    };
    struct Handler {
        const char* name;
        void (*entry)(CInstance*, CInstance*);
        int32_t object;
        bool turret;
    };
    const Handler handlers[] = {
        {"wall", ksl_Object_obj_bigTurtle_multi_Collision_184, obj::obj_wall, false},
        {"layered wall", ksl_Object_obj_bigTurtle_multi_Collision_214, obj::obj_wall32_multi, false},
        {"mask", ksl_Object_obj_bigTurtle_multi_Collision_147, turtle_asset::obj_pathEnemy_mask, false},
        {"layered mask", ksl_Object_obj_bigTurtle_multi_Collision_254, obj::obj_pathEnemy_mask_multi, false},
        {"turret", ksl_Object_obj_bigTurtle_multi_Collision_150, turtle_asset::obj_turretParent, true},
        {"turret mask", ksl_Object_obj_bigTurtle_multi_Collision_253, turtle_asset::obj_turret_collisionmask_multi,
         true},
    };
    for (const Handler& handler : handlers)
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << handler.name << ": " << c.name);
            TurtleWorld world(60, 1024, 768);
            CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 300);
            // The starting values differ from the values a hit leaves: 45 is neither 90 nor 270,
            // mode 2 is not 3 and counter 33 is not 0. A handler that did nothing could not pass
            // for a hit.
            SetBuiltin(turtle, var::direction, 45);
            SetBuiltin(turtle, var::speed, 0.2);
            SetVar(turtle, slot::moveSpeed, 0.2);
            SetVar(turtle, slot::mode, 2);
            SetVar(turtle, slot::counter, 33);
            for (const Wall& wall : c.walls) world.Make(handler.object, wall.x, wall.y, 0);
            // The handler is called directly with the first box as the other instance, even when
            // no box covers a corner, so an unchanged turtle shows that the handler's own probes
            // found nothing.
            handler.entry(turtle, world.Instances(handler.object)[0]);
            const double direction = handler.turret ? c.turretDirection : c.wallDirection;
            const bool hit = direction >= 0;
            // The built-in speed reads back as a float, so it is compared with float(0.2), which
            // is not equal to the double 0.2. moveSpeed is an instance variable and is compared as
            // a double.
            EXPECT_EQ(BuiltinOf(turtle, var::direction), hit ? direction : 45);
            EXPECT_EQ(BuiltinOf(turtle, var::speed), float(0.2));   // its Step copies moveSpeed later
            EXPECT_EQ(VarOf(turtle, slot::moveSpeed), hit ? 0.3 : 0.2);
            EXPECT_EQ(VarOf(turtle, slot::mode), hit ? 3 : 2);
            EXPECT_EQ(VarOf(turtle, slot::counter), hit ? 0 : 33);
        }
}

// The other turtle is straight above, so the two-pixel step changes only y, from 300 to 302. It is
// a change of position and not motion along direction, which ends at 90, up the screen and towards
// the other turtle.
TEST(BigTurtleContacts, SeparationStepsTwoPixelsAwayAndSetsItsSpeed)
{
    TurtleWorld world(60, 1024, 768);
    CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 400, 300);
    CInstance* another = world.ReadyTurtle(obj::obj_turtle_multi, 400, 200);
    SetVar(turtle, slot::moveSpeed, 0.2);
    SetBuiltin(another, var::speed, 0.7);
    ksl_Object_obj_bigTurtle_multi_Collision_146(turtle, another);
    EXPECT_EQ(turtle->x, 400);
    EXPECT_EQ(turtle->y, 302);
    EXPECT_EQ(BuiltinOf(turtle, var::direction), 90);
    // The built-in speed becomes 1 while moveSpeed keeps 0.2, and the other turtle is stopped from
    // 0.7. The handler therefore writes to both instances of the pair.
    EXPECT_EQ(BuiltinOf(turtle, var::speed), 1);
    EXPECT_EQ(VarOf(turtle, slot::moveSpeed), 0.2);
    EXPECT_EQ(BuiltinOf(another, var::speed), 0);
}

TEST(BigTurtleContacts, TheHeadIsPushedFromTheShellAndHurtOnlyInTheBodySquare)
{
    struct Case {
        const char* name;
        double headX, headY;   // its 16 x 16 box's corner; the turtle at (100, 200), body (196, 296)-(260, 360)
        double scored;         // wallsDestroyed
        int deaths;
        double xAfter;         // the push of twice its moveSpeed out of the shell's side
    };
    // The push is 2 * 4 = 8 pixels, from 92 to 84, and it stops once 16 cells are scored. The hurt
    // does not depend on the score: the body square costs a life at 0 and at 16.
    const Case cases[] = {
        {"in the body square", 220, 320, 0, 1, 220},
        {"in the shell beside the body", 120, 220, 0, 0, 120},
        {"over the shell's left edge", 92, 300, 0, 0, 84},
        {"over the shell's left edge, every cell scored", 92, 300, 16, 0, 92},
        {"in the body square, every cell scored", 220, 320, 16, 1, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurtleWorld world(60, 1024, 768);
        CInstance* turtle = world.ReadyTurtle(obj::obj_bigTurtle_multi, 100, 200);
        SetVar(turtle, slot::wallsDestroyed, c.scored);
        CInstance* head = world.Make(obj::obj_player, c.headX, c.headY, 0);
        CInstance* second = world.Make(obj::obj_player2, 900, 700, 0);
        SetVar(head, slot::moveSpeed, 4);
        for (int32_t cleared : {slot::stun, slot::player2_powerup, slot::invulnerability}) SetVar(head, cleared, 0);
        SetVar(head, slot::life, 3);
        SetVar(head, slot::player2, second->id);
        Cell_Set(Self_Cell(second, slot::state), "free");
        // The handler gets the head as its other instance, but the turtle also holds the head's id
        // in player, and the head holds the second body's id in player2. Both links are set before
        // the call.
        SetVar(turtle, slot::player, head->id);
        std::vector<GameScriptCall> calls;
        // Recording stores into a vector local to this loop pass, so it is switched off before the
        // vector goes out of scope.
        GameScriptCalls_Record(&calls);
        ksl_Object_obj_bigTurtle_multi_Collision_161(turtle, head);
        GameScriptCalls_Record(nullptr);
        int deaths = 0;
        for (const GameScriptCall& call : calls) deaths += call.script == ksl_Script_player_death;
        EXPECT_EQ(deaths, c.deaths);
        // One recorded death takes exactly one life, 3 to 2, which also shows that the script ran
        // its effect and was not merely called.
        EXPECT_EQ(VarOf(head, slot::life), c.deaths > 0 ? 2 : 3);
        EXPECT_EQ(head->x, c.xAfter);
        EXPECT_EQ(head->y, c.headY);
    }
}

}  // namespace
