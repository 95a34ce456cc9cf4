// Outlines wider than a pixel: a circle as a ring of wide bands along the chords of an inscribed
// polygon, and a rectangular frame as four filled bands.
#include "core/value_operators.h"
#include "game/effects/effect_code.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using effect_code::Random;

// centre + offset through the value arithmetic, so a centre of the wrong kind raises its error.
double Offset(const ScriptValue& centre, double offset)
{
    HeldValue sum;
    ScriptValue_Add_VD(sum.value, centre, offset);
    return sum.Real();
}

}  // namespace

// draw_circle_width(x, y, radius, width, segments)
void ksl_Script_draw_circle_width(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_circle_width");
    code.Line(1);
    const ScriptValue& x = *argument[0];
    const ScriptValue& y = *argument[1];
    const double radius = Cell_Real(*argument[2]);
    const double segments = Cell_Real(*argument[4]);
    // No caller passes a count of zero or below; as a running sum such a count would never (or
    // only through a division by zero) reach 360, so it draws nothing.
    if (!(segments > 0)) return;
    code.Line(2);
    double angle = 0;
    code.Line(3);
    while (Real_Less(angle, 360.0)) {
        code.Line(4);
        const double step = 360.0 / segments;
        code.Line(5);
        const double x1 = Offset(x, code.Call(fn::lengthdir_x, radius, angle).Real());
        const double y1 = Offset(y, code.Call(fn::lengthdir_y, radius, angle).Real());
        const double x2 = Offset(x, code.Call(fn::lengthdir_x, radius, angle + step).Real());
        const double y2 = Offset(y, code.Call(fn::lengthdir_y, radius, angle + step).Real());
        code.Call(fn::draw_line_width, x1, y1, x2, y2, *argument[3]);
        code.Line(6);
        angle += 360.0 / segments;
    }
}

// draw_rectangle_width(x1, y1, x2, y2, width): the frame's bands are kept on the caller.
void ksl_Script_draw_rectangle_width(CInstance* self, CInstance* other, ScriptValue&, int32_t, ScriptValue** argument)
{
    GameCode code(self, other, "ksl_Script_draw_rectangle_width");
    code.Line(1);
    code.Set(slot::_x1, *argument[0]);
    code.Set(slot::_y1, *argument[1]);
    code.Set(slot::_x2, *argument[2]);
    code.Set(slot::_y2, *argument[3]);
    code.Set(slot::_width, *argument[4]);
    const double x1 = code.Real(slot::_x1);
    const double y1 = code.Real(slot::_y1);
    const double x2 = code.Real(slot::_x2);
    const double y2 = code.Real(slot::_y2);
    const double width = code.Real(slot::_width);
    code.Line(2);
    code.Call(fn::draw_rectangle, x1, y1, x2, y1 + width, false);
    code.Line(3);
    code.Call(fn::draw_rectangle, x1, y2 - width, x2, y2, false);
    code.Line(4);
    code.Call(fn::draw_rectangle, x1, y1 + width + 1, x1 + width, y2 - width - 1, false);
    code.Line(5);
    code.Call(fn::draw_rectangle, x2 - width, y1 + width + 1, x2, y2 - width - 1, false);
}
