// obj_bulletWall: a filled square in the wall colour where a projectile struck a wall; it drifts
// and grows in each draw until its growth passes its maximum.
#include "game/effects/growing_flash.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/foundation/palette_colours.h"

namespace {

namespace global = global_slot;
namespace slot = instance_slot;

}  // namespace

void ksl_Object_obj_bulletWall_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bulletWall_Create_0");
    code.Line(1);
    code.Set(slot::alpha, 1.0);
    growing_flash::Start(code, {.size = 16, .rate = 0.25, .max = 1});
    code.Line(2);
    growing_flash::Drift(code, -0.5, 0.5);
}

void ksl_Object_obj_bulletWall_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_bulletWall_Draw_0");
    growing_flash::DrawSquare(code, Global_Cell(global::first_colour + palette::wallColor), 1);
    growing_flash::GrowAndEndOncePast(code, 3);
}
