// obj_line_enemy: a lethal line through the room's centre. It waits until the level has run for
// 60 steps, then turns 0.3 degrees a step counter-clockwise for as long as the room lasts; it fades
// in from its creation and out once the level is complete, and kills from its first frame.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"

namespace {

namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace hazard_code;

}  // namespace

// Starts upright and inactive at the room's centre; Step turns it once active is set.
void ksl_Object_obj_line_enemy_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Line(2);
    code.Set(slot::rot, 0.3);
    code.Line(3);
    code.SetBuiltin(var::direction, 90.0);
    code.Line(4);
    // Step does not write image_angle until the line is active. Without this the sprite and its
    // collision mask would lie at angle 0 during the wait while the bar is drawn at 90.
    code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    code.Line(5);
    code.SetBuiltin(var::x, code.BuiltinReal(var::room_width) / 2.0);
    code.SetBuiltin(var::y, code.BuiltinReal(var::room_height) / 2.0);
    code.Line(6);
    // Used as the reach each way from the centre, so the bar is twice as long as the room is wide.
    code.Set(slot::length, code.BuiltinReal(var::room_width));
    code.Line(7);
    code.Set(slot::alpha, 0.0);
    code.Line(8);
    code.Set(slot::player, double(obj::obj_player));
}

void ksl_Object_obj_line_enemy_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Step_0");
    code.Line(1);
    // The step that sets active does not turn the line; turning begins with the next one. Nothing
    // in this object's events clears active again. At 0.3 degrees a step a full circle takes 1200
    // steps.
    if (code.True(slot::active)) {
        code.Line(2);
        code.SetBuiltin(var::direction, code.BuiltinReal(var::direction) + code.Real(slot::rot));
        code.Line(3);
        code.SetBuiltin(var::image_angle, code.BuiltinReal(var::direction));
    } else {
        code.Line(5);
        if (LevelTimerPassed()) code.Set(slot::active, 1.0);
    }
    code.Line(7);
    // Outside the branches, so the fade also runs while the line is still waiting.
    Fade(code);
}

// The collision events look at neither active nor alpha, so a waiting or nearly invisible line
// hits as well.
void ksl_Object_obj_line_enemy_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Collision_161");
    code.Line(1);
    HitHead(code);
}

void ksl_Object_obj_line_enemy_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Collision_162");
    code.Line(1);
    HitSecondBodies(code, true);
}

void ksl_Object_obj_line_enemy_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Collision_163");
    code.Line(1);
    HitHardBody(code);
}

void ksl_Object_obj_line_enemy_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_Draw_0");
    code.Line(1);
    SetColourAndAlpha(code, global::first_colour + palette::bulletColor);
    code.Line(3);
    // The angle comes from direction while collisions follow image_angle, so the two have to stay
    // equal for the visible bar to match what hits.
    DrawBarThrough(code, code.Real(slot::length), code.BuiltinReal(var::direction), 5.0);
}
