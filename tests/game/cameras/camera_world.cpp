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

constexpr int32_t kObjectCount = 337;
// Face buttons 1 to 4 in the standard layout's button row.
constexpr int kFaceButtonIndex[] = {12, 13, 14, 15};

struct Binding {
    int32_t object;
    int32_t type;
    int32_t number;
    void (*entry)(CInstance*, CInstance*);
};

namespace ev = EventType;

const Binding kBindings[] = {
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
{
    std::vector<container_writer::ObjectRecord> objects;
    for (int32_t index = 0; index < kObjectCount; ++index)
        objects.push_back(event_test::Object("object_" + std::to_string(index)));
    objects[obj::obj_gelShape_2].parentIndex = obj::obj_player2;
    for (const Binding& binding : kBindings)
        event_test::On(objects[binding.object], binding.type, binding.number, m_world.Bind(binding.entry));
    m_world.Load(objects);
    std::vector<room_test::RoomRecord> rooms;
    for (const std::string& name : room_world::kRoomNames) {
        room_test::RoomRecord record;
        record.name = name;
        rooms.push_back(record);
    }
    std::vector<int32_t> order;
    for (int32_t index = 0; index < int32_t(room_world::kRoomNames.size()); ++index) order.push_back(index);
    m_world.LoadRooms(rooms, order);
    RoomsState_Get().currentRoomIndex = room_world::RoomIndex(place.room);
    m_world.room.width = place.width;
    m_world.room.height = place.height;
    m_world.room.speed = place.speed;
    m_world.room.viewsEnabled = 1;
    RoomView& view = m_world.room.views[0];
    view.visible = 1;
    view.viewX = place.viewX;
    view.viewY = place.viewY;
    view.viewWidth = place.viewWidth;
    view.viewHeight = place.viewHeight;
    Gamepad_Init(false);
    g_RunnerOptions.showErrorDialogs = false;
    Cell_Set(Global_Cell(global_slot::hard_mode), 0.0);
    Cell_Set(Global_Cell(global_slot::view_width), 1280.0);
    Cell_Set(Global_Cell(global_slot::view_height), 720.0);
    m_reader = Make(obj::obj_load_save_old, -64, -64);
}

CameraWorld::~CameraWorld() { Gamepad_Shutdown(); }

CInstance* CameraWorld::Make(int32_t object, double x, double y)
{
    return Command_CreateInstance(object, float(x), float(y));
}

void CameraWorld::Frame()
{
    HandleAlarm();
    HandleStep(0);
    m_world.room.RemoveDestroyedInstances();
}

void CameraWorld::Frames(int count)
{
    for (int frame = 0; frame < count; ++frame) Frame();
}

double CameraWorld::ViewReal(const GameLinkName& variable) const
{
    return Builtin_Real(m_reader, variable, Element(0));
}

void CameraWorld::SetView(const GameLinkName& variable, double value) { Builtin_SetReal(m_reader, variable, value, Element(0)); }

ViewBox CameraWorld::View() const
{
    return {ViewReal(var::view_xview), ViewReal(var::view_yview), ViewReal(var::view_wview), ViewReal(var::view_hview)};
}

CInstance* CameraWorld::WallGroup(double activeWalls)
{
    CInstance* level = Make(obj::obj_level_controller, -500, -500);
    CInstance* group = Make(obj::obj_wall_controller, 0, 0);
    Cell_SetElement(Self_Cell(level, slot::current_wall), Element(0), double(group->id));
    Cell_Set(Self_Cell(level, slot::wall_controller), 0.0);
    SetVar(group, slot::active_walls, activeWalls);
    Cell_Set(Self_Cell(group, slot::state), "active");
    return group;
}

void CameraWorld::Pad(int faceButton, bool held)
{
    GamepadRecord* pad = Gamepad_Get(0);
    pad->SetConnected(true);
    const float axes[4] = {};
    m_buttons[kFaceButtonIndex[faceButton - 1]] = held ? 1.0f : 0.0f;
    pad->Update(m_buttons, 16, axes, 4);
}

int CameraWorld::CountOf(int32_t object) const
{
    int count = 0;
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        count += instance->objectIndex == object && instance->IsLive() ? 1 : 0;
    return count;
}

CInstance* CameraWorld::FirstOf(int32_t object) const
{
    for (CInstance* instance = Room_Current()->activeInstances.first; instance; instance = instance->next)
        if (instance->objectIndex == object && instance->IsLive()) return instance;
    return nullptr;
}

int32_t CameraWorld::PendingRoom() const { return GameState_Get().pendingRoomChange; }

void CameraWorld::SetRoomSpeed(int speed) { m_world.room.speed = speed; }

double Var(CInstance* instance, int32_t slot) { return Cell_Real(Self_Cell(instance, slot)); }
void SetVar(CInstance* instance, int32_t slot, double value) { Cell_Set(Self_Cell(instance, slot), value); }
double Global(int32_t slot) { return Global_Real(slot); }
void SetGlobal(int32_t slot, double value) { Cell_Set(Global_Cell(slot), value); }
double Alarm(CInstance* instance, int alarm) { return Builtin_Real(instance, var::alarm, Element(alarm)); }

std::string TakeError()
{
    const std::string text = Error_Occurred() ? Error_LastText() : std::string();
    Error_SetOccurred(false);
    Error_SetLastText("");
    return text;
}

}  // namespace camera_test
