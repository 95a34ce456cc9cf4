// The pool controller's step: every live slot ages; a slot within its life moves, is switched in
// or out of drawing by the view, gets its grid cell, meets the walls and is filed for the bodies
// near it; a slot past its life is freed, with a burst when it was drawn. A path ball then takes
// the drawn bullets it reaches. An inactive pool frees every slot instead. The scripts for one
// slot work on the controller's own i.
#include <cmath>

#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using pool_code::At;
using pool_code::Colour;
using pool_code::IsSet;
using pool_code::Put;

constexpr double kViewMargin = 32;
constexpr double kRoomMargin = 10;
constexpr double kBodyReach = 32;

void Deactivate(GameCode& code, double k) { code.Run(ksl_Script_projectile_deactivate_projectile, k); }

// The loop counter is the instance variable i, not a local, because the scripts called below take
// no argument and read their slot from it. Anything called from here must leave i alone.
void RunLiveSlots(GameCode& code)
{
    code.Line(4);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        if (!IsSet(code, slot::projs_active, k)) continue;
        code.Line(5);
        // Age grows by the same delta that scales movement, so it counts in units of that delta
        // and not in plain steps.
        Put(code, slot::projs_counter, k, At(code, slot::projs_counter, k) + code.Real(slot::move_per_sec_delta));
        code.Line(6);
        // The test is strict: with a life of 480 and a delta of 1, the slot still moves at counter
        // 479 and is freed at 480.
        if (Real_Less(At(code, slot::projs_counter, k), At(code, slot::projs_life, k))) {
            code.Line(7);
            // The order matters. The view test and the grid cell need the new position, the wall
            // test needs the new cell, and filing for the bodies comes last so that a bullet freed
            // on the way, whose draw flag is then 0, is not listed.
            code.Run(ksl_Script_projectile_movement_controller);
            code.Line(8);
            code.Run(ksl_Script_draw_check_boundaries_test);
            code.Line(9);
            code.Run(ksl_Script_collision_grid_controller);
            code.Line(10);
            code.Run(ksl_Script_collisions_wall_test);
            code.Line(11);
            code.Run(ksl_Script_test_collisionList_controller);
            continue;
        }
        code.Line(12);
        // Must come before Deactivate, which clears the draw flag tested here. A bullet that
        // expires out of view goes without a burst.
        if (IsSet(code, slot::projs_draw, k))
            code.Run(ksl_Script_particle_burst, At(code, slot::projs_x, k), At(code, slot::projs_y, k), code.Var(slot::size), 3,
                     Colour(palette::bulletColor));
        code.Line(13);
        Deactivate(code, k);
    }
}

// Without a path ball to read, the pass takes nothing.
void AbsorbByPathBall(GameCode& code)
{
    code.Line(14);
    if (!code.Call(fn::instance_exists, obj::obj_path_multi).True()) return;
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        // Bullets outside the view margin are out of the ball's reach, however close they are.
        if (!IsSet(code, slot::projs_draw, k)) continue;
        code.Line(15);
        const double ballX = Target_GetBuiltin(obj::obj_path_multi, var::x).Real();
        const double ballY = Target_GetBuiltin(obj::obj_path_multi, var::y).Real();
        const double distance = code.Call(fn::point_distance, At(code, slot::projs_x, k), At(code, slot::projs_y, k), ballX, ballY).Real();
        // The two radii are added, so the bullet goes once the discs overlap: with a ball_size of
        // 20 and a size of 6, at any distance below 26. No burst is played.
        if (Real_Less(distance, Target_Real(obj::obj_path_multi, slot::ball_size) + code.Real(slot::size))) {
            code.Line(16);
            Deactivate(code, k);
        }
    }
}

// Runs in every step while the pool is inactive. After the first pass no slot is active, so later
// passes skip them all until something fills a slot again.
void EmptyThePool(GameCode& code)
{
    code.Line(17);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        if (!IsSet(code, slot::projs_active, k)) continue;
        code.Line(18);
        if (IsSet(code, slot::projs_draw, k)) {
            code.Run(ksl_Script_particle_burst, At(code, slot::projs_x, k), At(code, slot::projs_y, k), 1, 4,
                     Colour(palette::player1Color));
            code.Line(19);
            Deactivate(code, k);
        }
        code.Line(20);
        // Needed for the slots that were not drawn; for the others Deactivate has already cleared
        // the flag.
        Put(code, slot::projs_active, k, 0.0);
    }
}

