// obj_tracker_parent: what the four trackers share: their defaults, the step that moves them,
// counts, pulses and ends them when the level is won, and the pulsing diamond they are drawn as.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using enemy_code::Colour;

constexpr int32_t kLineStrip = 3;
constexpr int32_t kTriangleFan = 6;

// Polar offset from the instance's own position: angle 90 points up the screen, so radius 9 at 90
// lands at (x, y - 9).
void Vertex(GameCode& code, double radius, double angle)
{
    code.Call(fn::draw_vertex, code.BuiltinReal(var::x) + code.Call(fn::lengthdir_x, radius, angle).Real(),
              code.BuiltinReal(var::y) + code.Call(fn::lengthdir_y, radius, angle).Real());
}

}  // namespace

void ksl_Object_obj_tracker_parent_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_parent_Create_0");
    code.Line(1);
    code.Set(slot::move_speed, 4.0);
    code.Line(2);
    code.Set(slot::head_size, 9.0);
    code.Set(slot::grow, 0.0);
    code.Set(slot::grow_max, 6.0);
    // At 0.3 a step towards a maximum of 6, the diamond takes about 20 steps to swell and as many
    // to shrink.
    code.Set(slot::grow_increment, 0.3);
    code.Set(slot::grow_trigger, 0.0);
    code.Line(3);
    code.Set(slot::frame_num, 5.0);
    code.Line(4);
    code.Set(slot::color, Colour(palette::player2Color));
    code.Line(5);
    code.Set(slot::counter, 0.0);
}

void ksl_Object_obj_tracker_parent_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_parent_Step_0");
    code.Line(1);
    // Written afresh in each step, so the zero set at the end of this event for an inactive level
    // does not outlast the pause.
    code.SetBuiltin(var::speed, code.Real(slot::move_speed));
    code.Line(2);
    code.Set(slot::counter, code.Real(slot::counter) + 1.0);
    code.Line(3);
    code.Set(slot::g_state, Global_Cell(global_slot::gameState));
    code.Line(4);
    // Destroying the instance does not leave the event; the steps below still run once on it.
    if (Cell_TextIs(code.Var(slot::g_state), "complete")) code.Call(fn::instance_destroy);
    code.Line(5);
    const double grow = code.Real(slot::grow);
    const double increment = code.Real(slot::grow_increment);
    // `grow_trigger` is the direction of the pulse: 0 swells, 1 shrinks. The limit is tested
    // before the move, so `grow` can pass either end by less than one increment: 5.9 goes to 6.2,
    // and the next step turns it back to 5.9.
    if (code.True(slot::grow_trigger)) {
        code.Line(6);
        if (!Real_Above(grow, 0.0)) {
            code.Set(slot::grow_trigger, 0.0);
            code.Set(slot::grow, grow + increment);
        } else {
            code.Set(slot::grow, grow - increment);
        }
    } else {
        code.Line(9);
        if (Real_Less(grow, code.Real(slot::grow_max))) {
            code.Set(slot::grow, grow + increment);
        } else {
            code.Set(slot::grow_trigger, 1.0);
            code.Set(slot::grow, grow - increment);
        }
    }
    code.Line(12);
    // Has to come after the speed was set from `move_speed`, or the tracker would keep moving
    // while the level is not active.
    if (!Cell_TextIs(code.Var(slot::g_state), "active")) code.SetBuiltin(var::speed, 0.0);
}

void ksl_Object_obj_tracker_parent_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_tracker_parent_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, 1);
    code.Line(2);
    code.Call(fn::draw_primitive_begin, kLineStrip);
    const double outline = code.Real(slot::head_size) + code.Real(slot::grow);
    // A line strip does not close itself, so the top corner at 90 is given again as the fifth
    // vertex.
    for (double angle : {90.0, 180.0, 270.0, 0.0, 90.0}) Vertex(code, outline, angle);
    code.Call(fn::draw_primitive_end);
    code.Line(8);
    code.Call(fn::draw_primitive_begin, kTriangleFan);
    // Both shapes add the same `grow`, so the gap between them stays at half of `head_size`: with
    // 9, the outline runs from 9 to 15 while the fill runs from 4.5 to 10.5.
    const double fill = code.Real(slot::head_size) / 2.0 + code.Real(slot::grow);
    for (double angle : {90.0, 180.0, 270.0, 0.0}) Vertex(code, fill, angle);
    code.Call(fn::draw_primitive_end);
}
