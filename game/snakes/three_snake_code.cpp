/*
 * Adds a shrinking body, a swinging colour and a visible weak point to the shared snake code,
 * working on the same arrays and the same counter `i`. `CutTail` has the form of the `onHit` that
 * `ScanForHit` takes and relies on the flags being cleared before it runs. The two draw helpers
 * leave the draw colour changed for whatever is drawn next.
 */
#include "game/snakes/three_snake_code.h"

#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/path_enemies/enemy_code.h"
#include "game/snakes/snake_code.h"

namespace three_snake_code {

namespace {

namespace fn = game_function;
namespace slot = instance_slot;
using snake_code::Segment;

}  // namespace

void CutTail(GameCode& code)
{
    code.Line(15);
    code.Set(slot::b_length, code.Real(slot::b_length) - 11);
    code.Set(slot::regular_speed, code.Real(slot::regular_speed) + 1);
    code.Line(16);
    const double length = code.Real(slot::bodylength);
    // With a `bodylength` of 44, `i` runs from 33 to 43 and ends at 44, which also stops the scan
    // in `ScanForHit`. `bodylength` itself stays unchanged and must be at least 11, or the index
    // starts below zero.
    for (code.Set(slot::i, length - 11); Real_Less(code.Real(slot::i), length); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        Cell_SetElement(code.Var(slot::aim), Element(i), code.Call(fn::choose, 1, 0).value);
        if (Real_IsTrue(Segment(code, slot::aim, i)))
            code.Set(slot::circ,
                     snake_code::Flash(code, Segment(code, slot::body_x, i), Segment(code, slot::body_y, i), 4));
    }
}

void SwingColour(GameCode& code)
{
    code.Line(2);
    code.Set(slot::color, code.Call(fn::merge_color, enemy_code::Colour(palette::dots_lines_color),
                                    enemy_code::Colour(palette::player2Color), code.Var(slot::merge_color_value))
                              .value);
    code.Line(3);
    const double increment = code.Real(slot::merge_color_increment);
    if (Real_Equal(code.Real(slot::merge_color_trigger), 1)) {
        code.Set(slot::merge_color_value, code.Real(slot::merge_color_value) + increment);
        // Overshoot is clamped as the direction turns: 0.98 plus 0.05 gives 1.03, is stored as 1,
        // and the next draw falls to 0.95.
        if (!Real_Less(code.Real(slot::merge_color_value), 1)) {
            code.Set(slot::merge_color_trigger, 0.0);
            code.Set(slot::merge_color_value, 1.0);
        }
    } else {
        code.Set(slot::merge_color_value, code.Real(slot::merge_color_value) - increment);
        if (Real_Less(code.Real(slot::merge_color_value), 0)) {
            code.Set(slot::merge_color_trigger, 1.0);
            code.Set(slot::merge_color_value, 0.0);
        }
    }
    code.Line(4);
    code.Call(fn::draw_set_colour, code.Var(slot::color));
}

void DrawWeakPoint(GameCode& code, double colour)
{
    code.Line(7);
    const double size = code.Real(slot::size);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::bodylength));
         code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double i = code.Real(slot::i);
        if (!Real_IsTrue(Segment(code, slot::vulnerable, i))) continue;
        const double x = Segment(code, slot::body_x, i);
        const double y = Segment(code, slot::body_y, i);
        code.Call(fn::draw_set_colour, colour);
        code.Call(fn::draw_set_alpha, code.Real(slot::alpha) + code.Real(slot::charge_alpha));
        // The rim's radius is drawn anew each time, 15 to 20 for a `size` of 10. The fill stays at
        // 15; the charge changes only its opacity.
        code.Call(fn::draw_circle, x, y, size * code.Call(fn::random_range, 1.5, 2).Real(), true);
        code.Call(fn::draw_set_alpha, code.Var(slot::charge_alpha));
        code.Call(fn::draw_circle, x, y, size * 1.5, false);
    }
}

}  // namespace three_snake_code
