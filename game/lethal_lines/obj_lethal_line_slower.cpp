// obj_lethal_line_slower: a long lethal line turning 0.2 degrees a step clockwise about the point where it was placed.
#include "game/foundation/compiled_entries.h"
#include "game/lethal_lines/hazard_code.h"
#include "game/lethal_lines/line_variants.h"

// Starts upright and needs 1800 steps for a full circle. The length is left out, so the line
// reaches room_width each way from wherever it was placed.
void ksl_Object_obj_lethal_line_slower_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_slower_Create_0");
    line_variants::Create(code, {.rot = -0.2, .direction = 90.0, .centred = false});
}

// Runs with no test of the game state or the level timer in this event.
void ksl_Object_obj_lethal_line_slower_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_slower_Step_0");
    line_variants::TurnAndFade(code);
}

// The hit does not depend on how far the line has faded in.
void ksl_Object_obj_lethal_line_slower_Collision_161(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_slower_Collision_161");
    code.Line(1);
    hazard_code::HitHead(code);
}

void ksl_Object_obj_lethal_line_slower_Collision_163(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_slower_Collision_163");
    code.Line(1);
    hazard_code::HitHardBody(code);
}

// Draws from direction and length, so Create has to have set both.
void ksl_Object_obj_lethal_line_slower_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lethal_line_slower_Draw_0");
    line_variants::DrawLongLine(code);
}
