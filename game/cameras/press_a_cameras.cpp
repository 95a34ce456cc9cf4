// The zoom cameras on gamepad 0's buttons. obj_cameraZoomout_pressA zooms from 640 x 360 towards
// 1920 x 1080 about the view's centre only in the steps in which face button 1 is held, then holds
// the view at full size; it counts itself into its layer's totalObjects from its alarm on and takes
// itself off again in every held step at full size. obj_camera_pressA_zoomsout, persistent, starts
// an endless zoom-out on face button 4, hands view 0 to the player camera on face button 3, and
// starts over at every room start.
#include "core/event_numbers.h"
#include "game/cameras/zoom_step.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/menus/menu_input.h"
#include "runner/instances/instance_queries.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace zoom_camera;

constexpr int32_t gp_face3 = 32771;
constexpr int32_t gp_face4 = 32772;

void SetGlobalViewSize(double width, double height)
{
    Cell_Set(Global_Cell(global::view_width), width);
    Cell_Set(Global_Cell(global::view_height), height);
}

void StartValues(GameCode& code, double width, double height)
{
    code.Set(slot::count, 0.0);
    code.Set(slot::zoom_multiplier, 1.0);
    SetGrowths(code);
    code.Set(slot::wv, width);
    code.Set(slot::hv, height);
}

void TakeViewPlace(GameCode& code)
{
    code.Set(slot::xv, View(code, var::view_xview));
    code.Set(slot::yv, View(code, var::view_yview));
}

// totalObjects of the layer instance layerID names. The camera never names one (layerID stays 0,
// which is no instance), and a layer that is gone has no count: then nothing changes.
void AddToLayerCount(GameCode& code, double delta)
{
    const double layer = code.Real(slot::layerID);
    if (layer < double(kFirstInstanceId) || !code.Call(fn::instance_exists, layer).True()) return;
    Target_AddReal(layer, slot::totalObjects, delta);
}

}  // namespace

void ksl_Object_obj_cameraZoomout_pressA_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_cameraZoomout_pressA_Create_0");
    code.Line(1);
    code.Set(slot::layerID, 0.0);
    code.Line(2);
    StartValues(code, 640.0, 360.0);
    code.Line(3);
    TakeViewPlace(code);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 0.5);
    code.SetBuiltin(var::alarm, code.Real(slot::zoom_delay_time), Element(0));
}

void ksl_Object_obj_cameraZoomout_pressA_Alarm_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_cameraZoomout_pressA_Alarm_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
    code.Line(2);
    AddToLayerCount(code, 1.0);
}

void ksl_Object_obj_cameraZoomout_pressA_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_cameraZoomout_pressA_Step_0");
    code.Line(1);
    if (!menu_input::PadHeld(code, menu_input::gp_face1)) return;
    code.Line(2);
    if (!code.True(slot::active)) {
        SetGlobalViewSize(640.0, 360.0);
        TakeViewPlace(code);
        SetView(code, var::view_wview, code.Real(slot::wv));
        SetView(code, var::view_hview, code.Real(slot::hv));
    }
    code.Set(slot::active, 1.0);
    code.Line(3);
    CountStep(code);
    code.Line(4);
    const Zoom zoom{.raise = 0.2, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre};
    ZoomUntilWidth(code, zoom, 1920.0, [&] {
        code.Line(5);
        SetView(code, var::view_wview, 1920.0);
        SetView(code, var::view_hview, 1080.0);
        SetGlobalViewSize(1920.0, 1080.0);
        AddToLayerCount(code, -1.0);
    });
}

void ksl_Object_obj_camera_pressA_zoomsout_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_pressA_zoomsout_Create_0");
    code.Line(1);
    SetGlobalViewSize(1280.0, 720.0);
    code.Line(2);
    StartValues(code, 1280.0, 720.0);
    code.Line(3);
    TakeViewPlace(code);
    code.Set(slot::active, 0.0);
    code.Line(4);
    SetView(code, var::view_wview, code.Real(slot::wv));
    SetView(code, var::view_hview, code.Real(slot::hv));
}

void ksl_Object_obj_camera_pressA_zoomsout_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_pressA_zoomsout_Step_0");
    code.Line(1);
    if (menu_input::PadPressed(code, gp_face4)) code.Set(slot::active, 1.0);
    code.Line(2);
    if (menu_input::PadPressed(code, gp_face3)) SetView(code, var::view_object, obj::obj_player_camera);
    code.Line(3);
    // No cycle here: the count grows for as long as the camera lives.
    code.Set(slot::count, code.Real(slot::count) + 1.0);
    code.Line(4);
    if (code.True(slot::active)) ZoomStep(code, {.raise = 0.8, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre});
}

void ksl_Object_obj_camera_pressA_zoomsout_Other_4(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_pressA_zoomsout_Other_4");
    code.Line(1);
    code.Call(fn::event_perform, EventType::Create, 0);
    code.Line(2);
    if (Real_Equal(code.BuiltinReal(var::room), game_room::room_intro)) {
        SetView(code, var::view_xview, 0.0);
        SetView(code, var::view_yview, 0.0);
        SetView(code, var::view_wview, 1920.0);
        SetView(code, var::view_hview, 1080.0);
    }
}
