// obj_camera_zoom closes the credits: from its alarm on it shrinks view 0 in the 16 : 9 shape and
// ever faster from 1920 x 1080, about the view's top-left corner, and once the view is narrower
// than 5 it moves the game to room_ending.
#include "game/cameras/zoom_step.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using namespace zoom_camera;

}  // namespace

void ksl_Object_obj_camera_zoom_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoom_Create_0");
    code.Line(1);
    code.Set(slot::zoom_multiplier, 1.0);
    code.Set(slot::counter, 0.0);
    code.Line(2);
    SetGrowths(code);
    code.Line(3);
    code.Set(slot::wv, 1920.0);
    code.Set(slot::hv, 1080.0);
    code.Line(4);
    code.Set(slot::active, 0.0);
    code.SetBuiltin(var::alarm, 1.0, Element(0));
    code.Line(5);
    SetView(code, var::view_object, obj::obj_player);
    SetView(code, var::view_hspeed, 1.0);
    SetView(code, var::view_vspeed, 1.0);
}

void ksl_Object_obj_camera_zoom_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoom_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_camera_zoom_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoom_Step_0");
    code.Line(1);
    if (!code.True(slot::active)) return;
    CountStep(code, slot::counter);
    code.Line(2);
    ZoomStep(code, {.raise = 0.1, .period = 2.0, .anchor = Anchor::Corner, .direction = -1.0, .counter = slot::counter});
    code.Line(3);
    if (Real_Less(View(code, var::view_wview), 5.0)) code.Call(fn::room_goto, game_room::room_ending);
}
