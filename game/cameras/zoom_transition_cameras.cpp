// The five cameras that move view 0 between the game's room sizes over time, each from a start
// size towards a goal or a limit, holding the view's centre still:
// - obj_camera_zoomout opens the trapped room from 64 x 36 to the whole 1280 x 720 room under a
//   fading black overlay, then ends the level's current wall group;
// - obj_camera_zoomout_egg widens the egg room's view without a goal and goes once it is more than
//   96000 wide;
// - obj_camera_zoomin_town narrows a 19200 x 10800 view to 2560 x 1440 and then stays, keeping the
//   view at least that wide;
// - obj_camera_1280_1920 and obj_camera_rooster_1280to1920 widen 1280 x 720 to 1920 x 1080; the
//   rooster's camera starts the credits whenever it goes.
#include "game/cameras/zoom_step.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/game_calls.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"

namespace {

namespace fn = game_function;
namespace var = game_variable;
namespace slot = instance_slot;
namespace global = global_slot;
namespace obj = game_object;
using namespace zoom_camera;

// Every member ends its create the same way: the counter from 0 and alarm 0 after the delay.
void StartCounting(GameCode& code)
{
    // zoom_delay_time must already be set, since the alarm is read from it here.
    code.Set(slot::count, 0.0);
    code.SetBuiltin(var::alarm, code.Real(slot::zoom_delay_time), Element(0));
}

// The multiplier is stored first because SetGrowths reads it. Only the instance's variables
// change: the view keeps its old size and place until the create event writes them or the first
// ZoomStep does.
void StartValues(GameCode& code, double multiplier, double width, double height, double left, double top)
{
    code.Set(slot::zoom_multiplier, multiplier);
    SetGrowths(code);
    code.Set(slot::wv, width);
    code.Set(slot::hv, height);
    code.Set(slot::xv, left);
    code.Set(slot::yv, top);
}

void SetViewSize(GameCode& code, double width, double height)
{
    SetView(code, var::view_wview, width);
    SetView(code, var::view_hview, height);
}

// These globals are separate from the view variables. The cameras here that write them do so once,
// at their end, and not while the size is still changing.
void SetGlobalViewSize(double width, double height)
{
    Cell_Set(Global_Cell(global::view_width), width);
    Cell_Set(Global_Cell(global::view_height), height);
}

// For obj_camera_zoomout and obj_camera_1280_1920 this changes nothing, as their create events
// already set active to 1; for the other three it is what starts the zoom.
void Activate(CInstance* self, CInstance* other, const char* entry)
{
    GameCode code(self, other, entry);
    code.Line(1);
    code.Set(slot::active, 1.0);
}

}  // namespace

void ksl_Object_obj_camera_zoomout_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomout_Create_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 1.0);
    code.Line(2);
    // Starting above 1 delays the visible fade: at 1 / (room_speed x 30) a step, the extra 0.05
    // takes 1.5 x room_speed steps to use up.
    code.Set(slot::alpha, 1.05);
    code.Set(slot::wview_goal, 1280.0);
    code.Set(slot::hview_goal, 720.0);
    code.Line(3);
    const double width = 64.0;
    const double height = 36.0;
    // Left is 1280 x 0.5 - 32 = 608 and top 720 x 0.5 - 18 = 342, which centres the small view on
    // 640, 360, the middle of the goal size.
    StartValues(code, 1.0, width, height, code.Real(slot::wview_goal) * 0.5 - width / 2.0,
                code.Real(slot::hview_goal) * 0.5 - height / 2.0);
    code.Line(4);
    SetViewSize(code, code.Real(slot::wv), code.Real(slot::hv));
    code.Line(5);
    StartCounting(code);
}

void ksl_Object_obj_camera_zoomout_Alarm_0(CInstance* self, CInstance* other)
{
    Activate(self, other, "ksl_Object_obj_camera_zoomout_Alarm_0");
}

