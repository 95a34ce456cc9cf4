// obj_lethal_cross2: the homing cross, two lines of 1080 pixels crossing at the anchor that made
// it, turning a quarter of a degree a step clockwise on screen. It fades as the lethal lines do and
// takes its contact events from its parent obj_line_enemy_540.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_code.h"

namespace {

namespace var = game_variable;
namespace slot = instance_slot;

}  // namespace

void ksl_Object_obj_lethal_cross2_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_cross2_Create_0");
    code.Line(1);
    code.Set(slot::rot, -0.25);
    code.Set(slot::ID, 0.0);
    code.Set(slot::length, 540.0);
    code.Set(slot::alpha, 0.0);
}

void ksl_Object_obj_lethal_cross2_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_cross2_Step_0");
    code.Line(1);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rot));
    code.Line(2);
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    code.Line(4);
    hazard_code::Fade(code);
    code.Line(9);
    code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::ID), var::x).Real());
    code.Line(10);
    code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::ID), var::y).Real());
}

void ksl_Object_obj_lethal_cross2_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_cross2_Draw_0");
    code.Line(1);
    hazard_code::SetColourAndAlpha(code, global_slot::first_colour + palette::bulletColor);
    const double direction = code.BuiltinReal(var::direction);
    code.Line(3);
    hazard_code::DrawBarThrough(code, code.Real(slot::length), direction, 4.0);
    code.Line(4);
    hazard_code::DrawBarThrough(code, code.Real(slot::length), direction - 90.0, 4.0);
}
