// obj_lightmap: the lit room's compositor. Each frame every light renders itself with the casters'
// shadows, the light map is filled with the ambient level plus every light, and the map is
// multiplied onto the frame over view 0.
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;

// Handed to every lightmap_init call here, so a map made again later gets the same ambient level
// as the first one.
constexpr double kAmbient = 0.2;

// Runs for Destroy and for Other_5, the Room End event, because a room change does not run Destroy
// and the surface would outlive its owner.
void FreeMap(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Call(fn::surface_free, code.Var(slot::lightmap));
}

}  // namespace

void ksl_Object_obj_lightmap_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lightmap_Create_0");
    code.Line(1);
    // The third room gets a map as large as the whole room; the others get one the size of view 0.
    if (Real_TruncateToInt32(code.BuiltinReal(var::room)) == game_room::room_brain_exploration_3)
        code.Run(ksl_Script_lightmap_init, code.Builtin(var::room_width), code.Builtin(var::room_height), kAmbient);
    else
        code.Run(ksl_Script_lightmap_init, code.Builtin(var::view_wview, Element(0)), code.Builtin(var::view_hview, Element(0)),
                 kAmbient);
    code.Line(2);
    code.Set(slot::alpha, 1.0);
}

void ksl_Object_obj_lightmap_Draw_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_lightmap_Draw_0");
    code.Line(1);
    // GameMaker surfaces are volatile and can vanish between frames, for example when the display
    // is reset, so the map is tested before each use and made again if it is gone.
    if (!code.Call(fn::surface_exists, code.Var(slot::lightmap)).True())
        code.Run(ksl_Script_lightmap_init, code.Builtin(var::view_wview, Element(0)), code.Builtin(var::view_hview, Element(0)),
                 kAmbient);
    code.Line(2);
    // The update has to come before the draw, so that the frame is multiplied by this frame's
    // lights and a map that was just made is filled before it is shown.
    code.Run(ksl_Script_lightmap_update);
    code.Line(3);
    code.Run(ksl_Script_lightmap_draw);
}

void ksl_Object_obj_lightmap_Destroy_0(CInstance* self, CInstance* other)
{
    FreeMap(self, other, "ksl_Object_obj_lightmap_Destroy_0");
}

void ksl_Object_obj_lightmap_Other_5(CInstance* self, CInstance* other)
{
    FreeMap(self, other, "ksl_Object_obj_lightmap_Other_5");
}
