// The hard body's collisions, twins of the head's: pushed out of the listed walls (smaller
// triangle probes, no wall flag) and popped by projectiles, hazards and the first player's
// pooled mines, while it pops the first player's mines.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;

// Half the size of the triangle probes handed to the wall push.
constexpr double kHardBodyTriangleHalf = 2.0;
constexpr double kContactRadius = 4.0;
constexpr int32_t kFirstPlayerMine = 3;
constexpr int32_t kSecondPlayerMine = 4;

// Takes only the GameCode so that it can be called directly and also be handed to the pooled walk
// as its callback. Both routes end in the same pop script.
void Pop(GameCode& code) { code.Run(ksl_Script_hardbody_popcollision); }

}  // namespace

void ksl_Script_hardbody_collision_walls(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_hardbody_collision_walls");
    player_bodies::PushOutOfListedWalls(code, false, kHardBodyTriangleHalf);
}

void ksl_Script_hardbody_collision_projectiles(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_hardbody_collision_projectiles");
    const double x = code.BuiltinReal(var::x);
    const double y = code.BuiltinReal(var::y);
    code.Line(1);
    // The tests run in order and stop at the first hit, so overlapping several of these objects
    // still gives one pop here. Only the obj_projectileParent test is precise; the other two
    // compare bounding boxes. The last argument keeps the caller out of its own results.
    if (player_bodies::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_projectileParent, 1, 1)) ||
        player_bodies::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_projectileSeeking, 0, 1)) ||
        player_bodies::Found(code.Call(fn::collision_circle, x, y, kContactRadius, game_object::obj_invincible_enemy_parent, 0, 1))) {
        code.Line(2);
        Pop(code);
    }
    code.Line(3);
    // This walk runs whether or not a circle test has hit, so a pooled contact can pop the body
    // again in the same call.
    player_bodies::WalkPooledProjectiles(code, slot::projs_collision2_list, kFirstPlayerMine, player_bodies::Player3Colour(),
                                         kSecondPlayerMine, Pop);
}

void ksl_Script_hardbody_popcollision(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_hardbody_popcollision");
    code.Line(1);
    // The pop goes to the obj_gelShape_2 instances; with none alive nothing runs and dmg keeps its
    // value.
    for (WithBlock with(game_object::obj_gelShape_2, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        // Only the text "normal" leads to death. Any other difficulty value stuns.
        if (Cell_TextIs(Global_Cell(global::difficulty_mode), "normal"))
            code.Run(ksl_Script_hardbody_death);
        else
            code.Run(ksl_Script_hardbody_stun);
        code.Line(3);
        // Set, not added, so repeated pops still leave 1. It comes after the script above, which
        // therefore starts with the old value.
        Cell_Set(Global_Cell(global::dmg), 1.0);
    }
}