// |projs_x[k] - body.x| < 32 for the first live instance of the body's object; a body that is
// not there is near nothing.
bool NearBody(GameCode& code, double k, int32_t body)
{
    // Checked first so that x is not read from an instance that does not exist.
    if (!code.Call(fn::instance_exists, body).True()) return false;
    // Only the horizontal gap counts. With the body at x = 100, bullets between 68 and 132 pass at
    // any height, so this is a rough first selection and not a hit.
    return Real_Less(std::fabs(At(code, slot::projs_x, k) - Target_GetBuiltin(body, var::x).Real()), kBodyReach);
}

}  // namespace

void ksl_Object_obj_projectile_controller_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return EmptyThePool(code);
    code.Line(2);
    // Refreshed before the slots run, because their ageing reads it and room_speed may have
    // changed.
    code.Set(slot::move_per_sec_delta, pool_code::StepDelta(code));
    code.Line(3);
    // Both lists describe a single step. Without this, a bullet that stays near a body would be
    // added again in each step.
    code.Call(fn::ds_list_clear, code.Var(slot::projs_collision_list));
    code.Call(fn::ds_list_clear, code.Var(slot::projs_collision2_list));
    RunLiveSlots(code);
    // Comes after the live slots so that distances are measured from this step's positions and
    // bullets already freed are passed over.
    if (code.True(slot::collider)) AbsorbByPathBall(code);
}

void ksl_Script_projectile_movement_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_projectile_movement_controller");
    const double k = code.Real(slot::i);
    code.Line(1);
    const double delta = pool_code::StepDelta(code);
    code.Line(2);
    const int32_t type = Real_TruncateToInt32(At(code, slot::projs_type, k));
    code.Line(3);
    // Type 1 accelerates by (speed / 2) squared per step: 2 becomes 3, then 5.25. The limit is
    // tested before the increase, so with a projs_maxspeed of 5 the speed settles at 5.25. A speed
    // of 0 never grows.
    if (type == 1 && Real_Less(At(code, slot::projs_speed, k), At(code, slot::projs_maxspeed, k))) {
        code.Line(4);
        const double speed = At(code, slot::projs_speed, k);
        Put(code, slot::projs_speed, k, speed + code.Call(fn::power, speed * 0.5, 2).Real());
    }
    code.Line(5);
    const double direction = At(code, slot::projs_dir, k);
    const double speed = At(code, slot::projs_speed, k);
    // Uses the speed just raised above. Speed 3 at direction 0 with a delta of 1 moves the bullet
    // 3 x 2 = 6 pixels to the right.
    Put(code, slot::projs_x, k, At(code, slot::projs_x, k) + code.Call(fn::dcos, direction).Real() * speed * 2 * delta);
    code.Line(6);
    // The factor is negative because y grows downwards in a room while directions turn
    // counter-clockwise: direction 90 at speed 3 gives -6, which is up.
    Put(code, slot::projs_y, k, At(code, slot::projs_y, k) + code.Call(fn::dsin, direction).Real() * speed * -2 * delta);
}

