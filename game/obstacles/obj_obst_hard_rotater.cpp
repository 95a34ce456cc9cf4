// obj_obst_hard_rotater: the stick-turned bar through the room centre; the right stick turns it; drawn in player3Color.
#include "game/foundation/compiled_entries.h"
#include "game/foundation/palette_colours.h"
#include "game/obstacles/obstacle_assets.h"
#include "game/obstacles/stick_bar.h"

// Hands a stick-turned bar to the shared stick_bar code, which keeps its state on the instance
// from Create onwards. What is particular to this bar is its input and colour: Step names the
// right stick's horizontal axis and then its vertical one, and Draw names the palette entry.
void ksl_Object_obj_obst_hard_rotater_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_hard_rotater_Create_0");
    stick_bar::Create(code);
}

void ksl_Object_obj_obst_hard_rotater_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_hard_rotater_Step_0");
    stick_bar::Step(code, obstacle_asset::gp_axisrh, obstacle_asset::gp_axisrv);
}

void ksl_Object_obj_obst_hard_rotater_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_obst_hard_rotater_Draw_0");
    stick_bar::Draw(code, palette::player3Color);
}
