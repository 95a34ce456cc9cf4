// obj_line_drawer: ticks across the directions of the points other code appends to its three
// lists, drawn in the palette's line colour; four seconds after creation it fades: one drawer in
// ten dims to a faint floor and stays, the others drop their points oldest first and then go.
#include <cmath>

#include "game/effects/dash_lines.h"
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

// Returns the palette cell itself, so each call sees the colour as it is now.
ScriptValue& LineColour() { return Global_Cell(global::first_colour + palette::dots_lines_color); }

}  // namespace

void ksl_Object_obj_line_drawer_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Create_0");
    code.Line(1);
    // Parallel lists: element i of all three together describes one point. Code that appends or
    // deletes has to do the same to each list, or positions and directions no longer belong
    // together.
    code.Set(slot::x_coords, code.Call(fn::ds_list_create).value);
    code.Set(slot::y_coords, code.Call(fn::ds_list_create).value);
    code.Set(slot::dirs, code.Call(fn::ds_list_create).value);
    code.Line(2);
    code.Set(slot::surface_alpha, effect_code::Random(code, 0.8, 1));
    code.Line(3);
    code.Set(slot::count, 0.0);
    code.Set(slot::length, 3.0);
    code.Set(slot::ID, 0.0);
    code.Set(slot::draw, 0.0);
    code.Line(4);
    code.SetBuiltin(var::alarm, 5, Element(0));
    code.Line(5);
    code.Set(slot::fade, 0.0);
    code.Set(slot::time_to_fade, code.BuiltinReal(var::room_speed) * 4.0);
    // Alarm_1 sets the fade flag when this runs out; until then Step only counts and measures the
    // lists.
    code.SetBuiltin(var::alarm, code.Real(slot::time_to_fade), Element(1));
    code.Line(6);
    code.Set(slot::color, LineColour());
    code.Line(7);
    code.Set(slot::total_points, 0.0);
    code.Line(8);
    // One drawer in four gets a second tick across the first at each point.
    code.Set(slot::cross_hatch, code.Call(fn::choose, 0, 0, 0, 1).value);
    code.Line(9);
    code.Set(slot::j, code.Call(fn::random, 100).value);
    // random(100) is above 90 about one time in ten.
    code.Set(slot::stay_alive, Real_Above(code.Real(slot::j), 90.0) ? 1.0 : 0.0);
}

void ksl_Object_obj_line_drawer_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Alarm_0");
    code.Line(1);
    code.Set(slot::draw, 1.0);
}

void ksl_Object_obj_line_drawer_Alarm_1(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Alarm_1");
    code.Line(1);
    code.Set(slot::fade, 1.0);
}

void ksl_Object_obj_line_drawer_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    // Wraps from 1002 to 102, a drop of 900. That is a multiple of 3, so the every third step
    // rhythm of the deletions below carries on without a jump.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    code.Line(3);
    if (code.True(slot::fade)) {
        if (code.True(slot::stay_alive)) {
            code.Line(4);
            // From a start between 0.8 and 1, this takes about 150 to 200 steps to reach the
            // floor. The drawer then stays at that level, as nothing in this branch destroys it.
            if (Real_Above(code.Real(slot::surface_alpha), 0.2))
                code.Set(slot::surface_alpha, code.Real(slot::surface_alpha) - 0.004);
        } else {
            code.Line(5);
            // Removes the oldest point, at index 0, from all three lists every third step. At a
            // room speed of 60 that is 20 points a second, so 100 points last about 5 seconds.
            if (Real_IsZero(std::fmod(code.Real(slot::count), 3.0))) {
                code.Call(fn::ds_list_delete, code.Var(slot::x_coords), 0);
                code.Call(fn::ds_list_delete, code.Var(slot::y_coords), 0);
                code.Call(fn::ds_list_delete, code.Var(slot::dirs), 0);
            }
            code.Line(6);
            // Its Destroy event has freed the lists: nothing is left to step.
            if (!Real_Above(code.Real(slot::total_points), 0.0)) {
                code.Call(fn::instance_destroy);
                return;
            }
            code.Line(7);
            code.Set(slot::surface_alpha, code.Real(slot::surface_alpha) - 0.0004);
        }
    }
    code.Line(8);
    // Measured last, after any deletion in this step, for the test in the next one.
    code.Set(slot::total_points, code.Call(fn::ds_list_size, code.Var(slot::x_coords)).value);
}

void ksl_Object_obj_line_drawer_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_alpha, code.Var(slot::surface_alpha));
    // Read from the palette on each draw, so a palette change recolours ticks that are already
    // there.
    code.Call(fn::draw_set_colour, LineColour());
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::x_coords)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(3);
        const double px = code.Call(fn::ds_list_find_value, code.Var(slot::x_coords), code.Var(slot::i)).Real();
        const double py = code.Call(fn::ds_list_find_value, code.Var(slot::y_coords), code.Var(slot::i)).Real();
        const double d = code.Call(fn::ds_list_find_value, code.Var(slot::dirs), code.Var(slot::i)).Real();
        const double half = code.Real(slot::length);
        // The two angles are half a turn apart and at right angles to d, so the tick crosses the
        // direction at the point and reaches length to each side.
        dash_lines::Tick(code, px, py, half, d + 90.0, d - 90.0);
        code.Line(4);
        // The second tick lies along d, which turns the mark into a cross.
        if (code.True(slot::cross_hatch)) dash_lines::Tick(code, px, py, half, d, d - 180.0);
    }
    code.Line(5);
    // Draw alpha is shared by everything drawn afterwards, so it is set back to 1.
    code.Call(fn::draw_set_alpha, 1);
}

void ksl_Object_obj_line_drawer_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_drawer_Destroy_0");
    code.Line(1);
    // GameMaker does not free lists along with the instance that holds their ids, so they are
    // destroyed here.
    code.Call(fn::ds_list_destroy, code.Var(slot::dirs));
    code.Call(fn::ds_list_destroy, code.Var(slot::x_coords));
    code.Call(fn::ds_list_destroy, code.Var(slot::y_coords));
}