void ksl_Object_obj_camera_zoomout_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomout_Step_0");
    code.Line(1);
    CountStep(code);
    code.Line(2);
    // Four raises of 0.25 per room_speed steps add 1 to the multiplier, so the width gained per
    // step itself grows by 0.08 in that time.
    const Zoom zoom{.raise = 0.25, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre, .fades = true};
    ZoomUntilWidth(code, zoom, code.Real(slot::wview_goal), [&] {
        code.Line(3);
        // The last zoom step usually overshoots the goal, so the exact size is written over it,
        // and the place is set to the room's corner below.
        SetViewSize(code, code.Real(slot::wview_goal), code.Real(slot::hview_goal));
        SetGlobalViewSize(code.Real(slot::wview_goal), code.Real(slot::hview_goal));
        SetView(code, var::view_xview, 0.0);
        SetView(code, var::view_yview, 0.0);
        code.Line(4);
        // Destroying the instance does not stop the event: the lines after it still run, and the
        // wall group is ended in this same step.
        code.Call(fn::instance_destroy);
        code.Line(5);
        // Both rooms that hold this camera read a level; without a running wall group there is
        // nothing to end.
        if (const std::optional<double> group = CurrentWallGroup(code)) {
            Target_SetReal(*group, slot::active_walls, 0.0);
            HeldValue destroy;
            Cell_Set(destroy.value, "destroy");
            Target_Set(*group, slot::state, destroy.value);
        }
    });
}

// Draw_64 is the Draw GUI event, whose coordinates do not follow the view, so the rectangle keeps
// its size while view 0 zooms. Colour 0 is black and the final false asks for a filled rectangle.
void ksl_Object_obj_camera_zoomout_Draw_64(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomout_Draw_64");
    code.Line(1);
    code.Call(fn::draw_set_colour, 0);
    code.Call(fn::draw_set_alpha, code.Var(slot::alpha));
    code.Line(2);
    code.Call(fn::draw_rectangle, 0, 0, Global_Cell(global::game_window_width), Global_Cell(global::game_window_height),
              false);
}

void ksl_Object_obj_camera_zoomout_egg_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomout_egg_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 1.0);
    code.Line(2);
    // 1280 x 720 at 1920, 1080 is centred on 2560, 1440. Unlike the other widening cameras with a
    // fixed start place, this one leaves the view alone until its first zoom step after the alarm.
    StartValues(code, 1.0, 1280.0, 720.0, 1920.0, 1080.0);
    code.Line(3);
    StartCounting(code);
}

void ksl_Object_obj_camera_zoomout_egg_Alarm_0(CInstance* self, CInstance* other)
{
    Activate(self, other, "ksl_Object_obj_camera_zoomout_egg_Alarm_0");
}

void ksl_Object_obj_camera_zoomout_egg_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomout_egg_Step_0");
    code.Line(1);
    // Counting goes on during the delay as well, so the raises follow the time since the create
    // event and not the time since the zoom began.
    CountStep(code);
    code.Line(2);
    if (code.True(slot::active))
        ZoomStep(code, {.raise = 4.5, .period = RoomSpeed(code), .anchor = Anchor::Centre});
    code.Line(3);
    // ZoomStep has already put this step's size on the view, so the test sees it at once. The view
    // is left at whatever size it has reached.
    if (Real_Above(View(code, var::view_wview), 96000.0)) code.Call(fn::instance_destroy);
}

void ksl_Object_obj_camera_zoomin_town_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomin_town_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, 1.0);
    code.Line(2);
    // The centre is -6960 + 9600 = 2640 across and -3960 + 5400 = 1440 down. A multiplier of 8
    // narrows the view by 0.64 and 0.36 in the first step.
    StartValues(code, 8.0, 19200.0, 10800.0, -6960.0, -3960.0);
    code.Line(3);
    SetViewSize(code, code.Real(slot::wv), code.Real(slot::hv));
    SetView(code, var::view_xview, code.Real(slot::xv));
    SetView(code, var::view_yview, code.Real(slot::yv));
    code.Line(4);
    StartCounting(code);
}

void ksl_Object_obj_camera_zoomin_town_Alarm_0(CInstance* self, CInstance* other)
{
    Activate(self, other, "ksl_Object_obj_camera_zoomin_town_Alarm_0");
}

