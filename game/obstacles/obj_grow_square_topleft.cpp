// obj_grow_square_topleft: a drawn square of 256 pixels that rolls diagonally by its own size in a
// second and back; a second square grows out of its far corner as it shrinks. It touches nothing.
// The motion advances once per Draw.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/palette_colours.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;

}  // namespace

void ksl_Object_obj_grow_square_topleft_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_grow_square_topleft_Create_0");
    code.Line(1);
    code.Set(slot::grow_max, 256.0);
    code.Set(slot::grow, 0.0);
    code.Line(3);
    // This corner stays fixed. It is where the two squares meet, and Draw measures both of them
    // from it.
    code.Set(slot::rect_x2, code.BuiltinReal(var::x) + code.Real(slot::grow_max));
    code.Set(slot::rect_y2, code.BuiltinReal(var::y) + code.Real(slot::grow_max));
    code.Line(5);
    code.Set(slot::grow_switch, 1.0);
    // One second's worth of frames covers the whole side: at a room_speed of 64 grow changes by 4
    // a draw.
    code.Set(slot::grow_increment, code.Real(slot::grow_max) / code.BuiltinReal(var::room_speed));
}

void ksl_Object_obj_grow_square_topleft_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_grow_square_topleft_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bulletColor));
    code.Call(fn::draw_set_alpha, 1);
    // Both squares are drawn from values read before the motion below, so they always match each
    // other, and the new grow shows on the next draw.
    const double grow = code.Real(slot::grow);
    const double x2 = code.Real(slot::rect_x2);
    const double y2 = code.Real(slot::rect_y2);
    code.Line(3);
    // The first square loses at its near corner what the second gains at its far one: at grow = 64
    // their sides are 192 and 64, together still 256.
    code.Call(fn::draw_rectangle, code.BuiltinReal(var::x) + grow, code.BuiltinReal(var::y) + grow, x2, y2, 0);
    code.Line(4);
    code.Call(fn::draw_rectangle, x2, y2, x2 + grow, y2 + grow, 0);
    code.Line(5);
    if (code.True(slot::grow_switch)) {
        code.Line(6);
        // The turn takes a draw of its own: once grow has reached grow_max it is set to exactly
        // that and only the direction changes. This removes the rounding error that repeated
        // additions of a fraction such as 256 / 60 can leave.
        if (Real_Less(code.Real(slot::grow), code.Real(slot::grow_max))) {
            code.Set(slot::grow, code.Real(slot::grow) + code.Real(slot::grow_increment));
        } else {
            code.Set(slot::grow, code.Real(slot::grow_max));
            code.Set(slot::grow_switch, 0.0);
        }
    } else {
        code.Line(13);
        // Mirrors the way out: at or below 0, grow is set to exactly 0 and the growing starts
        // again on the next draw.
        if (Real_Above(code.Real(slot::grow), 0.0)) {
            code.Set(slot::grow, code.Real(slot::grow) - code.Real(slot::grow_increment));
        } else {
            code.Set(slot::grow, 0.0);
            code.Set(slot::grow_switch, 1.0);
        }
    }
}
