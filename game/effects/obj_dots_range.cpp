// obj_dots_range: one ring of spinning dashes around a ring shooter, laid out a step after
// creation from the len and num its creator set; obj_dots_bg: a burst of seven growing rings of
// dashes over its first 35 steps that fades to a floor.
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

// Serves two objects that share the list handling and drawing and differ in how rings are laid and
// turned. Each keeps its dashes in three parallel lists, where one index gives a dash's position
// and direction. The first object fills its lists once, from its alarm; the second fills them from
// its step event while a counter is low. Both then rewrite the directions in each step and hand
// them to the shared drawing helper. Their create and destroy events must stay paired, since the
// lists are not released with the instance.
double ListAt(GameCode& code, int32_t list, double index)
{
    return code.Call(fn::ds_list_find_value, code.Var(list), index).Real();
}

void CreateLists(GameCode& code)
{
    code.Set(slot::xx, code.Call(fn::ds_list_create).value);
    code.Set(slot::qm, code.Call(fn::ds_list_create).value);
    code.Set(slot::dirs, code.Call(fn::ds_list_create).value);
}

// Needs the ids stored by CreateLists; the lists must not be read after this.
void DestroyLists(GameCode& code)
{
    code.Call(fn::ds_list_destroy, code.Var(slot::dirs));
    code.Call(fn::ds_list_destroy, code.Var(slot::qm));
    code.Call(fn::ds_list_destroy, code.Var(slot::xx));
}

// The bound comes from xx alone, so the other two lists must hold at least as many entries. half
// is handed on as the dash's size, and the two directions are 180 degrees apart.
void DrawDashes(GameCode& code, double half)
{
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::dots_lines_color));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::xx)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        const double d = ListAt(code, slot::dirs, i);
        dash_lines::Tick(code, ListAt(code, slot::xx, i), ListAt(code, slot::qm, i), half, d + 180.0, d + 360.0);
    }
}

}  // namespace

void ksl_Object_obj_dots_range_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_range_Create_0");
    code.Line(1);
    CreateLists(code);
    code.Line(2);
    code.Set(slot::num, 5.0);
    code.Set(slot::alpha, 0.2);
    // For this object length is the size of a dash, passed to DrawDashes; the ring's radius is
    // len. In obj_dots_bg length is the base radius instead.
    code.Set(slot::length, 3.0);
    code.Set(slot::len, 0.0);
    code.Set(slot::rotate_replacement, 1.0);
    code.Set(slot::rot_number, 1.0);
    code.Line(3);
    // Laying the ring right here would use the len of 0 set above and ignore values assigned after
    // creation, so it waits for the alarm.
    code.SetBuiltin(var::alarm, 1, Element(0));
}

void ksl_Object_obj_dots_range_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_range_Alarm_0");
    code.Line(1);
    dash_lines::AppendRing(code, slot::xx, slot::qm, slot::dirs);
}

void ksl_Object_obj_dots_range_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_range_Step_0");
    code.Line(1);
    // Works on a copy, so the increments in the loop do not build up in rot_number from step to
    // step.
    code.Set(slot::number, code.Var(slot::rot_number));
    code.Line(2);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::dirs)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(3);
        const double i = code.Real(slot::i);
        code.Call(fn::ds_list_replace, code.Var(slot::dirs), i, ListAt(code, slot::dirs, i) + code.Real(slot::number));
        code.Line(4);
        code.Set(slot::_val, ListAt(code, slot::dirs, i));
        // Folds the angle as soon as it passes 360: 359.5 turned by 1.01 gives 360.51, stored as
        // 0.51. One subtraction is enough while the turn per step stays below 360.
        if (Real_Above(code.Real(slot::_val), 360.0)) {
            code.Line(5);
            code.Set(slot::_val, code.Real(slot::_val) - 360.0);
            code.Call(fn::ds_list_replace, code.Var(slot::dirs), i, code.Var(slot::_val));
        }
        code.Line(6);
        // Makes each later dash turn slightly faster: index 0 turns 1 degree a step and index 4
        // turns 1.04, so the dashes slowly fall out of step with each other. With the flag cleared
        // they turn together.
        if (code.True(slot::rotate_replacement)) code.Set(slot::number, code.Real(slot::number) + 0.01);
    }
}

void ksl_Object_obj_dots_range_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_range_Draw_0");
    code.Line(1);
    DrawDashes(code, code.Real(slot::length));
}

void ksl_Object_obj_dots_range_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_range_Destroy_0");
    code.Line(1);
    DestroyLists(code);
}

void ksl_Object_obj_dots_bg_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_bg_Create_0");
    code.Line(1);
    CreateLists(code);
    code.Line(2);
    code.Set(slot::count, 0.0);
    code.Set(slot::num, 5.0);
    code.Set(slot::alpha, 0.2);
    code.Set(slot::length, 5.0);
}

void ksl_Object_obj_dots_bg_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_bg_Step_0");
    code.Line(1);
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(2);
    // Passes at counts 5 to 35 in fives, seven times in all.
    if (Real_Less(code.Real(slot::count), 40.0) && Real_IsZero(std::fmod(code.Real(slot::count), 5.0))) {
        code.Line(3);
        // The ring is laid from len, which must be set before the append; length holds the base
        // without the jitter.
        code.Set(slot::len, code.Real(slot::length) + effect_code::Random(code, -2, 2));
        code.Line(4);
        dash_lines::AppendRing(code, slot::xx, slot::qm, slot::dirs);
        code.Line(5);
        // num grows to 2.2 to 2.3 times and length to 2.2 to 2.8 times its value, both after the
        // append, so they shape the next ring. From 5 and 5 the second ring gets a num of 11 to
        // 11.5 and a base radius of 11 to 14.
        code.Set(slot::num, code.Real(slot::num) + code.Real(slot::num) * effect_code::Random(code, 1.2, 1.3));
        code.Line(6);
        code.Set(slot::length, code.Real(slot::length) + code.Real(slot::length) * effect_code::Random(code, 1.2, 1.8));
    }
    code.Line(7);
    // The reset lands above 40, so the rings are laid once and the lists stop growing after step
    // 35.
    if (!Real_Less(code.Real(slot::count), 1002.0)) code.Set(slot::count, 102.0);
    code.Line(8);
    code.Set(slot::number, 1.0);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Call(fn::ds_list_size, code.Var(slot::dirs)).Real());
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const double i = code.Real(slot::i);
        code.Call(fn::ds_list_replace, code.Var(slot::dirs), i, ListAt(code, slot::dirs, i) + code.Real(slot::number));
        // The speed depends on the index: entry i turns 1 + 0.01 * i degrees a step, so entry 500
        // would turn 6. Later entries belong to outer rings, which therefore spin faster. The
        // angles are not folded here.
        code.Set(slot::number, code.Real(slot::number) + 0.01);
    }
    code.Line(9);
    // Takes about 280 steps from 0.2 to the floor near 0.13. The test for 0 below is met only if
    // alpha is lowered from elsewhere, and the destroy event then releases the lists.
    if (Real_Above(code.Real(slot::alpha), 0.13)) code.Set(slot::alpha, code.Real(slot::alpha) - 0.00025);
    code.Line(10);
    if (!Real_Above(code.Real(slot::alpha), 0.0)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_dots_bg_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_bg_Draw_0");
    code.Line(1);
    DrawDashes(code, 6);
}

void ksl_Object_obj_dots_bg_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_dots_bg_Destroy_0");
    code.Line(1);
    DestroyLists(code);
}
