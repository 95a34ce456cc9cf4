// obj_dots_drawing: seven rings of ticks laid out around the drawing in its first 35 steps, every
// tick turning half a degree a step, drawn faintly in the palette's line colour; it never removes
// itself.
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

// Keeps its ticks in three parallel lists, xx, qm and dirs, where one index describes one tick.
// Create makes the lists, the step event appends a ring to them at set counts and then turns each
// direction, and the draw event walks them by the same index. The step counter drives both the
// ring building and the periodic folding of angles, so its reset value matters to both. The lists
// must stay equal in length, because drawing takes its bound from xx alone.
constexpr double kFullAlphaRoomType = 5;

double ListAt(GameCode& code, int32_t list, double index)
{
    return code.Call(fn::ds_list_find_value, code.Var(list), index).Real();
}

}  // namespace

void ksl_Object_obj_dots_drawing_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_Create_0");
    code.Line(1);
    code.Set(slot::xx, code.Call(fn::ds_list_create).value);
    code.Set(slot::qm, code.Call(fn::ds_list_create).value);
    code.Set(slot::dirs, code.Call(fn::ds_list_create).value);
    code.Line(2);
    code.Set(slot::fade_out, 0.0);
    code.Line(3);
    code.Set(slot::current_x, code.BuiltinReal(var::x));
    code.Set(slot::current_y, code.BuiltinReal(var::y));
    code.Line(4);
    code.Set(slot::count, 0.0);
    code.Set(slot::num, 5.0);
    code.Set(slot::alpha, 0.2);
    code.Set(slot::length, 5.0);
    code.Set(slot::destroyed, 0.0);
    code.Line(5);
    // One of five equal picks is 1, so about one drawing in five is cross-hatched, and it stays so
    // for its whole life.
    code.Set(slot::cross_hatch, code.Call(fn::choose, 0, 0, 0, 0, 1).value);
}

void ksl_Object_obj_dots_drawing_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    // True at counts 5, 10 and so on up to 35, which gives the seven rings.
    if (Real_Less(code.Real(slot::count), 40.0) && Real_IsZero(std::fmod(code.Real(slot::count), 5.0))) {
        code.Line(3);
        // The jitter of up to 2 goes into len for this ring alone; length keeps the unjittered
        // base that the next ring grows from.
        code.Set(slot::len, code.Real(slot::length) + effect_code::Random(code, -2, 2));
        code.Line(4);
        dash_lines::AppendRing(code, slot::xx, slot::qm, slot::dirs);
        code.Line(5);
        // Adds 0.8 to 1.1 times the current value, so num roughly doubles: 5 becomes 9 to 10.5. It
        // may be fractional. It changes after the ring is appended, so the new value applies to
        // the next one.
        code.Set(slot::num, code.Real(slot::num) + code.Real(slot::num) * effect_code::Random(code, 0.8, 1.1));
        code.Line(6);
        // Multiplies the base radius by 2.2 to 2.8, so 5 becomes 11 to 14; after six such growths
        // the seventh ring's base lies between about 567 and 2409.
        code.Set(slot::length, code.Real(slot::length) + code.Real(slot::length) * effect_code::Random(code, 1.2, 1.8));
    }
    code.Line(7);
    // Goes back to 102 and not to 0, because a count below 40 would lay the rings again. The jump
    // of 900 is a multiple of 100, so the angle folding below still comes every 100 steps.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    code.Line(8);
    code.Set(slot::number, 0.5);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::dirs)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0))
        code.Call(fn::ds_list_replace, code.Var(slot::dirs), code.Var(slot::i),
                  ListAt(code, slot::dirs, code.Real(slot::i)) + code.Real(slot::number));
    code.Line(9);
    // A tick gains 50 degrees between two of these passes, so subtracting 360 once is enough: 395
    // becomes 35.
    if (Real_IsZero(std::fmod(code.Real(slot::count), 100.0))) {
        for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::dirs)).Real());
             code.Set(slot::i, code.Real(slot::i) + 1.0)) {
            const double dir = ListAt(code, slot::dirs, code.Real(slot::i));
            if (Real_Above(dir, 360.0)) code.Call(fn::ds_list_replace, code.Var(slot::dirs), code.Var(slot::i), dir - 360.0);
        }
    }
    code.Line(10);
    // This room type forces full alpha on each step. Elsewhere alpha falls by 0.00025 a step and
    // rests near 0.13, about 280 steps from its start at 0.2; a fade_out of 1 or more lets it fall
    // past that floor.
    if (Real_Equal(Global_Real(global::room_type), kFullAlphaRoomType)) {
        code.Set(slot::alpha, 1.0);
    } else if (Real_Above(code.Real(slot::alpha), 0.13) || std::trunc(code.Real(slot::fade_out)) > 0) {
        code.Line(11);
        code.Set(slot::alpha, code.Real(slot::alpha) - 0.00025);
    }
}

void ksl_Object_obj_dots_drawing_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_Draw_0");
    code.Line(1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::xx)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(3);
        code.Set(slot::x_coord, ListAt(code, slot::xx, code.Real(slot::i)));
        code.Set(slot::y_coord, ListAt(code, slot::qm, code.Real(slot::i)));
        code.Set(slot::line_dir, ListAt(code, slot::dirs, code.Real(slot::i)));
        const double px = code.Real(slot::x_coord);
        const double py = code.Real(slot::y_coord);
        const double dir = code.Real(slot::line_dir);
        code.Line(4);
        // The two directions are opposite: a dir of 30 gives 210 and 390, which is 30 again. The
        // cross-hatch tick uses the same pair turned by 90 degrees.
        dash_lines::Tick(code, px, py, 3, dir + 180.0, dir + 360.0);
        code.Line(5);
        if (code.True(slot::cross_hatch)) dash_lines::Tick(code, px, py, 3, dir + 90.0, dir + 270.0);
    }
}

// Data structure lists are not released with the instance that holds their ids, so each list made
// in Create is destroyed here.
void ksl_Object_obj_dots_drawing_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_drawing_Destroy_0");
    code.Line(1);
    code.Call(fn::ds_list_destroy, code.Var(slot::dirs));
    code.Call(fn::ds_list_destroy, code.Var(slot::qm));
    code.Call(fn::ds_list_destroy, code.Var(slot::xx));
}