void ksl_Object_obj_camera_zoomin_town_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_zoomin_town_Step_0");
    code.Line(1);
    CountStep(code);
    code.Line(2);
    // Each raise of 4 adds 0.32 to the width taken off per step, so the narrowing speeds up until
    // the limit below stops it.
    if (code.True(slot::active))
        ZoomStep(code, {.raise = 4.0, .period = RoomSpeed(code) * 0.4, .anchor = Anchor::Centre, .direction = -1.0});
    code.Line(3);
    // The camera stays after its end and keeps the view at least this wide.
    if (Real_Less(View(code, var::view_wview), 2560.0)) {
        SetViewSize(code, 2560.0, 1440.0);
        // Without this the next ZoomStep would put the still shrinking wv and hv back on the view.
        code.Set(slot::active, 0.0);
    }
}

void ksl_Object_obj_camera_1280_1920_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280_1920_Create_0");
    code.Line(1);
    code.Set(slot::active, 1.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 0.5);
    code.Line(2);
    // 320 + 640 = 960 and 180 + 360 = 540, the middle of 1920 x 1080, so left and top approach 0
    // as the view reaches full size.
    StartValues(code, 1.0, 1280.0, 720.0, 320.0, 180.0);
    code.Line(3);
    SetViewSize(code, code.Real(slot::wv), code.Real(slot::hv));
    code.Line(4);
    StartCounting(code);
}

void ksl_Object_obj_camera_1280_1920_Alarm_0(CInstance* self, CInstance* other)
{
    Activate(self, other, "ksl_Object_obj_camera_1280_1920_Alarm_0");
}

void ksl_Object_obj_camera_1280_1920_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_1280_1920_Step_0");
    code.Line(1);
    CountStep(code);
    code.Line(2);
    const Zoom zoom{.raise = 1.5, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre};
    // The width tested is the one the step before put on the view, so the end runs one step after
    // the goal is reached, in place of another zoom.
    ZoomUntilWidth(code, zoom, 1920.0, [&] {
        code.Line(3);
        SetViewSize(code, 1920.0, 1080.0);
        code.Call(fn::instance_destroy);
    });
}

void ksl_Object_obj_camera_rooster_1280to1920_Create_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_rooster_1280to1920_Create_0");
    code.Line(1);
    code.Set(slot::active, 0.0);
    code.Set(slot::zoom_delay_time, RoomSpeed(code) * 2.0);
    code.Line(2);
    // The place is taken from the view as it is now. If the view moves during the delay, the first
    // zoom step puts it back here.
    StartValues(code, 1.0, 1280.0, 720.0, View(code, var::view_xview), View(code, var::view_yview));
    code.Line(3);
    StartCounting(code);
}

// The step event only destroys the camera and leaves the credits to this event. Leaving the room
// does not run a Destroy event.
void ksl_Object_obj_camera_rooster_1280to1920_Destroy_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_rooster_1280to1920_Destroy_0");
    code.Line(1);
    code.Call(fn::instance_create, 0, 0, obj::obj_credits_control);
}

void ksl_Object_obj_camera_rooster_1280to1920_Alarm_0(CInstance* self, CInstance* other)
{
    Activate(self, other, "ksl_Object_obj_camera_rooster_1280to1920_Alarm_0");
}

void ksl_Object_obj_camera_rooster_1280to1920_Step_0(CInstance* self, CInstance* other)
{
    GameCode code(self, other, "ksl_Object_obj_camera_rooster_1280to1920_Step_0");
    code.Line(1);
    if (Real_Less(View(code, var::view_wview), 1920.0)) {
        // This camera counts only the steps in which it zooms.
        if (code.True(slot::active)) {
            // With the count at 0 when the zoom starts and a room_speed of 60, the first raise
            // falls in the 15th zoom step. The 16th then widens the view by 5.5 x 0.08 = 0.44
            // instead of 0.08.
            code.Set(slot::count, code.Real(slot::count) + 1.0);
            ZoomStep(code, {.raise = 4.5, .period = RoomSpeed(code) / 4.0, .anchor = Anchor::Centre});
        }
    } else {
        code.Line(2);
        SetViewSize(code, 1920.0, 1080.0);
        SetGlobalViewSize(1920.0, 1080.0);
        code.Call(fn::instance_destroy);
    }
    code.Line(3);
    // The cycle comes after the zoom here, not before it as in CountStep: at a room_speed of 60
    // ZoomStep sees 900, and the next zoom step sees 241.
    CycleCount(code);
}
