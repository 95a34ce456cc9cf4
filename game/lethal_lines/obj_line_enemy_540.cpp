// obj_line_enemy_540: a lethal line 540 pixels long turning clockwise on screen (direction += rot of -0.5).
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/instance_slots.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/line_540.h"

namespace {

namespace slot = instance_slot;
namespace obj = game_object;

}  // namespace

// Create, Step and Draw are handed to line_540, which the twin obj_line_enemy_540_clockwise uses
// too, so a change made there moves both lines.
void ksl_Object_obj_line_enemy_540_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Create_0");
    line_540::Create(code);
}

void ksl_Object_obj_line_enemy_540_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Step_0");
    // The factor 1.0 keeps the sign of rot: at -0.5 a heading of 90 goes to 89.5, which is
    // clockwise because GameMaker angles grow counter-clockwise.
    line_540::Step(code, 1.0);
}

void ksl_Object_obj_line_enemy_540_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Collision_161");
    code.Line(1);
    // Set here, not only in Create: the child obj_lethal_cross2 takes this event and never sets it.
    code.Set(slot::player, double(obj::obj_player));
    code.Line(2);
    hazard_code::HitHead(code);
}

void ksl_Object_obj_line_enemy_540_Collision_162(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Collision_162");
    code.Line(1);
    // The false is the same as in the twin and in the straight fences, while obj_line_enemy_end
    // passes true, so the value has to stay with the caller and can't be fixed inside the shared
    // handler.
    hazard_code::HitSecondBodies(code, false);
}

void ksl_Object_obj_line_enemy_540_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

void ksl_Object_obj_line_enemy_540_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_line_enemy_540_Draw_0");
    line_540::Draw(code);
}
