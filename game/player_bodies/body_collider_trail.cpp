// The ring of six obj_body2 colliders a body drops behind it for the path enemies to touch, one
// every ninth call, and the jitter those enemies give the second player's trail.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/player_bodies/body_access.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

constexpr double kColliderCount = 6.0;
// The counter must go strictly above this value, so a limit of 8 lets a collider move on the ninth
// call.
constexpr double kColliderTimer = 8.0;
constexpr double kParked = -2000.0;
constexpr double kJitter = 0.5;

}  // namespace

namespace player_bodies {

// Resets the whole ring state, so the body has to run this before
// ksl_Script_body2_collision_controller, which reads the counters and ids set here. The loop
// counter is the instance variable i, left at 6, so a caller must not be in the middle of its own
// loop on i.
void MakeColliderRing(GameCode& code)
{
    code.Set(slot::body_collider_max, kColliderCount);
    // Writing index 5 first gives the array its six elements at once; the loop below replaces this
    // 0 with a real instance id.
    Cell_SetElement(code.Var(slot::body_collider), Element(5), 0.0);
    code.Set(slot::body_collider_num, 0.0);
    code.Set(slot::body_collider_counter, 0.0);
    code.Set(slot::body_collider_count_timer, kColliderTimer);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::body_collider_max));
         code.Set(slot::i, code.Real(slot::i) + 1.0))
        Cell_SetElement(code.Var(slot::body_collider), Element(code.Real(slot::i)),
                        code.Call(fn::instance_create, kParked, kParked, game_object::obj_body2).value);
}

}  // namespace player_bodies

void ksl_Script_body2_collision_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_collision_controller");
    code.Line(1);
    code.Set(slot::body_collider_counter, code.Real(slot::body_collider_counter) + 1.0);
    code.Line(2);
    // Calls 1 to 8 bring the counter to at most 8 and stop here; call 9 makes it 9, passes, and
    // starts the count again from 0.
    if (!Real_Above(code.Real(slot::body_collider_counter), code.Real(slot::body_collider_count_timer))) return;
    code.Line(3);
    code.Set(slot::body_collider_counter, 0.0);
    code.Line(4);
    // The index steps on before it is used. Starting from 0 with a maximum of 6, the colliders
    // move in the order 1, 2, 3, 4, 5, 0, so the sixth move reuses the last one still parked and
    // the seventh takes the oldest.
    if (Real_Less(code.Real(slot::body_collider_num), code.Real(slot::body_collider_max) - 1.0))
        code.Set(slot::body_collider_num, code.Real(slot::body_collider_num) + 1.0);
    else
        code.Set(slot::body_collider_num, 0.0);
    code.Line(5);
    // The stored id must still name a live instance, because SetTargetBuiltin raises an error when
    // the target reaches none.
    const double collider = Cell_ElementReal(code.Var(slot::body_collider), Element(code.Real(slot::body_collider_num)));
    player_bodies::SetTargetBuiltin(collider, var::x, code.BuiltinReal(var::x));
    code.Line(6);
    player_bodies::SetTargetBuiltin(collider, var::y, code.BuiltinReal(var::y));
}

void ksl_Script_body2_vibrate(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_body2_vibrate");
    code.Line(1);
    for (WithBlock with(game_object::obj_body_emptiness, code.self, code.other); with.Active(); with.Next()) {
        code.Line(2);
        // Inside the with block the variables are those of the emptiness body being visited,
        // including color, body_max and the counter i.
        if (!Cell_TextIs(code.Var(slot::color), "player2")) continue;
        code.Line(3);
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::body_max));
             code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            const double k = code.Real(slot::i);
            code.Line(4);
            if (!Real_IsTrue(player_bodies::At(code, slot::active, k))) continue;
            code.Line(5);
            // The offsets are added to the stored position, so repeated calls make a segment
            // wander by up to half a pixel per axis each time instead of shaking about a fixed
            // point.
            player_bodies::AddAt(code, slot::body_x, k, code.Call(fn::random_range, -kJitter, kJitter).Real());
            player_bodies::AddAt(code, slot::body_y, k, code.Call(fn::random_range, -kJitter, kJitter).Real());
        }
    }
}
