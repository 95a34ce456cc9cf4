// The pool controller's draw: every drawn slot as a flickering disc (plain, accelerating and small
// bullets, the second body's mines) or a short thick stroke along its direction (the first body's
// mines and the trackers' mines), in the palette's colours. An inactive pool draws nothing.
#include "core/value_convert.h"
#include "game/foundation/instance_slots.h"
#include "game/projectiles/pool_code.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
using pool_code::At;
using pool_code::Colour;
using pool_code::IsSet;

constexpr double kOsPs4 = 14;
constexpr double kStrokeHalfLength = 4;

// The ends lie 4 pixels either side of the centre, so a stroke is 8 pixels long: at direction 0 it
// runs from x - 4 to x + 4. The random part makes the width flicker between 3 and 5.
void Stroke(GameCode& code, double x, double y, double direction)
{
    const double x1 = x + code.Call(fn::lengthdir_x, kStrokeHalfLength, direction).Real();
    const double y1 = y + code.Call(fn::lengthdir_y, kStrokeHalfLength, direction).Real();
    const double x2 = x + code.Call(fn::lengthdir_x, kStrokeHalfLength, direction - 180).Real();
    const double y2 = y + code.Call(fn::lengthdir_y, kStrokeHalfLength, direction - 180).Real();
    code.Call(fn::draw_line_width, x1, y1, x2, y2, 4 + code.Call(fn::random_range, -1, 1).Real());
}

// Expects the draw colour to be bulletColor on entry and leaves it so. The cases that change it
// put it back before returning, because the next slot does not set it again.
void DrawSlot(GameCode& code, double k, bool ps4)
{
    const double x = At(code, slot::projs_x, k);
    const double y = At(code, slot::projs_y, k);
    const double size = code.Real(slot::size);
    switch (Real_TruncateToInt32(At(code, slot::projs_type, k))) {
    case 2:
        code.Line(7);
        if (ps4) {
            // One filled disc only, with a radius from size - 2 to size, so 4 to 6 for the pool's
            // size of 6.
            code.Call(fn::draw_circle, x, y, size + code.Call(fn::random, -2).Real(), false);
        } else {
            // A filled core of radius 4.5 to 6 with an outline of radius 5 to 9 over it, for a
            // size of 6; the last argument of draw_circle chooses the outline.
            code.Call(fn::draw_circle, x, y, size - code.Call(fn::random, 1.5).Real(), false);
            code.Call(fn::draw_circle, x, y, size + code.Call(fn::random_range, -1, 3).Real(), true);
        }
        return;
    case 3:
        code.Line(8);
        code.Call(fn::draw_set_colour, code.Var(slot::player_2_color));
        Stroke(code, x, y, At(code, slot::projs_dir, k));
        code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
        return;
    case 4:
        code.Line(9);
        code.Call(fn::draw_set_colour, Colour(palette::player1Color));
        // The radius is 2 to 4 whatever the pool's size is.
        code.Call(fn::draw_circle, x, y, 3 + code.Call(fn::random_range, -1, 1).Real(), false);
        code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
        return;
    case 5:
        code.Line(10);
        Stroke(code, x, y, At(code, slot::projs_dir, k));
        return;
    default:
        code.Line(11);
        // Types 0 and 1 end up here, as does any value without a case of its own; size 6 gives a
        // radius of 5 to 7.
        code.Call(fn::draw_circle, x, y, size + code.Call(fn::random_range, -1, 1).Real(), false);
        return;
    }
}

}  // namespace

void ksl_Object_obj_projectile_controller_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_projectile_controller_Draw_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    code.Line(2);
    const bool ps4 = Real_Equal(code.BuiltinReal(var::os_type), kOsPs4);
    code.Line(3);
    code.Call(fn::draw_set_colour, Colour(palette::bulletColor));
    code.Call(fn::draw_set_alpha, 1);
    code.Line(4);
    // Settled once before the loop, as the strokes of type 3 read it; hardmode swaps in the third
    // player's colour.
    code.Set(slot::player_2_color, Colour(palette::player2Color));
    code.Line(5);
    if (code.True(slot::hardmode)) code.Set(slot::player_2_color, Colour(palette::player3Color));
    code.Line(6);
    for (code.Set(slot::i, 0.0); Real_Less(code.Real(slot::i), code.Real(slot::projs_max)); code.Set(slot::i, code.Real(slot::i) + 1)) {
        const double k = code.Real(slot::i);
        // The draw flag alone decides. Freeing a slot clears it together with projs_active, so a
        // freed slot is not painted.
        if (IsSet(code, slot::projs_draw, k)) DrawSlot(code, k, ps4);
    }
}
