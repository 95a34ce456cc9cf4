/*
 * Holds the steps that lethal circle objects call from their own events, all working on the
 * calling instance's slots. An object's Create has to set rad_max before SetShrinkRate, and rad
 * before the first GrowOrShrink. JumpOntoHead then sets ID and active, which open the way for
 * following the head and for drawing. GrowOrShrink changes rad, and the disc test and the outline
 * take their size from what it leaves.
 */
#include "game/obstacles/lethal_circles.h"

#include <cmath>

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_code.h"

namespace lethal_circles {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace obstacle_code;

void PlayGrowSound(GameCode& code) { code.Call(fn::audio_play_sound, obstacle_asset::snd_lethal_circle_grow, 10, 0); }

void SetShrinkRate(GameCode& code)
{
    // Spreads the shrinking over four seconds: with rad_max = 192 and room_speed = 60 the rate is
    // 192 / 240 = 0.8 a step.
    code.Set(slot::rad_shrink, code.Real(slot::rad_max) / (code.BuiltinReal(var::room_speed) * 4.0));
}

void JumpOntoHead(GameCode& code)
{
    code.Line(1);
    // Create leaves ID at 0, and the growing circles' Step skips the following and the body tests
    // while it is 0; this assignment starts them.
    code.Set(slot::ID, double(obj::obj_player));
    code.Line(2);
    code.SetBuiltin(var::x, Target_GetBuiltin(code.Real(slot::ID), var::x).Real());
    code.Line(3);
    code.SetBuiltin(var::y, Target_GetBuiltin(code.Real(slot::ID), var::y).Real());
    code.Line(4);
    code.Set(slot::active, 1.0);
}

void PopHardBodyInDisc(GameCode& code)
{
    if (!hazard_code::Exists(code, obj::obj_gelShape_2)) return;
    const double found = code.Call(fn::collision_circle, code.BuiltinReal(var::x), code.BuiltinReal(var::y),
                                   code.Real(slot::rad), obj::obj_gelShape_2, 1, 1)
                             .Real();
    // collision_circle returns noone, which is -4, when nothing is hit, so any other value is a
    // hard body.
    if (!Real_Equal(found, -4.0)) PopHardBody(code);
}

bool HeadBeyond(GameCode& code, double limit)
{
    return BodyBeyond(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), limit, obj::obj_player, Side::Outside);
}

bool GrowOrShrink(GameCode& code, double full)
{
    if (hazard_code::GameStateIs("complete")) {
        code.Set(slot::rad, code.Real(slot::rad) - code.Real(slot::rad_shrink));
        // A radius of exactly 0 lasts one more step, since only a negative one destroys.
        // instance_destroy doesn't end the running event, so the result tells the caller that the
        // instance is going.
        if (Real_Less(code.Real(slot::rad), 0.0)) {
            code.Call(fn::instance_destroy);
            return true;
        }
        return false;
    }
    // The steps of 3 needn't land on rad_max. With 304 the radius goes 303, 306, and then back to
    // 304 on the next step, where the else branch holds it.
    if (Real_Less(code.Real(slot::rad), code.Real(slot::rad_max)))
        code.Set(slot::rad, code.Real(slot::rad) + 3.0);
    else
        code.Set(slot::rad, full);
    // The tick ends are taken from the new radius: 184 and 196 at rad = 192.
    code.Set(slot::length_start, code.Real(slot::rad) - 8.0);
    code.Set(slot::length_end, code.Real(slot::rad) + 4.0);
    return false;
}

void DrawGrowingCircle(GameCode& code, double radius)
{
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Line(2);
    // The blend mode is already set by now, so an inactive circle still changes it although it
    // draws nothing.
    if (!code.True(slot::active)) return;
    code.Line(3);
    code.Call(fn::draw_set_alpha, 1);
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bulletColor));
    code.Line(4);
    DrawCircleWidth(code, code.BuiltinReal(var::x), code.BuiltinReal(var::y), radius, 3.0, 120.0);
    code.Line(5);
    DrawTicks(code);
}

void SetSeekerDrawState(GameCode& code)
{
    code.Line(1);
    code.Call(fn::draw_set_blend_mode, Global_Cell(global::global_blend_mode));
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Call(fn::draw_set_colour, Global_Cell(global::first_colour + palette::bulletColor));
}

}  // namespace lethal_circles
