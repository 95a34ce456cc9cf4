/*
 * Sets up, turns and draws lethal lines whose heading lives in the built-in direction. Create
 * stores rot, length, alpha and player on the instance, and TurnAndFade and DrawLongLine read part
 * of that state back in later events, so Create has to run first.
 */
#include "game/lethal_lines/line_variants.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"

namespace line_variants {

namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

void Create(GameCode& code, const Variant& variant)
{
    code.Line(1);
    code.Set(slot::rot, variant.rot);
    code.Line(2);
    code.SetBuiltin(var::direction, variant.direction);
    if (variant.centred) {
        code.Line(3);
        code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
        code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
    }
    code.Line(4);
    // A length of 0 or below falls back to room_width, which is what a variant gets by leaving out
    // the field.
    code.Set(slot::length, variant.length > 0.0 ? variant.length : code.BuiltinReal(var::room_width));
    code.Line(5);
    code.Set(slot::alpha, 0.0);
    code.Line(6);
    code.Set(slot::player, double(obj::obj_player));
}

void TurnAndFade(GameCode& code)
{
    code.Line(1);
    code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rot));
    // Copied after direction has advanced, so both agree within the step: 90 with rot -0.5 gives
    // 89.5 in each.
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    code.Line(2);
    Fade(code);
}

void DrawLongLine(GameCode& code)
{
    code.Line(1);
    SetColourAndAlpha(code, global::first_colour + palette::bulletColor);
    code.Line(2);
    DrawBarThrough(code, code.Real(slot::length), code.BuiltinReal(var::direction), 4.0);
}

}  // namespace line_variants
