// obj_lethal_line_follow_hard: a short white line turning 0.5 degrees a step clockwise at the room's
// centre inside a ring of radius 270. Besides killing on contact it hits the head whenever the head's
// box strays more than 270 pixels from the line's box.
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/line_variants.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace global = global_slot;
namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

// Starts upright and turns a full circle in 720 steps. The length of 270 is not the size of the
// visible line here: Step uses it as the distance limit and Draw as the ring's radius, so changing
// it moves both together.
void ksl_Object_obj_lethal_line_follow_hard_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_follow_hard_Create_0");
    line_variants::Create(code, {.rot = -0.5, .direction = 90.0, .centred = true, .length = 270.0});
}

void ksl_Object_obj_lethal_line_follow_hard_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_follow_hard_Step_0");
    line_variants::TurnAndFade(code);
    code.Line(3);
    // Tested after the turn. The distance runs between the two bounding boxes, not the centres, so
    // the limit shifts a little as the line turns. A gap of exactly 270 is still allowed.
    if (Real_Above(code.Call(fn::distance_to_object, obj::obj_player).Real(), code.Real(slot::length))) {
        code.Line(4);
        code.Set(slot::player, double(obj::obj_player));
        code.Line(5);
        hazard_code::HitHead(code);
    }
}

// Contact with the line hits the head on its own, apart from the distance test in Step.
void ksl_Object_obj_lethal_line_follow_hard_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_follow_hard_Collision_161");
    code.Line(1);
    hazard_code::HitHead(code);
}

void ksl_Object_obj_lethal_line_follow_hard_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_follow_hard_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_lethal_line_follow_hard_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_follow_hard_Draw_0");
    code.Line(1);
    hazard_code::SetColourAndAlpha(code, global::first_colour + palette::bulletColor);
    code.Line(2);
    code.Run(ksl_Script_draw_circle_width, code.BuiltinReal(var::x), code.BuiltinReal(var::y), code.Real(slot::length),
             3, 120);
    code.Line(3);
    // The line is the instance's sprite, turned by the image_angle that TurnAndFade set. It takes
    // the sprite's own blend and alpha, not the draw colour and alpha set for the ring above.
    code.Call(fn::draw_self);
}
