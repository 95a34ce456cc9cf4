// obj_flashWall: a filled square in the first player colour that grows from where something
// flashed, drifting a little, and ends once its growth passes its maximum (grown per step).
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

void ksl_Object_obj_flashWall_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Create_0");
    code.Line(1);
    growing_flash::Start(code, {.size = 16, .rate = 1, .max = 4});
    code.Line(2);
    growing_flash::Drift(code, -1, 1);
    code.Line(3);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_flashWall_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Step_0");
    growing_flash::GrowAndEndOncePast(code, 1);
}

void ksl_Object_obj_flashWall_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_flashWall_Draw_0");
    growing_flash::DrawSquare(code, Global_Cell(global::first_colour + palette::player1Color), 1);
}
