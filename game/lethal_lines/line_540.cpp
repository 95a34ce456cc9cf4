/*
 * Fades in a long bar that stands still at first and then turns about its centre. Create sets the
 * resting pose, Step waits for the level timer before turning, and Draw takes its angle from
 * direction.
 */
#include "game/lethal_lines/line_540.h"

#include "game/foundation/asset_indices.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"

namespace line_540 {

namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

void Create(GameCode& code)
{
    code.Line(1);
    code.Set(slot::rot, -0.5);
    code.Line(2);
    code.SetBuiltin(var::direction, 90.0);
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    code.Line(3);
    code.Set(slot::length, 270.0);
    code.Set(slot::alpha, 0.0);
    code.Set(slot::player, double(obj::obj_player));
    code.Set(slot::active, 0.0);
}

void Step(GameCode& code, double sense)
{
    code.Line(1);
    if (code.True(slot::active)) {
        code.Line(2);
        // From 90, a sense of +1 gives 89.5 and -1 gives 90.5; a full turn takes 720 steps.
        // image_angle is then copied from direction so that the sprite's mask turns with the drawn
        // bar.
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + sense * code.Real(slot::rot));
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    } else {
        code.Line(4);
        // This step only sets the flag; turning begins on the next one.
        if (LevelTimerPassed()) code.Set(slot::active, 1.0);
    }
    code.Line(6);
    Fade(code);
}

void Draw(GameCode& code)
{
    code.Line(1);
    SetColourAndAlpha(code, global::first_colour + palette::bulletColor);
    code.Line(2);
    DrawBarThrough(code, code.Real(slot::length), code.BuiltinReal(var::direction), 4.0);
}

}  // namespace line_540