// Switches the draw flag by the view and frees bullets that have left the room. For a view at 0
// that is 640 wide, the horizontal limits are -32 and 672; a bullet exactly on a limit keeps the
// flag it has.
void ksl_Script_draw_check_boundaries_test(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_draw_check_boundaries_test");
    const double k = code.Real(slot::i);
    const double viewX = code.BuiltinReal(var::view_xview, Element(0));
    const double viewY = code.BuiltinReal(var::view_yview, Element(0));
    const double left = viewX - kViewMargin;
    const double top = viewY - kViewMargin;
    const double right = viewX + code.BuiltinReal(var::view_wview, Element(0)) + kViewMargin;
    const double bottom = viewY + code.BuiltinReal(var::view_hview, Element(0)) + kViewMargin;
    code.Line(1);
    if (IsSet(code, slot::projs_draw, k)) {
        code.Line(2);
        if (Real_Less(At(code, slot::projs_x, k), left)) Put(code, slot::projs_draw, k, 0.0);
        code.Line(3);
        if (Real_Less(At(code, slot::projs_y, k), top)) Put(code, slot::projs_draw, k, 0.0);
        code.Line(4);
        if (Real_Above(At(code, slot::projs_x, k), right)) Put(code, slot::projs_draw, k, 0.0);
        code.Line(5);
        if (Real_Above(At(code, slot::projs_y, k), bottom)) Put(code, slot::projs_draw, k, 0.0);
        // A slot that was drawn on entry skips the room test, even if its flag was just cleared. A
        // bullet leaving the room inside the view therefore lives until it passes the view margin,
        // and is freed in a later step.
        return;
    }
    const double x = At(code, slot::projs_x, k);
    const double y = At(code, slot::projs_y, k);
    code.Line(6);
    if (Real_Above(x, left) && Real_Less(x, right) && Real_Above(y, top) && Real_Less(y, bottom)) Put(code, slot::projs_draw, k, 1.0);
    code.Line(7);
    const double width = code.BuiltinReal(var::room_width);
    const double height = code.BuiltinReal(var::room_height);
    // Comes after the flag may have been set to 1 above, so a bullet within the view margin but
    // more than 10 pixels outside the room still ends up freed and undrawn.
    if (Real_Less(x, -kRoomMargin) || Real_Above(x, width + kRoomMargin) || Real_Less(y, -kRoomMargin) ||
        Real_Above(y, height + kRoomMargin)) {
        code.Line(8);
        Deactivate(code, k);
    }
}

// Works on the slot passed as argument, or slot 0 without one, and not on i. Calling it twice for
// one slot does no harm, which the wall test relies on when several walls of a cell are hit: the
// second call finds projs_trail_active at 0 and ends no trail.
void ksl_Script_projectile_deactivate_projectile(CInstance* self, CInstance* other, ScriptValue&, int32_t argumentCount,
                                                  ScriptValue** arguments)
{
    GameCode code(self, other, "ksl_Script_projectile_deactivate_projectile");
    const double k = argumentCount > 0 ? Cell_Real(*arguments[0]) : 0.0;
    code.Line(1);
    Put(code, slot::projs_active, k, 0.0);
    code.Line(2);
    Put(code, slot::projs_draw, k, 0.0);
    code.Line(3);
    if (IsSet(code, slot::projs_trail_active, k)) {
        code.Line(4);
        // Has to happen while projs_trail_id still holds the trail's number; it is zeroed just
        // below.
        pool_code::EndTrail(code, At(code, slot::projs_trail_id, k));
    }
    code.Line(5);
    Put(code, slot::projs_trail_id, k, 0.0);
    code.Line(6);
    Put(code, slot::projs_trail_active, k, 0.0);
}

void ksl_Script_collision_grid_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_collision_grid_controller");
    const double k = code.Real(slot::i);
    code.Line(1);
    // Rounding centres each cell on a multiple of grid_size. With 32, x = 40 gives 1.25 and cell
    // 1, x = 50 gives 1.56 and cell 2, and x = -20 gives cell -1, which the wall test rejects.
    Put(code, slot::projs_grid_x, k, code.Call(fn::round, At(code, slot::projs_x, k) / code.Real(slot::grid_size)).Real());
    code.Line(2);
    Put(code, slot::projs_grid_y, k, code.Call(fn::round, At(code, slot::projs_y, k) / code.Real(slot::grid_size)).Real());
}

void ksl_Script_test_collisionList_controller(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue**)
{
    GameCode code(self, other, "ksl_Script_test_collisionList_controller");
    const double k = code.Real(slot::i);
    code.Line(1);
    // Also drops bullets that a wall or the room edge freed earlier in this step, as their draw
    // flag is 0 by now.
    if (!IsSet(code, slot::projs_draw, k)) return;
    code.Line(2);
    if (NearBody(code, k, obj::obj_player)) code.Call(fn::ds_list_add, code.Var(slot::projs_collision_list), k);
    code.Line(3);
    // hardmode changes which object stands for the second body. The two tests are independent, so
    // one bullet can be in both lists.
    const int32_t second = code.True(slot::hardmode) ? obj::obj_gelShape_2 : obj::obj_player2;
    code.Line(4);
    if (NearBody(code, k, second)) code.Call(fn::ds_list_add, code.Var(slot::projs_collision2_list), k);
}
