/*
 * Builds the room the camera checks run in and gives them short ways to the view, a wall layer and
 * the pad. The base class sets up the room from the place and the event table; the constructor
 * body then fixes some globals and makes m_reader, through which view 0 is read and written. A
 * check makes its objects after that, runs frames and reads what changed.
 */
#include "camera_world.h"

#include "core/error_report.h"
#include "core/value_convert.h"
#include "game/foundation/asset_indices.h"
#include "game/foundation/compiled_entries.h"
#include "game/foundation/global_slots.h"
#include "game/foundation/instance_slots.h"
#include "game/level_flow/room_code_world.h"
#include "runner/input/gamepads.h"
#include "runner/objects/frame_events.h"
#include "core/game_state.h"

namespace camera_test {

namespace {

namespace obj = game_object;
namespace slot = instance_slot;
namespace var = game_variable;

namespace ev = EventType;

// A row holds the object, event type, event number and compiled function. An event without a row
// is not bound here, such as the zoom-out camera's Draw_64. The vector is filled during static
// initialisation, so make a world inside a test body, not as a global in another file, which might
// be built first.
const std::vector<world_kit::EventBinding> kBindings = {
    {obj::obj_camera_zoomout, ev::Create, 0, ksl_Object_obj_camera_zoomout_Create_0},
    {obj::obj_camera_zoomout, ev::Alarm, 0, ksl_Object_obj_camera_zoomout_Alarm_0},
    {obj::obj_camera_zoomout, ev::Step, 0, ksl_Object_obj_camera_zoomout_Step_0},
    {obj::obj_camera_zoomout_egg, ev::Create, 0, ksl_Object_obj_camera_zoomout_egg_Create_0},
    {obj::obj_camera_zoomout_egg, ev::Alarm, 0, ksl_Object_obj_camera_zoomout_egg_Alarm_0},
    {obj::obj_camera_zoomout_egg, ev::Step, 0, ksl_Object_obj_camera_zoomout_egg_Step_0},
    {obj::obj_camera_zoomin_town, ev::Create, 0, ksl_Object_obj_camera_zoomin_town_Create_0},
    {obj::obj_camera_zoomin_town, ev::Alarm, 0, ksl_Object_obj_camera_zoomin_town_Alarm_0},
    {obj::obj_camera_zoomin_town, ev::Step, 0, ksl_Object_obj_camera_zoomin_town_Step_0},
    {obj::obj_camera_1280_1920, ev::Create, 0, ksl_Object_obj_camera_1280_1920_Create_0},
    {obj::obj_camera_1280_1920, ev::Alarm, 0, ksl_Object_obj_camera_1280_1920_Alarm_0},
    {obj::obj_camera_1280_1920, ev::Step, 0, ksl_Object_obj_camera_1280_1920_Step_0},
    {obj::obj_camera_rooster_1280to1920, ev::Create, 0, ksl_Object_obj_camera_rooster_1280to1920_Create_0},
    {obj::obj_camera_rooster_1280to1920, ev::Destroy, 0, ksl_Object_obj_camera_rooster_1280to1920_Destroy_0},
    {obj::obj_camera_rooster_1280to1920, ev::Alarm, 0, ksl_Object_obj_camera_rooster_1280to1920_Alarm_0},
    {obj::obj_camera_rooster_1280to1920, ev::Step, 0, ksl_Object_obj_camera_rooster_1280to1920_Step_0},
    {obj::obj_camera_1280to1920_multi, ev::Create, 0, ksl_Object_obj_camera_1280to1920_multi_Create_0},
    {obj::obj_camera_1280to1920_multi, ev::Alarm, 0, ksl_Object_obj_camera_1280to1920_multi_Alarm_0},
    {obj::obj_camera_1280to1920_multi, ev::Step, 0, ksl_Object_obj_camera_1280to1920_multi_Step_0},
    {obj::obj_camera_1280to1920_corner_multi, ev::Create, 0, ksl_Object_obj_camera_1280to1920_corner_multi_Create_0},
    {obj::obj_camera_1280to1920_corner_multi, ev::Alarm, 0, ksl_Object_obj_camera_1280to1920_corner_multi_Alarm_0},
    {obj::obj_camera_1280to1920_corner_multi, ev::Step, 0, ksl_Object_obj_camera_1280to1920_corner_multi_Step_0},
    {obj::obj_cameraZoomout_pressA, ev::Create, 0, ksl_Object_obj_cameraZoomout_pressA_Create_0},
    {obj::obj_cameraZoomout_pressA, ev::Alarm, 0, ksl_Object_obj_cameraZoomout_pressA_Alarm_0},
    {obj::obj_cameraZoomout_pressA, ev::Step, 0, ksl_Object_obj_cameraZoomout_pressA_Step_0},
    {obj::obj_camera_pressA_zoomsout, ev::Create, 0, ksl_Object_obj_camera_pressA_zoomsout_Create_0},
    {obj::obj_camera_pressA_zoomsout, ev::Step, 0, ksl_Object_obj_camera_pressA_zoomsout_Step_0},
    {obj::obj_camera_pressA_zoomsout, ev::Other, 4, ksl_Object_obj_camera_pressA_zoomsout_Other_4},
    {obj::obj_camera_zoom, ev::Create, 0, ksl_Object_obj_camera_zoom_Create_0},
    {obj::obj_camera_zoom, ev::Alarm, 0, ksl_Object_obj_camera_zoom_Alarm_0},
    {obj::obj_camera_zoom, ev::Step, 0, ksl_Object_obj_camera_zoom_Step_0},
    {obj::obj_camera_follow_multi, ev::Create, 0, ksl_Object_obj_camera_follow_multi_Create_0},
    {obj::obj_camera_follow_multi, ev::Destroy, 0, ksl_Object_obj_camera_follow_multi_Destroy_0},
    {obj::obj_camera_follow_multi, ev::Step, 0, ksl_Object_obj_camera_follow_multi_Step_0},
    {obj::obj_camera_follow_multi_faster, ev::Create, 0, ksl_Object_obj_camera_follow_multi_faster_Create_0},
    {obj::obj_camera_follow_multi_faster, ev::Destroy, 0, ksl_Object_obj_camera_follow_multi_faster_Destroy_0},
    {obj::obj_camera_follow_multi_faster, ev::Step, 0, ksl_Object_obj_camera_follow_multi_faster_Step_0},
    {obj::obj_camera_positionalzoom, ev::Create, 0, ksl_Object_obj_camera_positionalzoom_Create_0},
    {obj::obj_camera_positionalzoom, ev::Step, 0, ksl_Object_obj_camera_positionalzoom_Step_0},
    {obj::obj_screenwrap_controller, ev::Create, 0, ksl_Object_obj_screenwrap_controller_Create_0},
    {obj::obj_screenwrap_controller, ev::Alarm, 0, ksl_Object_obj_screenwrap_controller_Alarm_0},
    {obj::obj_screenwrap_controller, ev::Step, 0, ksl_Object_obj_screenwrap_controller_Step_0},
    {obj::obj_pathEnemy_spawn_false, ev::Create, 0, ksl_Object_obj_pathEnemy_spawn_false_Create_0},
    {obj::obj_pathEnemy_spawn_false, ev::Other, 5, ksl_Object_obj_pathEnemy_spawn_false_Other_5},
    {obj::obj_flashWall, ev::Create, 0, ksl_Object_obj_flashWall_Create_0},
    {obj::obj_flashCircle, ev::Create, 0, ksl_Object_obj_flashCircle_Create_0},
};

}  // namespace

CameraWorld::CameraWorld(const Place& place)
    : GameRoomWorld(world_kit::RoomPlaceOf(place), kBindings, world_kit::Codes::PerBinding,
                    [](std::vector<container_writer::ObjectRecord>& objects) {
                        // As a child, the shape counts as an obj_player2 wherever the game looks
                        // for that object.
                        objects[obj::obj_gelShape_2].parentIndex = obj::obj_player2;
                    })
{
    // A dialog would hold up an unattended run; a check reads the error with TakeError.
    g_RunnerOptions.showErrorDialogs = false;
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    // The two sizes do not follow the place: a 1920 by 1080 credits room still starts with 1280
    // and 720 here. A check that needs others sets them once the world is built.
    Cell_Set(Global_Cell(global_slot::view_width), 1280.0);
    Cell_Set(Global_Cell(global_slot::view_height), 720.0);
    // The view built-ins are reached through an instance. This one must stay alive as long as the
    // world, because the pointer is kept and not looked up again.
    m_reader = Make(obj::obj_load_save_old, -64, -64);
}

double CameraWorld::ViewReal(const GameLinkName& variable) const
{
    return Builtin_Real(m_reader, variable, Element(0));
}

// The view keeps single precision, so 0.1 reads back as about 0.1000000015. Compare with
// Single(value) unless a float holds the value exactly, as it does 1280.
void CameraWorld::SetView(const GameLinkName& variable, double value) { Builtin_SetReal(m_reader, variable, value, Element(0)); }

ViewBox CameraWorld::View() const
{
    // The order must match ViewBox's fields: all four are doubles, so a swap would still compile.
    return {ViewReal(var::view_xview), ViewReal(var::view_yview), ViewReal(var::view_wview), ViewReal(var::view_hview)};
}

// Neither object has a row in kBindings, so no create event from there fills in these variables
// and they are set by hand. Each call makes a new pair and returns the wall controller, not the
// level controller.
CInstance* CameraWorld::WallGroup(double activeWalls)
{
    CInstance* level = Make(obj::obj_level_controller, -500, -500);
    CInstance* group = Make(obj::obj_wall_controller, 0, 0);
    // The level controller refers to the group by instance id, stored as a real in element 0, the
    // place for layer 0.
    Cell_SetElement(Self_Cell(level, slot::current_wall), Element(0), double(group->id));
    Cell_Set(Self_Cell(level, slot::wall_controller), 0.0);
    SetVar(group, slot::active_walls, activeWalls);
    Cell_Set(Self_Cell(group, slot::state), "active");
    return group;
}

// Each call takes one reading, so a fresh press needs two: Pad(1, false), then Pad(1, true). After
// a second Pad(1, true) the button is down in both readings and is merely held. The button is set
// before Update so that this reading includes it.
void CameraWorld::Pad(int faceButton, bool held)
{
    m_pad.HoldFace(faceButton, held);
    m_pad.Update();
}

}  // namespace camera_test
