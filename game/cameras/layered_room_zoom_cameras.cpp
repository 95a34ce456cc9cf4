// The zoom cameras of the layered rooms, both from 1280 x 720 to 1920 x 1080: obj_camera_1280to1920_multi
// zooms about the view's centre only in the steps in which the level's current wall group has
// exactly one active item left, and takes that item off the group's count when it ends;
// obj_camera_1280to1920_corner_multi sizes the view at once and zooms about its top-left corner
// from its alarm on.
#include "game/cameras/zoom_step.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
using namespace zoom_camera;

void SetGlobalViewSize(double width, double height)
{
    Cell_Set(Global_Cell(global::view_width), width);
    Cell_Set(Global_Cell(global::view_height), height);
}

void StartValues(GameCode& code)
{
    code.Set(slot::count, 0.0);
    code.Set(slot::zoom_multiplier, 1.0);
    SetGrowths(code);
    code.Set(slot::wv, 1280.0);
    code.Set(slot::hv, 720.0);
}

void EndAtFullSize(GameCode& code)
{
    SetView(code, var::view_wview, 1920.0);
    SetView(code, var::view_hview, 1080.0);
    SetGlobalViewSize(1920.0, 1080.0);
    code.Call(fn::instance_destroy);
}

// active_walls of the running wall group; none without a level controller, a running layer or
// its wall controller.
std::optional<double> GroupActiveWalls(GameCode& code)
{
    const std::optional<double> group = CurrentWallGroup(code);
    if (!group) return std::nullopt;
    return Target_Real(*group, slot::active_walls);
}

}  // namespace

void ksl_Object_obj_camera_1280to1920_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_multi_Create_0");
    code.Line(1);
    StartValues(code);
    code.Line(2);
    code.Set(slot::xv, View(code, var::view_xview));
    code.Set(slot::yv, View(code, var::view_yview));
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 0.5);
    code.Line(3);
    code.SetBuiltin(var::alarm, code.Real(slot::zoom_delay_time), Element(0));
}

void ksl_Object_obj_camera_1280to1920_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_multi_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_camera_1280to1920_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_multi_Step_0");
    code.Line(1);
    const std::optional<double> activeWalls = GroupActiveWalls(code);
    if (activeWalls && Real_Equal(*activeWalls, 1.0)) {
        if (!code.True(slot::active)) {
            // The zoom (re)starts from the view's place, at the size it had reached.
            SetGlobalViewSize(1280.0, 720.0);
            code.Set(slot::xv, View(code, var::view_xview));
            code.Set(slot::yv, View(code, var::view_yview));
            SetView(code, var::view_wview, code.Real(slot::wv));
            SetView(code, var::view_hview, code.Real(slot::hv));
        }
        code.Set(slot::active, 1.0);
    } else {
        code.Set(slot::active, 0.0);
    }
    code.Line(2);
    CountStep(code);
    code.Line(3);
    const Zoom zoom{.raise = 4.5, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre};
    ZoomUntilWidth(code, zoom, 1920.0, [&] {
        code.Line(4);
        EndAtFullSize(code);
        // The group counts one item fewer whether or not the camera was counted in; with no group
        // running there is nothing to lower.
        if (const std::optional<double> group = CurrentWallGroup(code))
            Target_SetReal(*group, slot::active_walls, Target_Real(*group, slot::active_walls) - 1.0);
    });
}

void ksl_Object_obj_camera_1280to1920_corner_multi_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_corner_multi_Create_0");
    code.Line(1);
    SetGlobalViewSize(1280.0, 720.0);
    code.Line(2);
    StartValues(code);
    code.Line(3);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 0.5);
    code.SetBuiltin(var::alarm, code.Real(slot::zoom_delay_time), Element(0));
    code.Line(4);
    SetView(code, var::view_wview, code.Real(slot::wv));
    SetView(code, var::view_hview, code.Real(slot::hv));
}

void ksl_Object_obj_camera_1280to1920_corner_multi_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_corner_multi_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
}

void ksl_Object_obj_camera_1280to1920_corner_multi_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280to1920_corner_multi_Step_0");
    code.Line(1);
    CountStep(code);
    code.Line(2);
    const Zoom zoom{.raise = 1.5, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Corner};
    ZoomUntilWidth(code, zoom, 1920.0, [&] {
        code.Line(3);
        EndAtFullSize(code);
    });
}
