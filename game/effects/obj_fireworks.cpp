// obj_fireworks: one spark of a ring burst. It flies straight, draws a bright streak at its head
// and eleven diagonal strokes trailing behind that first close up and then fly apart, and ends
// half a second after it was made.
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
using effect_code::Random;

}  // namespace

// Keeps a chain of points in the xx and yy arrays, with the spark's position at index 0 and the
// trail behind it. Create puts the whole chain on the starting point and sets the alarm that ends
// the spark. The draw event does more than draw: it moves the chain and lowers lerpAmt, so the
// trail's motion depends on how often it is drawn. The step event plays no part in this.
void ksl_Object_obj_fireworks_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fireworks_Create_0");
    code.Line(1);
    code.Set(slot::lifeTimer, code.BuiltinReal(var::room_speed) * 0.5);
    // Alarms count steps, so half of room_speed is half a second: 30 steps at a room speed of 60.
    code.SetBuiltin(var::alarm, code.Real(slot::lifeTimer), Element(0));
    code.Line(2);
    code.SetBuiltin(var::speed, 2);
    code.Line(3);
    code.Set(slot::lerpAmt, 0.25);
    code.Set(slot::partMax, 12.0);
    code.Line(4);
    // Each point needs a value before the first draw, which blends a point with its own old
    // position. Starting them together makes the trail unfold from the spark's origin.
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::partMax));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        code.Line(5);
        Cell_SetElement(code.Var(slot::xx), Element(code.Real(slot::i)), code.BuiltinReal(var::x));
        Cell_SetElement(code.Var(slot::yy), Element(code.Real(slot::i)), code.BuiltinReal(var::y));
    }
}

void ksl_Object_obj_fireworks_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fireworks_Alarm_0");
    code.Line(1);
    code.Call(fn::instance_destroy);
}

// Two counters that nothing reads (their names are this code's own); a counter not yet set counts
// from 0.
void ksl_Object_obj_fireworks_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fireworks_Step_0");
    const auto advance = [&](int32_t counter) {
        ScriptValue& cell = code.Var(counter);
        code.Set(counter, (cell.Is(ValueKind::Unset) ? 0.0 : Cell_Real(cell)) + 1.0);
    };
    code.Line(1);
    advance(slot::count);
    advance(slot::counter);
}

void ksl_Object_obj_fireworks_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_fireworks_Draw_0");
    ScriptValue& xx = code.Var(slot::xx);
    ScriptValue& yy = code.Var(slot::yy);
    code.Line(1);
    // The head is refreshed before the loop, because point 1 is blended towards it and each
    // further point towards the one before.
    Cell_SetElement(xx, Element(0), code.BuiltinReal(var::x));
    Cell_SetElement(yy, Element(0), code.BuiltinReal(var::y));
    code.Line(2);
    // Drawn once per draw event and shared by the strokes, so they flicker in length together.
    const double jitter = code.Call(fn::random, 1.5).Real();
    code.Line(3);
    // Lowered before use, so the draws see about 0.20, 0.15, 0.10, 0.05 and 0, then negative
    // values. A negative amount makes lerp step away from its target, which is what drives the
    // trail apart.
    code.Set(slot::lerpAmt, code.Real(slot::lerpAmt) - 0.05);
    double amount = 0;
    double inset = 0;
    code.Line(4);
    for (code.Set(slot::i, 1.0); Real_Less(code.Real(slot::i), code.Real(slot::partMax));
         code.Set(slot::i, code.Real(slot::i) + 1.0)) {
        const int32_t i = int32_t(code.Real(slot::i));
        code.Line(5);
        amount += 0.05;
        // Falls from 0.95 at the first stroke to 0.45 at the eleventh, and serves as both the
        // alpha and the share of the second merge colour.
        const double weight = 1.0 - amount;
        inset += 1.0;
        code.Line(6);
        // Reads point i - 1 after it has moved in this same pass, so a shift of the head runs down
        // the whole chain in one draw. With the point at 100 and its neighbour at 110, an amount
        // of 0.2 gives 102 and -0.05 gives 99.5.
        Cell_SetElement(xx, Element(i), code.Call(fn::lerp, Cell_Element(xx, Element(i)), Cell_Element(xx, Element(i - 1)),
                                                  code.Var(slot::lerpAmt)).value);
        Cell_SetElement(yy, Element(i), code.Call(fn::lerp, Cell_Element(yy, Element(i)), Cell_Element(yy, Element(i - 1)),
                                                  code.Var(slot::lerpAmt)).value);
        code.Line(7);
        code.Set(slot::col, code.Call(fn::merge_color, Global_Cell(global::first_colour + palette::bullet_merge_color_1),
                                      Global_Cell(global::first_colour + palette::bullet_merge_color_2), weight)
                                .value);
        code.Line(8);
        code.Call(fn::draw_set_colour, code.Var(slot::col));
        code.Call(fn::draw_set_alpha, weight);
        code.Line(9);
        const double px = Cell_ElementReal(xx, Element(i));
        const double py = Cell_ElementReal(yy, Element(i));
        // Reaches inset - jitter to each side of the point on both axes, so strokes lengthen
        // towards the tail. At stroke 11 with a jitter of 0.5 that is 10.5 each way; at stroke 1 a
        // jitter above 1 merely swaps the ends.
        code.Call(fn::draw_line_width, px + inset - jitter, py + inset - jitter, px - inset + jitter, py - inset + jitter, 3);
        code.Line(10);
        // Full alpha has to be restored, as the stroke above was drawn with weight. The streak
        // joins the previous and current positions and is repeated after each stroke, so it lies
        // on top of them.
        code.Call(fn::draw_set_alpha, 1);
        code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::railColor));
        code.Call(fn::draw_line_width, code.BuiltinReal(var::xprevious), code.BuiltinReal(var::yprevious),
                  code.BuiltinReal(var::x), code.BuiltinReal(var::y), 1);
    }
    code.Line(11);
    // Colour and alpha outlive this event, so later drawing starts from full alpha and the second
    // merge colour.
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bullet_merge_color_2));
}
