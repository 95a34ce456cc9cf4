// The follow cameras of the layered rooms hand view 0 to the player camera and let the view's pan
// limit grow from 1 pixel a step to 8: obj_camera_follow_multi by 0.02 a step, with the player
// camera easing in from where it is; obj_camera_follow_multi_faster by 0.1 a step, with the player
// camera put on obj_player at once. The runner keeps the pan limit as the nearest whole number.
#include "game/cameras/zoom_step.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/instance_slots.h"
#include "script/with_iterator.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace obj = game_object;
using zoom_camera::SetView;
using zoom_camera::View;

struct Ramp {
    double increment;
    double startSpeed;   // the limit the create puts on the view; the first step puts 1 there
    bool lockOnPlayer;
};

void StartFollowing(GameCode& code, const Ramp& ramp)
{
    code.Line(1);
    code.Set(slot::view_speed, 1.0);
    code.Set(slot::view_speed_end, 8.0);
    code.Line(2);
    SetView(code, var::view_hborder, View(code, var::view_wview) / 2.0);
    SetView(code, var::view_vborder, View(code, var::view_hview) / 2.0);
    code.Line(3);
    code.Set(slot::view_speed_increment, ramp.increment);
    code.Set(slot::active, 1.0);
    code.Line(4);
    SetView(code, var::view_vspeed, ramp.startSpeed);
    SetView(code, var::view_hspeed, ramp.startSpeed);
    code.Line(5);
    SetView(code, var::view_object, obj::obj_player_camera);
    code.Line(6);
    for (WithBlock with(obj::obj_player_camera, code.self, code.other); with.Active(); with.Next()) {
        code.Set(slot::active, 1.0);
        if (!ramp.lockOnPlayer) continue;
        code.Set(slot::lerpAmt, 1.0);
        // Without a body to lock on, the camera stays where it is.
        if (!code.Call(fn::instance_exists, obj::obj_player).True()) continue;
        const double x = Target_GetBuiltin(obj::obj_player, var::x).Real();
        const double y = Target_GetBuiltin(obj::obj_player, var::y).Real();
        code.SetBuiltin(var::x, x);
        code.SetBuiltin(var::y, y);
        code.Set(slot::xx, x);
        code.Set(slot::qm, y);
    }
    code.Line(7);
    code.Set(slot::camera_following, 1.0);
}

void RampStep(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    if (!code.True(slot::camera_following)) return;
    SetView(code, var::view_vspeed, code.Real(slot::view_speed));
    SetView(code, var::view_hspeed, code.Real(slot::view_speed));
    code.Line(2);
    if (Real_Less(code.Real(slot::view_speed), code.Real(slot::view_speed_end)))
        code.Set(slot::view_speed, code.Real(slot::view_speed) + code.Real(slot::view_speed_increment));
}

// View 0 goes on following the player camera, with no pan limit.
void StopLimiting(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    SetView(code, var::view_hspeed, -1.0);
    SetView(code, var::view_vspeed, -1.0);
}

}  // namespace

void ksl_Object_obj_camera_follow_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_follow_multi_Create_0");
    StartFollowing(code, {.increment = 0.02, .startSpeed = 1.0, .lockOnPlayer = false});
}

void ksl_Object_obj_camera_follow_multi_Destroy_0(CInstance* self, CInstance* other)
{
    StopLimiting(self, other, "ksl_Object_obj_camera_follow_multi_Destroy_0");
}

void ksl_Object_obj_camera_follow_multi_Step_0(CInstance* self, CInstance* other)
{
    RampStep(self, other, "ksl_Object_obj_camera_follow_multi_Step_0");
}

void ksl_Object_obj_camera_follow_multi_faster_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_follow_multi_faster_Create_0");
    StartFollowing(code, {.increment = 0.1, .startSpeed = 8.0, .lockOnPlayer = true});
}

void ksl_Object_obj_camera_follow_multi_faster_Destroy_0(CInstance* self, CInstance* other)
{
    StopLimiting(self, other, "ksl_Object_obj_camera_follow_multi_faster_Destroy_0");
}

void ksl_Object_obj_camera_follow_multi_faster_Step_0(CInstance* self, CInstance* other)
{
    RampStep(self, other, "ksl_Object_obj_camera_follow_multi_faster_Step_0");
}
